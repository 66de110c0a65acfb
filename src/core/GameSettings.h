#pragma once
// The game's own settings: store edition and links, support channels, the moderation account,
// the ping target and the runtime HTTP key. Each is a key of the engine's settings store; the
// server address and time-outs are the backend's keys (ClientOptions, SocketOptions).
#include <string>

#include "engine/Settings.h"

namespace forest {

struct GameSettings {
    // The game server's runtime HTTP key (RPCs without a session).
    static const engine::SettingKey<std::string> kHttpKeySetting;
    // One of CafeBazaar, GooglePlay, Myket, IranApps, Bazinama, ZarinPal.
    static const engine::SettingKey<std::string> kStoreEditionSetting;
    // The app's package id, used in store links, and the store app's own package.
    static const engine::SettingKey<std::string> kPackageIdSetting;
    static const engine::SettingKey<std::string> kStorePackageSetting;
    static const engine::SettingKey<std::string> kModerationUserIdSetting;
    static const engine::SettingKey<std::string> kPingAddressSetting;
    // Support channels shown on the settings page.
    static const engine::SettingKey<std::string> kSupportEmailSetting;
    static const engine::SettingKey<std::string> kSupportChatUrlSetting;
    static const engine::SettingKey<std::string> kNewsChannelUrlSetting;
    static const engine::SettingKey<std::string> kPhotoHandleSetting;

    std::string httpKey;
    std::string storeEdition;
    std::string packageId;
    std::string storePackage;
    std::string moderationUserId;
    std::string pingAddress;
    std::string supportEmail;
    std::string supportChatUrl;
    std::string newsChannelUrl;
    std::string photoHandle;

    static GameSettings FromSettings(const engine::Settings& settings);
    // From the settings in force.
    static GameSettings Current();
};

}  // namespace forest
