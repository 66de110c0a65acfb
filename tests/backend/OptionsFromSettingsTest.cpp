/*
 * Checks how ClientOptions and SocketOptions are read from an engine::Settings object that is
 * empty, parsed from JSON, or changed by text overrides. Settings hold time spans as numbers of
 * seconds, and the options turn them into milliseconds. The connect timeout is read straight from
 * the settings by its key, as a double.
 */
#include "backend/Client.h"

#include <string>

#include <gtest/gtest.h>

#include "backend/Socket.h"
#include "engine/Settings.h"

namespace {

using backend::ClientOptions;
using backend::SocketOptions;
using std::chrono::milliseconds;

TEST(OptionsFromSettings, DefaultsPointAtTheLocalServer) {
    const engine::Settings s;
    const auto client = ClientOptions::FromSettings(s);
    EXPECT_EQ(client.scheme, "http");
    EXPECT_EQ(client.host, "127.0.0.1");
    EXPECT_EQ(client.port, 7350);
    EXPECT_EQ(client.serverKey, "defaultkey");
    EXPECT_EQ(client.timeout, milliseconds(15000));
    const auto socket = SocketOptions::FromSettings(s);
    EXPECT_EQ(socket.keepAliveInterval, milliseconds(7000));
    EXPECT_EQ(socket.sendTimeout, milliseconds(10000));
    EXPECT_EQ(s.Get(SocketOptions::kConnectTimeoutSetting), 30.0);
}

TEST(OptionsFromSettings, FileOverridesDefaultsKeyByKey) {
    // Fractions of a second survive the conversion: requestTimeout 2.5 becomes 2500 ms.
    const auto s = engine::Settings::FromJson(R"({
        "host": "game.example.org", "port": 443, "scheme": "https",
        "serverKey": "k-from-file", "requestTimeout": 2.5, "socketKeepAlive": 5,
        "socketSendTimeout": "ten", "socketConnectTimeout": 4
    })");
    const auto client = ClientOptions::FromSettings(s);
    EXPECT_EQ(client.scheme + "://" + client.host + ":" + std::to_string(client.port),
              "https://game.example.org:443");
    EXPECT_EQ(client.serverKey, "k-from-file");
    EXPECT_EQ(client.timeout, milliseconds(2500));
    const auto socket = SocketOptions::FromSettings(s);
    EXPECT_EQ(socket.keepAliveInterval, milliseconds(5000));
    // A member of the wrong type keeps its default.
    EXPECT_EQ(socket.sendTimeout, milliseconds(10000));
    EXPECT_EQ(s.Get(SocketOptions::kConnectTimeoutSetting), 4.0);
}

TEST(OptionsFromSettings, PortAndSecondsKeepTheirRules) {
    engine::Settings s;
    // The return value counts accepted entries. Both out-of-range ports, the zero timeout and the
    // negative keep-alive are refused; port=8080 and requestTimeout=0.5 make 2. A refused entry
    // leaves the earlier value, so the keep-alive below still reads its default of 7000 ms.
    EXPECT_EQ(s.ApplyOverrides({"port=70000", "port=0", "requestTimeout=0", "socketKeepAlive=-1",
                                "port=8080", "requestTimeout=0.5"}),
              2);
    EXPECT_EQ(ClientOptions::FromSettings(s).port, 8080);
    EXPECT_EQ(ClientOptions::FromSettings(s).timeout, milliseconds(500));
    EXPECT_EQ(SocketOptions::FromSettings(s).keepAliveInterval, milliseconds(7000));
}

}  // namespace
