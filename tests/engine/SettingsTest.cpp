/*
 * Checks how typed settings keys read their defaults, take values from JSON text, a file,
 * command-line assignments or a typed setter, and turn down values that break a key's type or
 * rule. The keys at namespace scope make themselves known to the loader by being constructed, so
 * the tests can name them in JSON and in assignments. Stores are mostly local to a test and
 * compared through their three values on one line. Log text is read through a capture that has to
 * be alive while the settings code runs. One test swaps the process-wide current store and puts
 * the old one back before it ends.
 */
#include "engine/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace {

using engine::SettingKey;
using engine::Settings;

// Captures what the settings code logs.
class LogCapture {
  public:
    // The sink keeps a reference to out_, so out_ has to be declared before sink_: members are
    // built in declaration order and destroyed in reverse.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        engine::SetLogSink(sink_);
    }
    // The destructor body runs before the members go, so the log lets go of the sink while its
    // stream still exists.
    ~LogCapture() { engine::SetLogSink(nullptr); }
    std::string Text() const { return out_.str(); }

  private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

// One key of each type, the number ones with a rule.
const SettingKey<std::string> kText{"test.text", "fallback"};
// The rule shows in the cases below: 0 and 70000 are refused, 1 and 8080 are taken.
const SettingKey<int> kCount{"test.count", 7350, engine::PortRange};
const SettingKey<double> kSeconds{"test.seconds", 15.0, engine::AboveZero};

// The three values as one line, for comparing whole stores.
std::string Values(const Settings& s) {
    // std::to_string prints a double with six decimals, so 2.5 becomes "2.500000". The expected
    // strings in the tables depend on that form.
    return s.Get(kText) + "|" + std::to_string(s.Get(kCount)) + "|" +
           std::to_string(s.Get(kSeconds));
}

