#include "engine/Settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

using StringMember = std::string Settings::*;
using IntMember = int Settings::*;
using DoubleMember = double Settings::*;

struct Member {
    const char* name;
    std::variant<StringMember, IntMember, DoubleMember> field;
};

const Member kMembers[] = {
    {"scheme", &Settings::scheme},
    {"host", &Settings::host},
    {"port", &Settings::port},
    {"serverKey", &Settings::serverKey},
    {"httpKey", &Settings::httpKey},
    {"storeEdition", &Settings::storeEdition},
    {"packageId", &Settings::packageId},
    {"storePackage", &Settings::storePackage},
    {"moderationUserId", &Settings::moderationUserId},
    {"pingAddress", &Settings::pingAddress},
    {"supportEmail", &Settings::supportEmail},
    {"supportChatUrl", &Settings::supportChatUrl},
    {"newsChannelUrl", &Settings::newsChannelUrl},
    {"photoHandle", &Settings::photoHandle},
    {"dataDir", &Settings::dataDir},
    {"google.signin", &Settings::googleSignIn},
    {"store.signin", &Settings::storeSignIn},
    {"requestTimeout", &Settings::requestTimeout},
    {"socketConnectTimeout", &Settings::socketConnectTimeout},
    {"socketKeepAlive", &Settings::socketKeepAlive},
    {"socketSendTimeout", &Settings::socketSendTimeout},
};

const Member* Find(std::string_view name) {
    for (const auto& m : kMembers) {
        if (name == m.name) return &m;
    }
    return nullptr;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool ValidPort(long long v) {
    return v >= 1 && v <= 65535;
}
bool ValidSeconds(double v) {
    return std::isfinite(v) && v > 0;
}

// Assigns a JSON value to a member when its type fits.
bool Assign(Settings& s, const Member& m, const nlohmann::json& value, std::string* error) {
    if (const auto* str = std::get_if<StringMember>(&m.field)) {
        if (!value.is_string()) return Fail(error, "expected a string");
        s.*(*str) = value.get<std::string>();
        return true;
    }
    if (const auto* i = std::get_if<IntMember>(&m.field)) {
        if (!value.is_number_integer()) return Fail(error, "expected a whole number");
        const auto v = value.get<long long>();
        if (!ValidPort(v)) return Fail(error, "out of range");
        s.*(*i) = static_cast<int>(v);
        return true;
    }
    const auto d = std::get<DoubleMember>(m.field);
    if (!value.is_number()) return Fail(error, "expected a number of seconds");
    const double v = value.get<double>();
    if (!ValidSeconds(v)) return Fail(error, "must be above 0");
    s.*d = v;
    return true;
}

std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}

Settings& CurrentLocked() {
    static Settings current;
    return current;
}

}  // namespace

std::string Settings::BaseUrl() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::string Settings::ResolvedDataDir() const {
    if (!dataDir.empty()) return dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/forest";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::string(home) + "/.local/share/forest";
    }
    return "forest-data";
}

bool Settings::Set(std::string_view name, std::string_view value, std::string* error) {
    const Member* m = Find(name);
    if (!m) return Fail(error, "unknown setting");
    if (const auto* str = std::get_if<StringMember>(&m->field)) {
        this->*(*str) = std::string(value);
        return true;
    }
    if (const auto* i = std::get_if<IntMember>(&m->field)) {
        long long v = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size()) {
            return Fail(error, "expected a whole number");
        }
        if (!ValidPort(v)) return Fail(error, "out of range");
        this->*(*i) = static_cast<int>(v);
        return true;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size()) {
        return Fail(error, "expected a number of seconds");
    }
    if (!ValidSeconds(v)) return Fail(error, "must be above 0");
    this->*std::get<DoubleMember>(m->field) = v;
    return true;
}

int Settings::ApplyOverrides(const std::vector<std::string>& assignments) {
    int applied = 0;
    for (const auto& a : assignments) {
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        std::string error = "expected name=value";
        if (eq != std::string::npos && Set(name, std::string_view(a).substr(eq + 1), &error)) {
            ++applied;
        } else {
            // The value is not logged: it may be a key.
            log().warn("Settings: override of \"{}\" ignored: {}", name, error);
        }
    }
    return applied;
}

Settings Settings::FromJson(std::string_view text, bool* ok) {
    Settings s;
    if (ok) *ok = true;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        log().error("Settings: the file is not a JSON object; using the defaults");
        if (ok) *ok = false;
        return s;
    }
    for (const auto& [name, value] : json.items()) {
        const Member* m = Find(name);
        if (!m) {
            log().warn("Settings: unknown setting \"{}\" ignored", name);
            continue;
        }
        std::string error;
        if (!Assign(s, *m, value, &error)) {
            log().warn("Settings: \"{}\" ignored ({}); keeping the default", name, error);
        }
    }
    return s;
}

Settings Settings::Load(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    if (in) buffer << in.rdbuf();
    if (!in || in.bad()) {
        log().error("Settings: cannot read {}; using the defaults", path);
        if (ok) *ok = false;
        return Settings();
    }
    return FromJson(buffer.str(), ok);
}

std::string Settings::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& m : kMembers) {
        std::visit([&](auto field) { out[m.name] = this->*field; }, m.field);
    }
    return out.dump(2);
}

const std::vector<std::string>& Settings::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& m : kMembers) out.emplace_back(m.name);
        return out;
    }();
    return names;
}

Settings Settings::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentLocked();
}

void Settings::SetCurrent(Settings settings) {
    std::lock_guard lock(CurrentMutex());
    CurrentLocked() = std::move(settings);
}

}  // namespace engine
