#include "engine/Settings.h"

#include <unistd.h>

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

using engine::Settings;

// Captures what the settings code logs.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        engine::SetLogSink(sink_);
    }
    ~LogCapture() { engine::SetLogSink(nullptr); }
    std::string Text() const { return out_.str(); }

  private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

TEST(Settings, DefaultsPointAtTheLocalServer) {
    const Settings s;
    EXPECT_EQ(s.BaseUrl(), "http://127.0.0.1:7350");
    EXPECT_EQ(s.serverKey, "defaultkey");
    EXPECT_EQ(s.httpKey, "defaulthttpkey");
    EXPECT_EQ(s.storeEdition, "CafeBazaar");
    EXPECT_EQ(s.socketConnectTimeout, 30.0);
    EXPECT_EQ(s.socketKeepAlive, 7.0);
    EXPECT_EQ(s.socketSendTimeout, 10.0);
    // Every member is named, and the names are the JSON keys.
    const auto round = Settings::FromJson(s.ToJson());
    EXPECT_EQ(round.ToJson(), s.ToJson());
    EXPECT_EQ(nlohmann::json::parse(s.ToJson()).size(), Settings::Names().size());
}

TEST(Settings, FileOverridesDefaultsMemberByMember) {
    LogCapture logs;
    bool ok = false;
    const Settings s = Settings::FromJson(R"({
        "host": "game.example.org", "port": 443, "scheme": "https",
        "serverKey": "k-from-file", "requestTimeout": 2.5, "socketKeepAlive": 5,
        "futureOption": true,
        "socketSendTimeout": "ten", "httpKey": 12, "port2": 1
    })",
                                          &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.BaseUrl(), "https://game.example.org:443");
    EXPECT_EQ(s.serverKey, "k-from-file");
    EXPECT_EQ(s.requestTimeout, 2.5);
    EXPECT_EQ(s.socketKeepAlive, 5.0);
    // Unknown members are ignored; a member of the wrong type keeps its default.
    EXPECT_EQ(s.socketSendTimeout, 10.0);
    EXPECT_EQ(s.httpKey, "defaulthttpkey");
    EXPECT_EQ(s.storeEdition, "CafeBazaar");
    const std::string text = logs.Text();
    EXPECT_NE(text.find("futureOption"), std::string::npos);
    EXPECT_NE(text.find("socketSendTimeout"), std::string::npos);
    EXPECT_EQ(text.find("k-from-file"), std::string::npos);
}

TEST(Settings, MalformedOrMissingFileGivesDefaults) {
    const std::string cases[] = {"{\"host\": \"x\",", "[1, 2]", "\"host\"", ""};
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        LogCapture logs;
        bool ok = true;
        const Settings s = Settings::FromJson(text, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(s.host, "127.0.0.1");
        EXPECT_NE(logs.Text().find("defaults"), std::string::npos);
    }
    bool ok = true;
    EXPECT_EQ(Settings::Load("/nonexistent/settings.json", &ok).port, 7350);
    EXPECT_FALSE(ok);

    const auto path = std::filesystem::temp_directory_path() /
                      ("settings-test-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << R"({"host": "10.0.0.2", "dataDir": "/tmp/forest-data"})";
    const Settings fromFile = Settings::Load(path.string(), &ok);
    std::filesystem::remove(path);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fromFile.host, "10.0.0.2");
    EXPECT_EQ(fromFile.ResolvedDataDir(), "/tmp/forest-data");
}

TEST(Settings, CommandLineOverrides) {
    struct Case {
        const char* assignment;
        bool applies;
    };
    const Case cases[] = {
        {"host=192.168.1.5", true},
        {"port=8080", true},
        {"requestTimeout=0.5", true},
        {"moderationUserId=", true},  // an empty text is a value
        {"port=70000", false},
        {"port=80x", false},
        {"port=", false},
        {"requestTimeout=0", false},
        {"requestTimeout=-3", false},
        {"nosuch=1", false},
        {"host", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        Settings s;
        s.moderationUserId = "before";
        const Settings before = s;
        EXPECT_EQ(s.ApplyOverrides({c.assignment}), c.applies ? 1 : 0);
        if (!c.applies) {
            EXPECT_EQ(s.ToJson(), before.ToJson());
        }
    }
    Settings s;
    EXPECT_EQ(s.ApplyOverrides({"host=a", "port=bad", "port=9000", "host=b"}), 3);
    EXPECT_EQ(s.BaseUrl(), "http://b:9000");
    std::string error;
    EXPECT_FALSE(s.Set("port", "0", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Settings, CurrentIsSharedAndReplaceable) {
    const Settings saved = Settings::Current();
    Settings s;
    s.host = "current.example";
    Settings::SetCurrent(s);
    EXPECT_EQ(Settings::Current().host, "current.example");
    Settings::SetCurrent(saved);
    EXPECT_EQ(Settings::Current().host, saved.host);
}

}  // namespace
