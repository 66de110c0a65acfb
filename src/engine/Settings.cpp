/*
 * Keeps a process-wide table of declared keys and turns JSON members or command-line text into
 * typed values for them. Input passes through Find for the key, a converter that takes its type
 * from the key's default, and Store, which applies the key's rule before writing. Load returns a
 * fresh store, so overrides go on after it and SetCurrent comes last. The key table and the
 * current settings each have their own mutex; a Settings object itself has none.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

// The declared keys by name. Keys register while static objects are built and leave when they
// are destroyed, so the table is guarded for keys declared later on any thread.
struct KeyTable {
    std::mutex mutex;
    // The transparent comparator lets Find look up a string_view without building a string.
    std::map<std::string, const SettingKeyBase*, std::less<>> keys;
};

// Built on first use, so a static key in another source file can register whatever the
// initialization order. The first static key finishes construction after the table does, so the
// table is destroyed after the static keys, whose destructors still need it.
KeyTable& Keys() {
    static KeyTable table;
    return table;
}

// The lock ends on return, so the pointer is good only as long as the key itself lives.
const SettingKeyBase* Find(std::string_view name) {
    auto& t = Keys();
    std::lock_guard lock(t.mutex);
    const auto it = t.keys.find(name);
    return it == t.keys.end() ? nullptr : it->second;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A JSON member as a value of the key's type (like); false for another form.
bool FromJsonValue(const SettingValue& like, const nlohmann::json& json, SettingValue& out) {
    if (std::holds_alternative<std::string>(like)) {
        if (!json.is_string()) return false;
        out = json.get<std::string>();
        return true;
    }
    if (std::holds_alternative<int>(like)) {
        // A whole-number key refuses 3.0, which JSON holds as a float, while a double key takes 5
        // and stores 5.0.
        if (!json.is_number_integer()) return false;
        const auto v = json.get<long long>();
        // Read wide first: 3000000000 fits long long but not int, and is refused here instead of
        // being cut down.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (!json.is_number()) return false;
    out = json.get<double>();
    return true;
}

bool FromText(const SettingValue& like, std::string_view text, SettingValue& out) {
    if (std::holds_alternative<std::string>(like)) {
        out = std::string(text);
        return true;
    }
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (std::holds_alternative<int>(like)) {
        int v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        // The whole text must be consumed: "80x" parses as 80 but stops at the x, so it is
        // refused. Empty text and a leading space or plus sign fail as well.
        if (ec != std::errc() || end != last) return false;
        out = v;
        return true;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) return false;
    out = v;
    return true;
}

std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}

// Call only with CurrentMutex held; the reference must not be used after the lock ends.
Settings& CurrentLocked() {
    static Settings current;
    return current;
}

}  // namespace

const char* PortRange(const int& v) {
    return v >= 1 && v <= 65535 ? nullptr : "out of range";
}

const char* AboveZero(const double& v) {
    // The finite test matters for infinity, which is above 0 and which from_chars accepts as
    // "inf".
    return std::isfinite(v) && v > 0 ? nullptr : "must be above 0";
}

SettingKeyBase::SettingKeyBase(std::string name) : name_(std::move(name)) {
    auto& t = Keys();
    std::lock_guard lock(t.mutex);
    if (!t.keys.emplace(name_, this).second) {
        log().error("Settings: \"{}\" is declared twice; the second key is not loaded", name_);
    }
}

SettingKeyBase::~SettingKeyBase() {
    auto& t = Keys();
    std::lock_guard lock(t.mutex);
    const auto it = t.keys.find(name_);
    // A duplicate key never entered the table, so its destruction must not remove the first key of
    // that name.
    if (it != t.keys.end() && it->second == this) t.keys.erase(it);
}

const SettingKey<std::string> Settings::kDataDir{"dataDir", ""};

bool Settings::Store(const SettingKeyBase& key, SettingValue value, std::string* error) {
    // Checked before the write, so a refused value leaves the earlier one in place.
    if (const char* why = key.Check(value)) return Fail(error, why);
    values_[key.name()] = std::move(value);
    return true;
}

std::string Settings::ResolvedDataDir() const {
    const std::string dataDir = Get(kDataDir);
    if (!dataDir.empty()) return dataDir;
    // Only absolute paths count. With XDG_DATA_HOME=/data the result is /data/forest; a relative
    // or empty value falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::string(xdg) + "/forest";
    }
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        return std::string(home) + "/.local/share/forest";
    }
    return "forest-data";
}

bool Settings::Set(std::string_view name, std::string_view value, std::string* error) {
    const SettingKeyBase* key = Find(name);
    if (!key) return Fail(error, "unknown setting");
    const SettingValue like = key->Fallback();
    SettingValue parsed;
    if (!FromText(like, value, parsed)) return Fail(error, key->TypeError());
    return Store(*key, std::move(parsed), error);
}

int Settings::ApplyOverrides(const std::vector<std::string>& assignments) {
    int applied = 0;
    for (const auto& a : assignments) {
        // Splits at the first equals sign, so "a=b=c" sets a to "b=c".
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        // Stays as the reason when there is no equals sign, since Set is then not called.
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
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested next.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        log().error("Settings: the file is not a JSON object; using the defaults");
        if (ok) *ok = false;
        return s;
    }
    for (const auto& [name, value] : json.items()) {
        const SettingKeyBase* key = Find(name);
        if (!key) {
            log().warn("Settings: unknown setting \"{}\" ignored", name);
            continue;
        }
        const SettingValue like = key->Fallback();
        SettingValue parsed;
        std::string error;
        if (!FromJsonValue(like, value, parsed)) {
            error = key->TypeError();
        } else if (s.Store(*key, std::move(parsed), &error)) {
            // Stored, so the warning below is skipped. A member that is refused does not clear ok,
            // which reports only on the document as a whole.
            continue;
        }
        log().warn("Settings: \"{}\" ignored ({}); keeping the default", name, error);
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
    // An empty file arrives here as empty text, which does not parse, so it also gives the
    // defaults with ok false.
    return FromJson(buffer.str(), ok);
}

std::string Settings::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& name : Names()) {
        const SettingKeyBase* key = Find(name);
        // Names and Find lock the table separately, so a key can be destroyed between the two
        // calls.
        if (!key) continue;
        const auto it = values_.find(name);
        // Checked again because the store is indexed by name alone: a second key of the same name
        // may have stored a value this one refuses.
        const SettingValue value =
            it != values_.end() && !key->Check(it->second) ? it->second : key->Fallback();
        std::visit([&](const auto& v) { out[name] = v; }, value);
    }
    return out.dump(2);
}

std::vector<std::string> Settings::Names() {
    auto& t = Keys();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> out;
    out.reserve(t.keys.size());
    for (const auto& [name, key] : t.keys) out.push_back(name);
    return out;
}

Settings Settings::Current() {
    std::lock_guard lock(CurrentMutex());
    // The copy is made before the lock is released, so a later SetCurrent does not affect it.
    return CurrentLocked();
}

void Settings::SetCurrent(Settings settings) {
    std::lock_guard lock(CurrentMutex());
    CurrentLocked() = std::move(settings);
}

}  // namespace engine
