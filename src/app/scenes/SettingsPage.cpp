/*
 * Builds the settings page, its support page, the rating prompt and the feedback popup in one pass
 * and wires their buttons to SettingManager, the store listener and the current session. The
 * settings manager is created asleep, handed its buttons and support page, and woken once they are
 * in place. Star taps go to the store listener, which holds the feedback popup, while sign-in taps
 * look up the session at the moment of the tap. The handlers keep raw pointers, so the manager and
 * store objects have to live as long as the buttons can be tapped.
 */
#include "app/scenes/SettingsPage.h"

#include <string>

#include "app/scenes/SceneKit.h"
#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Transform.h"
#include "shop/StoreIABEventListener.h"
#include "ui/SettingManager.h"

namespace forest {

namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::HideButton;
using scenekit::Label;
using scenekit::Panel;

using scenekit::Say;

// Rows read right to left in Persian: the label on the right, the control on the left.
float Side(float x) {
    // The language is read while the page is being built, so positions stay put if it changes
    // later. An x of 170 gives 170 in Persian and -170 otherwise.
    return engine::Localization::IsPersian() ? x : -x;
}

// Looks the session up on each tap instead of capturing it, so a session created after the page is
// still reached. Without a session the tap does nothing.
void WithSession(void (NakamaSessionManager::*call)()) {
    if (auto* session = NakamaSessionManager::Instance()) (session->*call)();
}

}  // namespace

