/*
 * Defines the key of each game setting and copies the values from an engine settings store into a
 * plain struct. Current builds a new struct on each call, so a copy taken earlier does not follow
 * later changes to the store.
 */
#include "core/GameSettings.h"

namespace forest {

using Key = engine::SettingKey<std::string>;

const Key GameSettings::kHttpKeySetting{"httpKey", "defaulthttpkey"};
const Key GameSettings::kStoreEditionSetting{"storeEdition", "CafeBazaar"};
const Key GameSettings::kPackageIdSetting{"packageId", "com.forest.boardgame"};
const Key GameSettings::kStorePackageSetting{"storePackage", "com.farsitel.bazaar"};
const Key GameSettings::kModerationUserIdSetting{"moderationUserId", ""};
const Key GameSettings::kPingAddressSetting{"pingAddress", "127.0.0.1"};
const Key GameSettings::kSupportEmailSetting{"supportEmail", ""};
const Key GameSettings::kSupportChatUrlSetting{"supportChatUrl", ""};
const Key GameSettings::kNewsChannelUrlSetting{"newsChannelUrl", ""};
const Key GameSettings::kPhotoHandleSetting{"photoHandle", ""};

// A new setting needs its key defined above, a field in the struct and a line here. Without that
// line the field stays an empty string, whatever the store holds.
GameSettings GameSettings::FromSettings(const engine::Settings& settings) {
    GameSettings g;
    g.httpKey = settings.Get(kHttpKeySetting);
    g.storeEdition = settings.Get(kStoreEditionSetting);
    g.packageId = settings.Get(kPackageIdSetting);
    g.storePackage = settings.Get(kStorePackageSetting);
    g.moderationUserId = settings.Get(kModerationUserIdSetting);
    g.pingAddress = settings.Get(kPingAddressSetting);
    g.supportEmail = settings.Get(kSupportEmailSetting);
    g.supportChatUrl = settings.Get(kSupportChatUrlSetting);
    g.newsChannelUrl = settings.Get(kNewsChannelUrlSetting);
    g.photoHandle = settings.Get(kPhotoHandleSetting);
    return g;
}

GameSettings GameSettings::Current() {
    return FromSettings(engine::Settings::Current());
}

}  // namespace forest
