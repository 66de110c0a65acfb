/*
 * Backs the settings page: its handlers switch scene objects, change stored settings and open
 * outside apps. The stored "sound" value decides the sound state; Awake applies it and SoundButton
 * flips it, both through ApplySound, so icons and volume agree. The support mail joins the device
 * texts read in Start with account and version data read at the tap.
 */
#include "ui/SettingManager.h"

#include <string_view>

#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/StoreEdition.h"
#include "core/configGame.h"
#include "engine/AudioSource.h"
#include "engine/Prefs.h"
#include "platform/Analytics.h"
#include "platform/AndroidIntent.h"
#include "platform/AttributionEvents.h"
#include "platform/DeviceInfo.h"
#include "platform/OpenUrl.h"

namespace forest {
namespace {
// Unwired references are skipped, so a scene may leave out controls it does not have.
void Switch(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The characters RFC 3986 lets stand unescaped in a URL.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

constexpr std::string_view kZeroWidthNonJoiner = "\u200C";
}  // namespace

// Both sign-outs pass this list to DeleteAllExcept, so a setting that must survive them has to be
// named here.
const std::vector<std::string>& SettingManager::KeptOnSignOut() {
    static const std::vector<std::string> keys = {"OfflineM", "MyG",       "Daily",
                                                  "Daily2",   "DailyCoin", "DailySpine"};
    return keys;
}

void SettingManager::Awake() {
    // The stored value means muted: 1 is silent, and 0 or no entry is audible.
    ApplySound(engine::Prefs::GetInt("sound", 0) == 1);
}

void SettingManager::Start() {
    model = platform::DeviceInfo::Model();
    os = platform::DeviceInfo::OperatingSystem();
}

void SettingManager::ApplySound(bool muted) {
    Switch(soundOn, !muted);
    Switch(soundOff, muted);
    // The listener's volume is static, so this mutes the whole game and not just this page.
    engine::AudioListener::volume = muted ? 0.0f : 1.0f;
}

void SettingManager::SoundButton() {
    // Read from the store and not from the icons: a stored 0 gives muteNow true, which writes 1
    // and sets the volume to 0.
    const bool muteNow = engine::Prefs::GetInt("sound", 0) == 0;
    platform::Analytics::NewDesignEvent(muteNow ? "uiClick:Setting:SoundOff"
                                                : "uiClick:Setting:SoundOn");
    engine::Prefs::SetInt("sound", muteNow ? 1 : 0);
    ApplySound(muteNow);
}

// Hides both controls of the other account, so one account at a time shows as signed in. CafeLogin
// mirrors this.
void SettingManager::GoogleLogin() {
    Switch(googleLogin, false);
    Switch(googleLogOut, true);
    Switch(cafeLogin, false);
    Switch(cafeLogOut, false);
}

void SettingManager::CafeLogin() {
    Switch(cafeLogin, false);
    Switch(cafeLogOut, true);
    Switch(googleLogin, false);
    Switch(googleLogOut, false);
}

// Touches its own pair only; after GoogleLogin the other account's controls therefore stay hidden.
void SettingManager::GoogleLogOut() {
    Switch(googleLogin, true);
    Switch(googleLogOut, false);
    engine::Prefs::DeleteAllExcept(KeptOnSignOut());
}

void SettingManager::CafeLogOut() {
    Switch(cafeLogin, true);
    Switch(cafeLogOut, false);
    engine::Prefs::DeleteAllExcept(KeptOnSignOut());
}

void SettingManager::ShowSupportPage() {
    platform::Analytics::NewDesignEvent("uiClick:Setting:Support");
    Switch(supportPage, true);
}

std::string SettingManager::MyEscapeURL(const std::string& url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // Worst case: each byte becomes three characters.
    escaped.reserve(url.size() * 3);
    for (char ch : url) {
        // Unsigned first, since a negative char would shift to a negative index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            escaped += ch;
        } else if (c == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            // High half, then low half: byte 0xD9 gives 'D' and '9', so "%D9". Multi-byte UTF-8
            // characters are escaped byte by byte.
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    std::string out;
    out.reserve(escaped.size());
    for (char ch : escaped) {
        // A '+' here can only stand for a space, because a plus sign in the input has already
        // become "%2B". So "a b+c" ends as "a%20b%2Bc".
        if (ch == '+') {
            out += "%20";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string SettingManager::SupportMailLink(const std::string& address, const std::string& userName,
                                            const std::string& model, const std::string& os,
                                            int apkVersion, int appVersion) {
    const std::string subject = "موضوع : پشتیبانی بازی Quorvane";
    // Blank lines at the top leave the player room to write above the account and device details.
    std::string body(14, '\n');
    body += "—------------------------—";
    body += "\nشماره شناسایی شما در بازی  :";
    body += kZeroWidthNonJoiner;
    body += " " + userName;
    body += "\nمدل گوشی شما : " + model;
    body += "\nنسخه سیستم عامل شما :" + os;
    body += "\nنسخه apk : " + std::to_string(apkVersion) + "نسخه بازی :  + " +
            std::to_string(appVersion);
    body += "\nلطفا  این قسمت رو ادیت یا پاک نکنید";
    // Subject and body are escaped separately, so a '&' or '=' in a name or model cannot split the
    // link; the address goes in as given.
    return "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void SettingManager::SendEmail() {
    platform::Analytics::NewDesignEvent("uiClick:Setting:SendMail");
    // Stays empty without a session or a loaded account, and the versions below stay 0 without a
    // boot object, so the mail can be sent in any state.
    std::string userName;
    if (auto* session = NakamaSessionManager::Instance(); session && session->Account) {
        userName = session->Account->user.username;
    }
    int apkVersion = 0;
    int appVersion = 0;
    if (auto* boot = configGame::Instance()) {
        apkVersion = boot->apkVersion;
        appVersion = boot->appVersion;
    }
    platform::OpenUrl::Open(SupportMailLink(GameSettings::Current().supportEmail, userName, model,
                                            os, apkVersion, appVersion));
}

void SettingManager::telegramSupport() {
    platform::Analytics::NewDesignEvent("uiClick:Setting:TelegramSupport");
    platform::OpenUrl::Open(GameSettings::Current().supportChatUrl);
}

void SettingManager::ShowTelegramChanel() {
    platform::Analytics::NewDesignEvent("uiClick:Setting:TelegramChanel");
    platform::OpenUrl::Open(GameSettings::Current().newsChannelUrl);
}

void SettingManager::ShowInstagram() {
    platform::Analytics::NewDesignEvent("uiClick:Setting:ShowInstagram");
    platform::OpenUrl::Open("instagram://user?username=" + GameSettings::Current().photoHandle);
}

// The build's store edition picks the branch, and i goes only into the reports: RateCafe(5) sends
// "rate:5" or "rateMyket:5". Editions other than these two do nothing.
void SettingManager::RateCafe(int i) {
    const GameSettings settings = GameSettings::Current();
    switch (StoreEdition::_marketInApp) {
        case MarketInApp::CafeBazaar:
            platform::Analytics::NewDesignEvent("rate:" + std::to_string(i));
            // Written before the store app is opened, so it records the request and not a finished
            // rating.
            engine::Prefs::SetInt("Rated", 4);
            platform::AndroidIntent::StartActivity({platform::AndroidIntent::kActionEdit,
                                                    "bazaar://details?id=" + settings.packageId,
                                                    settings.storePackage});
            engine::Prefs::SetInt("rate", 1);
            platform::AttributionEvents::Report("rateCafe", i);
            break;
        case MarketInApp::Myket:
            platform::Analytics::NewDesignEvent("rateMyket:" + std::to_string(i));
            engine::Prefs::SetInt("Rated", 4);
            platform::OpenUrl::Open("myket://comment?id=" + settings.packageId);
            platform::AttributionEvents::Report("rateMyket", i);
            break;
        default:
            break;
    }
}

}  // namespace forest