SettingsPageObjects BuildSettingsPage(engine::Transform* parent) {
    SettingsPageObjects o;
    // Filled before it wakes: creation applies the stored sound state to the switch.
    GameObject* managerObject = GameObject::Create("SettingManager");
    managerObject->SetActive(false);
    auto* settings = managerObject->AddComponent<SettingManager>();
    o.settings = settings;
    o.store = GameObject::Create("StoreIABEventListener")->AddComponent<StoreIABEventListener>();
    StoreIABEventListener* store = o.store;

    GameObject* page = Panel(parent, "SettingPage", Say("تنظیمات", "Settings"), {0, 0}, {560, 400});
    o.page = page;
    engine::Transform* p = page->transform();
    HideButton(page, p, "Close", "X", {240, 160}, {48, 48});

    const engine::Vector2 control{Side(-90), 0};
    const engine::Vector2 buttonSize{280, 52};
    // The 170-wide label centred on 170 covers 85 to 255 on its side; the 280-wide button centred
    // on 90 the other way reaches 50 past the middle. That leaves 35 clear between them in either
    // language.
    auto row = [&](const char* name, const char* persian, const char* english, float y) {
        Label(p, name, Say(persian, english), {Side(170), y}, {170, 44}, 22);
    };
    auto at = [&](float y) { return engine::Vector2{control.x, y}; };

    row("SoundLabel", "صدا", "Sound", 90);
    auto sound = [settings] { settings->SoundButton(); };
    // Both sound buttons take the same spot and run the same handler, so SettingManager needs both
    // pointers to keep one of them hidden.
    settings->soundOn = ButtonObject(p, "SoundOn", Say("روشن", "On"), at(90), sound, buttonSize);
    settings->soundOff =
        ButtonObject(p, "SoundOff", Say("خاموش", "Off"), at(90), sound, buttonSize);

    row("GoogleLabel", "حساب گوگل", "Google", 25);
    settings->googleLogin = ButtonObject(
        p, "GoogleLogin", Say("ورود با گوگل", "Sign in"), at(25),
        [] { WithSession(&NakamaSessionManager::LinkToGoogle); }, buttonSize);
    settings->googleLogOut = ButtonObject(
        p, "GoogleLogOut", Say("خروج از گوگل", "Sign out"), at(25),
        [] { WithSession(&NakamaSessionManager::UnLinkToGoogle); }, buttonSize);
    // Sign-out covers the same rectangle as sign-in, so it starts hidden; otherwise the two would
    // overlap from the first showing.
    settings->googleLogOut->SetActive(false);

    row("StoreLabel", "حساب فروشگاه", "Store account", -40);
    settings->cafeLogin = ButtonObject(
        p, "CafeLogin", Say("ورود با حساب فروشگاه", "Sign in"), at(-40),
        [] { WithSession(&NakamaSessionManager::LinkToCafeBazaar); }, buttonSize);
    // The device is linked first, so a later guest login reaches the same account.
    settings->cafeLogOut = ButtonObject(
        p, "CafeLogOut", Say("خروج از حساب فروشگاه", "Sign out"), at(-40),
        [] {
            if (auto* session = NakamaSessionManager::Instance()) session->LinkDeviceId();
        },
        buttonSize);
    settings->cafeLogOut->SetActive(false);

    ButtonObject(p, "Support", Say("پشتیبانی", "Support"), {0, -130},
                 [settings] { settings->ShowSupportPage(); }, {240, 56});

    GameObject* support = Panel(p, "SupportPage", Say("پشتیبانی", "Support"), {0, 0}, {520, 380});
    o.supportPage = support;
    settings->supportPage = support;
    engine::Transform* s = support->transform();
    HideButton(support, s, "Close", "X", {220, 150}, {48, 48});
    struct Channel {
        const char* name;
        const char* persian;
        const char* english;
        void (SettingManager::*open)();
    };
    const Channel channels[] = {
        {"SendEmail", "ارسال ایمیل", "Send an e-mail", &SettingManager::SendEmail},
        {"TelegramSupport", "گفتگو با پشتیبانی", "Support chat", &SettingManager::telegramSupport},
        {"TelegramChanel", "کانال خبری", "News channel", &SettingManager::ShowTelegramChanel},
        {"Instagram", "صفحه عکس‌ها", "Photo page", &SettingManager::ShowInstagram},
    };
    float y = 70;
    for (const auto& c : channels) {
        // The member pointer is copied into a local and captured by value, because the handler
        // runs long after `channels` has gone out of scope.
        auto open = c.open;
        ButtonObject(s, c.name, Say(c.persian, c.english), {0, y},
                     [settings, open] { (settings->*open)(); }, {300, 52});
        // Rows land at 70, 4, -62 and -128. With 52-high buttons that leaves gaps of 14, and a
        // fifth row at -194 would fall outside the 380-high panel.
        y -= 66;
    }
    // Everything assigned to `settings` above has to stay above this line, or the manager would
    // wake with that field still unset.
    managerObject->SetActive(true);

    // The rating prompt: stars 1 to 3 ask what to improve, 4 and 5 open the store's page.
    GameObject* prompt = Panel(parent, "RatePrompt", Say("به بازی امتیاز بدهید", "Rate the game"),
                               {0, 0}, {520, 260});
    o.ratingPrompt = prompt;
    engine::Transform* r = prompt->transform();
    HideButton(prompt, r, "Close", "X", {220, 90}, {48, 48});
    // Offsets count from star 3 in the middle: star 1 gives 168 and star 5 gives -168 before Side,
    // which flips them outside Persian so that star 1 is then on the left.
    for (int i = 1; i <= 5; ++i) {
        // The first star on the right in Persian.
        const float x = Side(-(static_cast<float>(i) - 3.0f) * 84.0f);
        // `i` is captured by value so that each star keeps its own number after the loop ends. The
        // prompt closes before the store listener is called, so it is already gone when the
        // feedback popup opens.
        ButtonObject(r, "Star" + std::to_string(i), std::to_string(i) + " ★", {x, -20},
                     [store, prompt, i] {
                         prompt->SetActive(false);
                         if (i <= 3) {
                             store->RateLow(i);
                         } else {
                             store->Rate(i);
                         }
                     },
                     {76, 64});
    }

    GameObject* feedback =
        Panel(parent, "RateLow", Say("نظر شما", "Your feedback"), {0, 0}, {520, 240});
    o.feedback = feedback;
    store->rateLowObj = feedback;
    Label(feedback->transform(), "Text",
          Say("از طریق صفحه پشتیبانی بگویید چه چیزی را بهتر کنیم.",
              "Tell us on the support page what we should improve."),
          {0, 0}, {460, 80}, 22);
    HideButton(feedback, feedback->transform(), "Ok", Say("باشه", "OK"), {0, -70}, {160, 52});
    return o;
}

}  // namespace forest
