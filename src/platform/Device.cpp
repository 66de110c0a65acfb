/*
 * Reports the device identifier, either an override or one worked out once per process, and holds
 * the keep-awake flag as a plain atomic value.
 */
#include "platform/Device.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <iomanip>
#include <mutex>
#include <random>
#include <sstream>

namespace platform {
namespace {
std::mutex mutex;
std::string overrideId;
std::atomic<bool> neverSleep{false};

std::string Hex(std::uint64_t a, std::uint64_t b, std::uint32_t c) {
    std::ostringstream out;
    // Widths 16 + 16 + 8 give the 40 characters. setw applies to the next value only and so is
    // repeated, while hex and the fill stay: c = 42 prints as 0000002a.
    out << std::hex << std::setfill('0') << std::setw(16) << a << std::setw(16) << b << std::setw(8)
        << c;
    return out.str();
}

std::string MachineIdentifier() {
    static const std::string id = [] {
        std::string machine;
        std::ifstream in("/etc/machine-id");
        std::getline(in, machine);
        // A missing or unreadable file leaves the text empty and so also ends up here. The static
        // keeps the random id the same until the process ends.
        if (machine.size() < 8) {
            std::random_device rd;
            return Hex((std::uint64_t(rd()) << 32) | rd(), (std::uint64_t(rd()) << 32) | rd(),
                       rd());
        }
        // Not the machine id itself: that one is shared with every program on the machine.
        std::hash<std::string> h;
        return Hex(h("forest-device:" + machine), h(machine + ":forest-device"),
                   static_cast<std::uint32_t>(h("forest:" + machine)));
    }();
    return id;
}
}  // namespace

std::string Device::UniqueIdentifier() {
    {
        // The inner block releases the lock before the first call's file reading.
        std::lock_guard lock(mutex);
        if (!overrideId.empty()) return overrideId;
    }
    return MachineIdentifier();
}

void Device::SetUniqueIdentifier(std::string id) {
    std::lock_guard lock(mutex);
    overrideId = std::move(id);
}

void Device::SetNeverSleep(bool value) {
    neverSleep = value;
}
bool Device::NeverSleep() {
    return neverSleep;
}

}  // namespace platform