TEST(Settings, MissingKeysReadTheirDefaults) {
    const Settings s;
    EXPECT_EQ(s.Get(kText), "fallback");
    EXPECT_EQ(s.Get(kCount), 7350);
    EXPECT_EQ(s.Get(kSeconds), 15.0);
    EXPECT_EQ(s.Get(Settings::kDataDir), "");
    // Every declared key is named, and the names are the JSON keys.
    const auto names = Settings::Names();
    for (const char* name : {"test.text", "test.count", "test.seconds", "dataDir"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // The round trip compares the JSON text, which covers keys of other tests and of the engine as
    // well as the three declared here.
    const auto round = Settings::FromJson(s.ToJson());
    EXPECT_EQ(round.ToJson(), s.ToJson());
    // An untouched store still writes one member per declared name, so defaults appear in the JSON
    // too.
    EXPECT_EQ(nlohmann::json::parse(s.ToJson()).size(), names.size());
}

TEST(Settings, FileMembersAreTypedPerKey) {
    struct Case {
        const char* name;
        const char* json;
        const char* values;  // text|count|seconds after the load
        const char* logged;  // in the log, or "" for nothing
    };
    // A whole number is good enough for a double key, but 1.5 is not cut down to fit an int key,
    // and 99999999999 is refused instead of wrapping. Each row loads into a fresh store, so a key
    // that the row does not set shows its default.
    const Case cases[] = {
        {"all set", R"({"test.text": "t", "test.count": 443, "test.seconds": 2.5})",
         "t|443|2.500000", ""},
        {"whole seconds", R"({"test.seconds": 5})", "fallback|7350|5.000000", ""},
        {"empty text", R"({"test.text": ""})", "|7350|15.000000", ""},
        {"text as number", R"({"test.text": 12})", "fallback|7350|15.000000", "test.text"},
        {"count as text", R"({"test.count": "443"})", "fallback|7350|15.000000", "test.count"},
        {"count as fraction", R"({"test.count": 1.5})", "fallback|7350|15.000000", "test.count"},
        {"count out of range", R"({"test.count": 70000})", "fallback|7350|15.000000",
         "out of range"},
        {"count beyond int", R"({"test.count": 99999999999})", "fallback|7350|15.000000",
         "test.count"},
        {"seconds as text", R"({"test.seconds": "ten"})", "fallback|7350|15.000000",
         "test.seconds"},
        {"seconds zero", R"({"test.seconds": 0})", "fallback|7350|15.000000", "above 0"},
        {"seconds as flag", R"({"test.seconds": true})", "fallback|7350|15.000000", "test.seconds"},
        {"unknown member", R"({"futureOption": true, "test.count": 80})", "fallback|80|15.000000",
         "futureOption"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        bool ok = false;
        const Settings s = Settings::FromJson(c.json, &ok);
        // Refused and unknown members still count as a successful load: a bad member costs its own
        // value and nothing else. In the last row count becomes 80 although the member before it
        // is unknown.
        EXPECT_TRUE(ok);
        EXPECT_EQ(Values(s), c.values);
        // An empty expected text means that the log must be completely empty, since searching for
        // "" would succeed in any log.
        if (*c.logged) {
            EXPECT_NE(logs.Text().find(c.logged), std::string::npos) << logs.Text();
        } else {
            EXPECT_EQ(logs.Text(), "");
        }
    }
    // A rejected value is not logged: it may be a key.
    LogCapture logs;
    (void)Settings::FromJson(R"({"test.count": "k-from-file"})");
    EXPECT_EQ(logs.Text().find("k-from-file"), std::string::npos);
}

TEST(Settings, MalformedOrMissingFileGivesDefaults) {
    // A cut-off object, an array, a bare string and empty text fail as a whole, unlike an object
    // with one bad member.
    const std::string cases[] = {"{\"test.text\": \"x\",", "[1, 2]", "\"test.text\"", ""};
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        LogCapture logs;
        // Starts as true so that a load which never writes the flag fails the check.
        bool ok = true;
        const Settings s = Settings::FromJson(text, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(s.Get(kText), "fallback");
        EXPECT_NE(logs.Text().find("defaults"), std::string::npos);
    }
    bool ok = true;
    EXPECT_EQ(Settings::Load("/nonexistent/settings.json", &ok).Get(kCount), 7350);
    EXPECT_FALSE(ok);

    // The process id keeps test processes that run at the same time from sharing the file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("settings-test-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(path) << R"({"test.text": "10.0.0.2", "dataDir": "/tmp/forest-data"})";
    const Settings fromFile = Settings::Load(path.string(), &ok);
    std::filesystem::remove(path);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fromFile.Get(kText), "10.0.0.2");
    EXPECT_EQ(fromFile.ResolvedDataDir(), "/tmp/forest-data");
}

TEST(Settings, CommandLineOverrides) {
    struct Case {
        const char* assignment;
        bool applies;
    };
    // The name ends at the first equals sign: "test.text=a=b" applies, and no key is called
    // "test.text=a". Trailing characters spoil a number, so "80x" is refused and not read as 80.
    const Case cases[] = {
        {"test.text=192.168.1.5", true},
        {"test.count=8080", true},
        {"test.seconds=0.5", true},
        {"test.text=", true},  // an empty text is a value
        {"test.text=a=b", true},
        {"test.count=70000", false},
        {"test.count=80x", false},
        {"test.count=", false},
        {"test.count=99999999999", false},
        {"test.seconds=0", false},
        {"test.seconds=-3", false},
        {"test.seconds=fast", false},
        {"nosuch=1", false},
        {"test.text", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        LogCapture logs;
        Settings s;
        // Differs from the default, so a refused assignment that reset the key would show in the
        // comparison.
        s.Set(kText, "before");
        const Settings before = s;
        // The return value is the number of assignments that took effect, here one or none.
        EXPECT_EQ(s.ApplyOverrides({c.assignment}), c.applies ? 1 : 0);
        if (!c.applies) {
            EXPECT_EQ(s.ToJson(), before.ToJson());
            EXPECT_NE(logs.Text().find("ignored"), std::string::npos);
        } else {
            EXPECT_NE(s.ToJson(), before.ToJson());
        }
    }
    Settings s;
    // Three of the four apply. The bad one is skipped without stopping those after it, and for a
    // repeated key the last good value wins, so text ends as "b" and count as 9000.
    EXPECT_EQ(s.ApplyOverrides({"test.text=a", "test.count=bad", "test.count=9000", "test.text=b"}),
              3);
    EXPECT_EQ(Values(s), "b|9000|15.000000");
    EXPECT_EQ(s.Get(kText), "b");
    std::string error;
    // The setter that takes the key's name and a text reports failure by its result and by the
    // message.
    EXPECT_FALSE(s.Set("test.count", "0", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Settings, TypedSetKeepsTheRule) {
    Settings s;
    std::string error;
    EXPECT_FALSE(s.Set(kSeconds, -1.0, &error));
    EXPECT_EQ(error, "must be above 0");
    // The error pointer can be left out. Together with the 1 accepted below, this pins the lower
    // edge of the port range.
    EXPECT_FALSE(s.Set(kCount, 0));
    EXPECT_EQ(Values(s), "fallback|7350|15.000000");
    // The int 5 is converted to the key's double type.
    EXPECT_TRUE(s.Set(kSeconds, 5));
    EXPECT_TRUE(s.Set(kCount, 1));
    EXPECT_EQ(Values(s), "fallback|1|5.000000");
}

TEST(Settings, SecondKeyOfANameIsLoggedAndNotLoaded) {
    // Opened before the inner scope because constructing the twin is what logs the message.
    LogCapture logs;
    {
        const SettingKey<int> twin{"test.text", 3};
        EXPECT_NE(logs.Text().find("declared twice"), std::string::npos);
        const Settings s = Settings::FromJson(R"({"test.text": "from file"})");
        // The first key of the name decides the type the loader accepts, so text is loaded
        // although the twin is an int key.
        EXPECT_EQ(s.Get(kText), "from file");
        EXPECT_EQ(s.Get(twin), 3);  // the stored text is not an int
    }
    // The twin leaving does not take the first key with it.
    EXPECT_EQ(Settings::FromJson(R"({"test.text": "again"})").Get(kText), "again");
}

TEST(Settings, KeyLeavesTheLoaderWithItsObject) {
    {
        // Constructing the key makes its name loadable and its destruction at the end of this
        // scope takes the name away again.
        const SettingKey<std::string> local{"test.local", ""};
        EXPECT_EQ(Settings::FromJson(R"({"test.local": "x"})").Get(local), "x");
    }
    LogCapture logs;
    (void)Settings::FromJson(R"({"test.local": "x"})");
    EXPECT_NE(logs.Text().find("unknown setting \"test.local\""), std::string::npos);
}

TEST(Settings, CurrentIsSharedAndReplaceable) {
    // A copy held by value, so it keeps the earlier settings after SetCurrent.
    const Settings saved = Settings::Current();
    Settings s;
    s.Set(kText, "current.example");
    Settings::SetCurrent(s);
    EXPECT_EQ(Settings::Current().Get(kText), "current.example");
    // The current store is shared by the whole process, so without this later tests would read
    // "current.example".
    Settings::SetCurrent(saved);
    EXPECT_EQ(Settings::Current().Get(kText), saved.Get(kText));
}

}  // namespace
