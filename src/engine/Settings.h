#pragma once
// The client's settings: a typed key store read from a JSON file ({"name": value, ...}) with
// "name=value" overrides from the command line. Each layer declares the keys it reads as
// SettingKey objects (name, type, default, an optional rule); a declared key is known to the
// loader, which logs and skips unknown names and values of the wrong form. A key missing from
// the store reads as its default. Every key and password the client uses is a setting, and
// nowhere in the code.
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<std::string, int, double>;

// A value check for a key: returns nullptr when the value is fine, else the reason.
template <class T>
using SettingRule = const char* (*)(const T&);

// Common rules.
const char* PortRange(const int& v);     // 1..65535
const char* AboveZero(const double& v);  // finite and above 0 (seconds)

class SettingKeyBase {
  public:
    SettingKeyBase(const SettingKeyBase&) = delete;
    SettingKeyBase& operator=(const SettingKeyBase&) = delete;

    const std::string& name() const { return name_; }
    // The default, as a store value.
    virtual SettingValue Fallback() const = 0;
    // Nullptr when the value has the key's type and passes its rule, else the reason.
    virtual const char* Check(const SettingValue& value) const = 0;
    // What a value of the key's type looks like, for a value of another form.
    virtual const char* TypeError() const = 0;

  protected:
    // Declares the key: the loader knows it while it lives. A second key of the same name is
    // logged and stays unknown to the loader.
    explicit SettingKeyBase(std::string name);
    ~SettingKeyBase();

  private:
    std::string name_;
};

// T is std::string, int or double. Declare keys with static storage (or at least outliving
// every load that should know them), in the file of the code that reads them: a key in a static
// library is known only when its object file is linked in.
template <class T>
class SettingKey final : public SettingKeyBase {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, int> ||
                  std::is_same_v<T, double>);

  public:
    SettingKey(std::string name, T fallback, SettingRule<T> rule = nullptr)
        : SettingKeyBase(std::move(name)), fallback_(std::move(fallback)), rule_(rule) {}

    const T& fallback() const { return fallback_; }
    SettingValue Fallback() const override { return fallback_; }
    const char* Check(const SettingValue& value) const override {
        const T* v = std::get_if<T>(&value);
        if (!v) return TypeError();
        return rule_ ? rule_(*v) : nullptr;
    }

    const char* TypeError() const override {
        if constexpr (std::is_same_v<T, std::string>) return "expected a string";
        if constexpr (std::is_same_v<T, int>) return "expected a whole number";
        if constexpr (std::is_same_v<T, double>) return "expected a number";
    }

  private:
    T fallback_;
    SettingRule<T> rule_;
};

class Settings {
  public:
    // The one key the engine reads itself. Empty: the platform's per-user data folder.
    static const SettingKey<std::string> kDataDir;

    // The stored value of the key, or its default when none is stored.
    template <class T>
    T Get(const SettingKey<T>& key) const {
        const auto it = values_.find(key.name());
        if (it == values_.end()) return key.fallback();
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : key.fallback();
    }
    // Stores a value that passes the key's rule; else returns false with the reason.
    template <class T>
    bool Set(const SettingKey<T>& key, std::type_identity_t<T> value,
             std::string* error = nullptr) {
        return Store(key, SettingValue(std::move(value)), error);
    }

    // kDataDir, or $XDG_DATA_HOME/forest, or $HOME/.local/share/forest, or ./forest-data.
    std::string ResolvedDataDir() const;

    // Sets a declared key from text (numbers parsed, strings as given). Returns false with a
    // reason for an unknown name or a value of the wrong form; the value is then unchanged.
    bool Set(std::string_view name, std::string_view value, std::string* error = nullptr);
    // Applies "name=value" overrides in order; each bad one is logged and skipped. Returns the
    // number applied.
    int ApplyOverrides(const std::vector<std::string>& assignments);

    // Reads the declared keys from JSON text over the defaults. Unknown members are logged and
    // ignored; a member of the wrong type is logged and keeps its default. Malformed text is
    // logged and gives the defaults; ok (when given) is set false then.
    static Settings FromJson(std::string_view text, bool* ok = nullptr);
    // Reads a settings file. A missing or unreadable file, like malformed content, is logged and
    // gives the defaults.
    static Settings Load(const std::string& path, bool* ok = nullptr);
    // Every declared key with its value, as a JSON object (keys included: write it only to
    // private files).
    std::string ToJson() const;
    // Names of every declared key, sorted.
    static std::vector<std::string> Names();

    // The settings in force; defaults until SetCurrent. Returns a copy, safe from any thread.
    static Settings Current();
    static void SetCurrent(Settings settings);

  private:
    bool Store(const SettingKeyBase& key, SettingValue value, std::string* error);

    std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace engine
