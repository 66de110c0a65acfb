/*
 * Checks how the game's settings are read out of the engine's general settings store. FromSettings
 * turns a given store into a GameSettings, filling in a default where a key is absent or has the
 * wrong type. Current does the same for the store in force, so a change made through SetCurrent
 * shows up at the next call.
 */
#include "core/GameSettings.h"

#include <gtest/gtest.h>

#include "backend/Client.h"
#include "engine/Settings.h"

namespace forest {
namespace {

TEST(GameSettings, DefaultsAndFileValues) {
    // An empty store makes each field checked here fall back to its default.
    const GameSettings defaults = GameSettings::FromSettings(engine::Settings{});
    EXPECT_EQ(defaults.httpKey, "defaulthttpkey");
    EXPECT_EQ(defaults.storeEdition, "CafeBazaar");
    EXPECT_EQ(defaults.packageId, "com.forest.boardgame");
    EXPECT_EQ(defaults.storePackage, "com.farsitel.bazaar");
    EXPECT_EQ(defaults.pingAddress, "127.0.0.1");
    EXPECT_EQ(defaults.moderationUserId, "");
    EXPECT_EQ(defaults.supportEmail, "");

    // One file carries the game's keys beside the backend's.
    const auto s = engine::Settings::FromJson(R"({
        "host": "game.example.org", "httpKey": 12, "storeEdition": "Myket",
        "moderationUserId": "mod-1", "supportEmail": "help@example.org",
        "supportChatUrl": "https://chat.example.org", "newsChannelUrl": "https://news.example.org",
        "photoHandle": "@forest", "packageId": "org.example.forest", "storePackage": "ir.mservices",
        "pingAddress": "10.0.0.9"
    })");
    const GameSettings g = GameSettings::FromSettings(s);
    EXPECT_EQ(g.httpKey, "defaulthttpkey");  // wrong type: the default
    EXPECT_EQ(g.storeEdition, "Myket");
    EXPECT_EQ(g.moderationUserId, "mod-1");
    EXPECT_EQ(g.supportEmail, "help@example.org");
    EXPECT_EQ(g.supportChatUrl, "https://chat.example.org");
    EXPECT_EQ(g.newsChannelUrl, "https://news.example.org");
    EXPECT_EQ(g.photoHandle, "@forest");
    EXPECT_EQ(g.packageId, "org.example.forest");
    EXPECT_EQ(g.storePackage, "ir.mservices");
    EXPECT_EQ(g.pingAddress, "10.0.0.9");
    // The backend reads its host from the same store, so the game's keys don't disturb it.
    EXPECT_EQ(backend::ClientOptions::FromSettings(s).host, "game.example.org");
}

// The store in force is shared static state, so it is saved first and put back before the test
// ends.
TEST(GameSettings, CurrentReadsTheSettingsInForce) {
    const engine::Settings saved = engine::Settings::Current();
    engine::Settings s;
    // The result counts the overrides applied, and one with an empty value counts too.
    EXPECT_EQ(s.ApplyOverrides({"storeEdition=GooglePlay", "moderationUserId="}), 2);
    engine::Settings::SetCurrent(s);
    EXPECT_EQ(GameSettings::Current().storeEdition, "GooglePlay");
    engine::Settings::SetCurrent(saved);
    EXPECT_EQ(GameSettings::Current().storeEdition, GameSettings::FromSettings(saved).storeEdition);
}

}  // namespace
}  // namespace forest
