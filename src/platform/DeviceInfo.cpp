/*
 * Reports the device model and system name, preferring the overrides from Set over what the
 * machine says. The machine's values are read on first use and kept in function-local statics, so
 * files and uname are consulted once per process.
 */
#include "platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <mutex>

namespace platform {
namespace {
std::mutex mutex;
std::string modelOverride;
std::string osOverride;

std::string FirstLine(const char* path) {
    // A file that can't be opened gives an empty text, which the caller takes as "no value".
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// PRETTY_NAME of os-release, without its quotes.
std::string ReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    const std::string key = "PRETTY_NAME=";
    while (std::getline(in, line)) {
        // rfind from position 0 matches only at the start of the line, so a key that merely
        // contains this text is skipped.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return "";
}

const std::string& MachineModel() {
    static const std::string model = [] {
        // Falls back in order: product name, then the hardware name from uname (such as x86_64),
        // then "unknown".
        std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
        if (!product.empty()) return product;
        utsname u{};
        if (::uname(&u) == 0) return std::string(u.machine);
        return std::string("unknown");
    }();
    return model;
}

const std::string& MachineOs() {
    static const std::string os = [] {
        utsname u{};
        std::string kernel = ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "";
        std::string release = ReleaseName();
        if (release.empty()) return kernel.empty() ? std::string("unknown") : kernel;
        // Release "Some OS 1" with kernel "Linux 6.1" gives "Some OS 1 (Linux 6.1)"; if one is
        // missing, the other stands alone.
        return kernel.empty() ? release : release + " (" + kernel + ")";
    }();
    return os;
}
}  // namespace

std::string DeviceInfo::Model() {
    std::lock_guard lock(mutex);
    return modelOverride.empty() ? MachineModel() : modelOverride;
}

std::string DeviceInfo::OperatingSystem() {
    std::lock_guard lock(mutex);
    return osOverride.empty() ? MachineOs() : osOverride;
}

void DeviceInfo::Set(std::string model, std::string operatingSystem) {
    std::lock_guard lock(mutex);
    // The two overrides are independent: an empty text restores only its own value.
    modelOverride = std::move(model);
    osOverride = std::move(operatingSystem);
}

}  // namespace platform
