/*
 * Builds the whole menu scene in code: the managers, the lobby with its screens, the boot screen,
 * the gate and error panels, and the match and tutorial parts. The order of the steps matters in
 * two ways. Managers come before the builders that look them up or take them, and among children
 * of one parent the later ones are drawn over the earlier ones, so lobby parts built late are
 * moved back down beside the play buttons. The menu manager and the boot object receive references
 * to most screens, and button actions call back into them. The returned struct carries the parts a
 * caller needs to drive the scene.
 */
#include "app/scenes/LoginScene.h"
#include "app/scenes/OfflineScene.h"

#include "app/scenes/AvatarPanel.h"
#include "app/scenes/ClanScreen.h"
#include "app/scenes/CoinShop.h"
#include "app/scenes/EventPanels.h"
#include "app/scenes/FriendsScreens.h"
#include "app/scenes/GiftScreen.h"
#include "app/scenes/GlobalChatScreen.h"
#include "app/scenes/ItemShops.h"
#include "app/scenes/LeaderboardPanel.h"
#include "app/scenes/LobbyObjects.h"
#include "app/scenes/MatchPanels.h"
#include "app/scenes/MatchScene.h"
#include "app/scenes/PanelScene.h"
#include "app/scenes/PartyScreen.h"
#include "app/scenes/ProfilePage.h"
#include "app/scenes/RankScreen.h"
#include "app/scenes/RewardFlights.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/SettingsPage.h"
#include "app/scenes/TableShop.h"
#include "app/scenes/TutorialScene.h"
#include "app/scenes/VideoHelp.h"
#include "app/scenes/VideoHelpOverlay.h"
#include "app/scenes/VideoPage.h"
#include "app/scenes/VipScreens.h"
#include "app/scenes/WaitingRoom.h"

#include <iterator>
#include <string>
#include <vector>

#include "backend/Client.h"
#include "board/GameManager.h"
#include "chat/ChatManager.h"
#include "chat/ClanPanel.h"
#include "core/CafeBazaarEventListener.h"
#include "core/CheckPing.h"
#include "core/GameSettings.h"
#include "core/NakamaSessionManager.h"
#include "core/SigninSampleScript.h"
#include "core/StreamNakama.h"
#include "core/configGame.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/AudioMixer.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Object.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "items/AvatarInfo.h"
#include "items/DiceManager.h"
#include "items/Gift.h"
#include "items/GiftCode.h"
#include "items/PetManager.h"
#include "items/SkinManager.h"
#include "items/SpinWheel.h"
#include "items/SuitManager.h"
#include "items/VideoConfig.h"
#include "liveops/GetPlayerStat.h"
#include "match/NakamaManager.h"
#include "shop/PromotionManager.h"
#include "shop/StoreIABEventListener.h"
#include "ui/ExitMenu.h"
#include "ui/LoadingMenuFunction.h"
#include "ui/MenuManager.h"
#include "ui/MenuManagerNakma.h"
#include "ui/MenuManagerUI.h"
#include "ui/ScrollSanp.h"
#include "ui/ScrollSanpPet.h"
#include "ui/ScrollSanpSkin.h"
#include "ui/ScrollSanpSuit.h"
#include "ui/SettingManager.h"

namespace forest {

namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Cover;
using scenekit::HideButton;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

using scenekit::Say;

// The dusk sky with the forest's edge along its bottom.
GameObject* ForestCover(engine::Transform* parent, const std::string& name) {
    GameObject* go = Cover(parent, name, "boot/cover");
    GameObject* trees = UiObject("Treeline", go->transform(), {0, 0}, {0, 90});
    // Anchored to both bottom corners, the strip is as wide as its cover on every screen; the 0 in
    // its size adds no width, and 90 is its height. The bottom pivot makes it stand on the edge
    // instead of straddling it.
    auto* t = trees->GetComponent<engine::RectTransform>();
    t->SetAnchors({0, 0}, {1, 0});
    t->SetPivot({0.5f, 0.0f});
    t->SetAnchoredPosition({0, 0});
    trees->AddComponent<engine::Image>()->SetSpriteAddress("boot/treeline");
    return go;
}

// A short scale pulse for the logo's opening and closing clips.
engine::AnimationClipPtr LogoClip(const std::string& name, float from, float to) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = 0.5f;
    // Both axes get the same two keys, so the mark keeps its shape while it scales. The empty path
    // aims the track at the object that holds the animation.
    for (auto property : {engine::AnimProperty::LocalScaleX, engine::AnimProperty::LocalScaleY})
        clip->tracks.push_back({"", property, {{0, from}, {0.5f, to}}});
    return clip;
}

template <class T>
T* Manager(const std::string& name) {
    return GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

LoginSceneObjects BuildLoginScene() {
    // The presentation layer comes first, before any object of the scene is made.
    engine::Presentation::EnsureInstalled();
    // The sprites below resolve when set; the boot's own wait for the catalogue then finds it
    // ready.
    engine::AssetCatalogue::Initialize();
    // The store edition is set before the managers are created, so whatever they read from it at
    // creation is already the right one.
    StoreIABEventListener::_marketInApp =
        StoreIABEventListener::MarketFromName(GameSettings::Current().storeEdition);
    LoginSceneObjects o;

    engine::Camera* cam = scenekit::MainCamera();
    GameObject* canvasObject = scenekit::ScreenCanvas(cam, kLoginScreenWidth, kLoginScreenHeight);
    // The whole layout stays on screen: matched by width on a screen narrower than the layout
    // (a phone held upright), by height on a wider one.
    const float widthScale = static_cast<float>(engine::Application::screenWidth()) /
                             static_cast<float>(kLoginScreenWidth);
    const float heightScale = static_cast<float>(engine::Application::screenHeight()) /
                              static_cast<float>(kLoginScreenHeight);
    // With a layout of 800 x 600, a 1080 x 1920 screen gives scales of 1.35 and 3.2; the smaller
    // one is the width's, so the match is 0. A 1920 x 1080 screen gives 2.4 and 1.8, and the match
    // is 1.
    canvasObject->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight =
        widthScale < heightScale ? 0.0f : 1.0f;
    engine::Transform* root = canvasObject->transform();

    // Managers the login road reaches as scene singletons.
    Manager<NakamaSessionManager>("NakamaSessionManager");
    Manager<SigninSampleScript>("SigninSampleScript");
    Manager<CafeBazaarEventListener>("CafeBazaarEventListener");
    Manager<VideoConfig>("VideoConfig");
    // Kept in a local because the gift, event and mission screens below all take something from
    // it.
    Gift* gifts = Manager<Gift>("Gift");
    auto* gameManager = Manager<GameManager>("GameManager");
    Manager<StreamNakama>("StreamNakama");
    // These have to exist before BuildLobbyBar further down, which links its labels only to
    // managers it can find.
    BuildLobbyManagers();
    GameObject* matchHub = GameObject::Create("NakamaManager");
    auto* hub = matchHub->AddComponent<NakamaManager>();
    // The music source sits on the hub's own object, so it lives exactly as long as the hub does.
    hub->menuMusic = matchHub->AddComponent<engine::AudioSource>();
    hub->menuMusic->clip = engine::AudioMixer::LoadClip("music/menu");
    hub->menuMusic->loop = true;

    // The main menu: lobby buttons and the screens they open.
    auto* menu = Manager<MenuManager>("MenuManager");
    o.menu = menu;
    menu->click = menu->gameObject()->AddComponent<engine::AudioSource>();
    menu->swip = menu->gameObject()->AddComponent<engine::AudioSource>();
    menu->click->clip = engine::AudioMixer::LoadClip("ui/click");
    menu->swip->clip = engine::AudioMixer::LoadClip("ui/swipe");
    menu->myGetPlayerStat = menu->gameObject()->AddComponent<GetPlayerStat>();

    GameObject* menuRoot = ForestCover(root, "Menu");
    engine::Transform* m = menuRoot->transform();
    Label(m, "Title", Say("جنگل", "Forest"), {0, 196}, {600, 50}, 34);
    BuildLobbyBar(m);  // balances, room counters, badges and the not-enough popups
    scenes::BuildRewardFlights(m);  // coins and tickets flying to the balances
    // This object also serves as a marker: lobby parts built later take the sibling index just
    // after it, which puts them under the menu's screens.
    menu->playButtons = UiObject("PlayButtons", m, {0, 150}, {400, 60});
    ButtonObject(menu->playButtons->transform(), "Play", Say("بازی", "Play"), {0, 0},
                 [menu] { menu->ShowMode(); });
    struct Lobby {
        const char* name;
        const char* persian;
        const char* english;
        void (MenuManager::*open)();
    };
    // Each entry names a button, its two captions and the menu method it opens. The position in
    // the list decides the place on the grid, so a reordering moves the buttons.
    const std::vector<Lobby> lobby = {
        {"ShopButton", "فروشگاه", "Shop", &MenuManager::ShowShop},
        {"MissionButton", "ماموریت", "Missions", &MenuManager::ShowMission},
        {"GiftButton", "هدیه", "Gifts", &MenuManager::ShowGift},
        {"RankButton", "رتبه‌ها", "Ranks", &MenuManager::ShowRank},
        {"ProfileButton", "پروفایل", "Profile", &MenuManager::ShowProfile},
        {"SettingButton", "تنظیمات", "Settings", &MenuManager::SettingShow},
    };
    for (std::size_t i = 0; i < lobby.size(); ++i) {
        const auto& b = lobby[i];
        // Three columns and two rows: index 4, the profile button, gets x = 0 and y = -40, and
        // index 3 gets x = -240, turned to 240 in Persian. A seventh entry would land on the
        // fourth, as only two rows are told apart.
        float x = (i % 3 == 0) ? -240.f : (i % 3 == 1 ? 0.f : 240.f);
        float y = i < 3 ? 40.f : -40.f;
        if (engine::Localization::IsPersian()) x = -x;  // rows read right to left
        // The method pointer is copied out because the list is a local, gone when the button is
        // pressed.
        auto open = b.open;
        GameObject* button = ButtonObject(m, b.name, Say(b.persian, b.english), {x, y},
                                          [menu, open] { (menu->*open)(); }, {200, 56});
        // The mission panel takes this button when it is built, so the reference must be set by
        // then. Both tests go by the names in the table, and a renamed entry would leave its
        // reference empty.
        if (std::string(b.name) == "MissionButton") menu->missionButton = button;
        if (std::string(b.name) == "SettingButton") menu->settingButton = button;
    }
    // The friends and clan screens are built with the other root screens below; their buttons
    // sit with the lobby's, under every menu screen.
    const float side = engine::Localization::IsPersian() ? 1.f : -1.f;
    // One row with the videos button between them.
    GameObject* friendsButton = ButtonObject(m, "FriendsButton", Say("دوستان", "Friends"),
                                             {side * 240, -100}, [] {}, {200, 48});
    // Both buttons are made with empty actions, since the pages they open do not exist yet. The
    // real listeners are added near the end, once both pages are built.
    GameObject* clanButton =
        ButtonObject(m, "ClanButton", Say("قبیله", "Clans"), {-side * 240, -100}, [] {}, {200, 48});
    {
        // The loadout as the player wears it, shown small under the lobby buttons.
        AvatarInfo* avatar = BuildMenuAvatar(m, {0, -182});
        avatar->transform()->SetLocalScale({0.4f, 0.4f, 1});
        menu->skin.push_back(engine::Ref<GameObject>(avatar->gameObject()));
    }
    // Screens that have no content yet are empty panels with a close button.
    auto screen = [m](const std::string& name, const std::string& title) {
        // The title and the panel are children of the menu root, so each screen covers the lobby
        // parts that stand before it in the sibling order.
        GameObject* panel = Panel(m, name, title, {0, 0}, {560, 380});
        HideButton(panel, panel->transform(), "Close", "X", {240, 150}, {48, 48});
        return engine::Ref<GameObject>(panel);
    };
    menu->shop = screen("Shop", Say("فروشگاه", "Shop"));
    menu->ticketShop = screen("TicketShop", "Tickets");
    // The dice, pet, suit and face-skin shops with their catalogues.
    const ItemShopObjects itemShops = BuildItemShops(m, *menu);
    {
        const VipScreenObjects vips = BuildVipScreens(m);
        menu->vipShop = vips.shop;
        // The promotion area is a lobby part, under the menu's screens.
        for (auto* part :
             {vips.promotions->backGround.TryGet(), vips.promotions->starterPackIcon.TryGet()}) {
            // Either part may be missing and is then skipped. The index is read afresh for each
            // one, just after the play buttons.
            if (part)
                part->transform()->SetSiblingIndex(
                    menu->playButtons->transform()->GetSiblingIndex() + 1);
        }
    }
    menu->comingSoon = screen("ComingSoon", Say("به زودی", "Coming soon"));
    menu->mode = screen("Mode", Say("انتخاب میز", "Choose a table"));
    // The smaller table first: on the right in Persian.
    const float smallTable = engine::Localization::IsPersian() ? 130.f : -130.f;
    // The two buttons mirror each other around the centre: the four-player table is at 130 in
    // Persian and -130 in English, and the six-player table takes the opposite sign.
    ButtonObject(menu->mode->transform(), "Table4", Say("چهار نفره", "4 players"), {smallTable, 0},
                 [menu] { menu->ShowTable2(); }, {200, 56});
    ButtonObject(menu->mode->transform(), "Table6", Say("شش نفره", "6 players"), {-smallTable, 0},
                 [menu] { menu->ShowTable3(); }, {200, 56});
    // This notice and the next share one place and size, so they would cover each other if both
    // were shown.
    menu->win2Rule =
        Panel(menu->mode->transform(), "Win2Rule",
              Say("یک بازی دو نفره ببرید", "Win a two-player game first"), {0, -120}, {480, 90});
    menu->win4Rule =
        Panel(menu->mode->transform(), "Win4Rule",
              Say("یک بازی چهار نفره ببرید", "Win a four-player game first"), {0, -120}, {480, 90});
    menu->gift = BuildGiftScreen(m, gifts).page;
    {
        // The events screen gets the gift manager's object only if that reference is set;
        // otherwise it gets null instead of reading through an empty reference.
        const EventPanelObjects events = BuildEventPanels(
            m, gifts->spineEvent ? gifts->spineEvent->gameObject() : nullptr, menu);
        menu->liveEvent = events.ladderPage;
        menu->liveEventVer2 = events.itemsPage;
    }
    // The daily mission is the menu's Mission screen; its countdown and badge ride the button.
    menu->mission =
        BuildMissionPanel(m, menu->missionButton.Get(),
                          gifts->spineMission ? gifts->spineMission->gameObject() : nullptr)
            .page;
    const RankScreen rankScreen = BuildRankScreen(m);
    menu->rank = rankScreen.root;
    // The settings page comes before the coin shop and the profile page because they take its
    // store and its rating prompt.
    const SettingsPageObjects settings = BuildSettingsPage(m);
    menu->settingPage = settings.page;
    {
        const CoinShopScreen coins = BuildCoinShop(m, settings.store);
        // The builder's root gets its close button here and is then hidden, so that it behaves
        // like the other screens the menu opens.
        HideButton(coins.root, coins.root->transform(), "Close", "X", {360, 240}, {48, 48});
        coins.root->SetActive(false);
        menu->goldShop = engine::Ref<GameObject>(coins.root);
        // The table shop is built although it starts hidden, because the match reads its fees from
        // it.
        BuildTableShop(m).root->SetActive(false);  // the table fees the match reads
    }
    BuildNotificationPopup(m);
    menu->giftCode = BuildGiftCodePanel(m)->gameObject();
    BuildCalendarPage(m);  // the seven-day calendar the load opens when a day is due
    // The video reward page and the rewarded-video scene parts; its button is a lobby part.
    BuildVideoPage(m).openButton->transform()->SetSiblingIndex(
        menu->playButtons->transform()->GetSiblingIndex() + 1);
    menu->giftCodeHint = screen("GiftCodeHint", "Gift code");
    menu->hintEvent = screen("HintEvent", "Event help");
    menu->hintEventVer2 = screen("HintEventVer2", "Event help");
    menu->rule = screen("Rule", Say("قوانین بازی", "Rules"));
    menu->rule1 = screen("Rule1", "Rules 1");
    menu->rule2 = screen("Rule2", "Rules 2");
    menu->rule3 = screen("Rule3", "Rules 3");
    menu->rule4 = screen("Rule4", "Rules 4");
    // The help is placed inside the rules screen, which therefore has to be made first.
    BuildVideoHelp(m, menu->rule->transform());  // opened from the rules screen
    menu->saveProgress = screen("SaveProgress", Say("ذخیره پیشرفت", "Save your progress"));
    menu->profile = screen("Profile", Say("پروفایل", "Profile"));
    // The profile page fills the panel made on the line above, and also gets the menu root for
    // parts that lie outside that panel.
    BuildProfilePage(menu->profile->transform(), m, *menu, settings.ratingPrompt);
    o.panels = BuildPanels(root, menu);
    {
        // The item shops have their own strips: the panels' stand-in strips give way to them.
        SnapCarousel* const shopStrips[] = {itemShops.diceStrip, itemShops.petStrip,
                                            itemShops.skinStrip, itemShops.suitStrip};
        for (std::size_t i = 0; i < std::size(shopStrips) && i < o.panels.strips.size(); ++i) {
            engine::Object::Destroy(o.panels.strips[i]->gameObject());
            o.panels.strips[i] = shopStrips[i];
        }
    }
    o.panels.pages->gameObject()->AddComponent<ExitMenu>()->managerUI = o.panels.pages;

    // The tutorial match's root, and the VIP badge the menu hand-over shows: a lobby part
    // (under the menu's screens) that opens the VIP shop.
    GameObject* gameT = Panel(root, "GameT", Say("آموزش", "Tutorial"), {0, 0}, {700, 500});
    BuildFirstRunOverlay(root, gameT, menuRoot);  // an older help nothing starts
    GameObject* vip = Panel(m, "Vip", "VIP", {-side * 320, 190}, {140, 70});
    // Moving the badge down keeps an open screen from being overlapped by it.
    vip->transform()->SetSiblingIndex(menu->playButtons->transform()->GetSiblingIndex() + 1);
    // A panel takes no presses by itself, so a button is added to the same object.
    scenekit::AddButton(vip)->onClick.AddListener([menu] { menu->ShowVipShop(); });

    // The boot screen.
    GameObject* bootObject = GameObject::Create("configGame");
    auto* boot = bootObject->AddComponent<configGame>();
    o.boot = boot;
    // The host shown to the boot object comes from the settings, under the same key the client
    // options name, so there is one place to change it.
    boot->servarName = engine::Settings::Current().Get(backend::ClientOptions::kHostSetting);
    // The boot object gets the menu, tutorial and badge roots so that it can switch between them
    // when loading is over.
    boot->menu = menuRoot;
    boot->gameT = gameT;
    boot->vip = vip;

    GameObject* logo = ForestCover(root, "Logo");
    engine::Transform* l = logo->transform();
    GameObject* logoMark = UiObject("Mark", l, {0, 90}, {220, 220});
    logoMark->AddComponent<engine::Image>()->SetSpriteAddress("boot/logo");
    auto* anim = logoMark->AddComponent<engine::Animation>();
    // The clips must not start with the scene. The boot object holds the animation and can start
    // them by the names given here: "intro" grows the mark from 0.8 to 1, and "outtro" shrinks it
    // from 1 to 0.6.
    anim->playAutomatically = false;
    anim->AddClip(LogoClip("intro", 0.8f, 1.0f));
    anim->AddClip(LogoClip("outtro", 1.0f, 0.6f));
    boot->logo = logo;
    boot->logoAnim = anim;
    boot->LoadInfo = Label(l, "LoadInfo", "", {0, -70}, {640, 40}, 24, {1.0f, 0.93f, 0.6f, 1.0f});
    GameObject* spinner = UiObject("loadingNakama", l, {0, -120}, {28, 28});
    spinner->AddComponent<engine::Image>()->SetSpriteAddress("boot/spinner");
    // The spinner starts hidden, and so does the login row below; the boot object holds references
    // to both.
    spinner->SetActive(false);
    boot->loadingNakama = spinner;
    GameObject* login = UiObject("loginButton", l, {0, -200}, {760, 70});
    // Right to left in Persian: the guest button comes first, on the right.
    const float first = engine::Localization::IsPersian() ? 250.f : -250.f;
    // With `first` at 250 in Persian the guest button is on the right and the store button on the
    // left, at -250; English swaps them. The Google button stays in the middle.
    o.guestButton = ButtonObject(login->transform(), "GuestLogin", Say("ورود مهمان", "Guest"),
                                 {first, 0}, [boot] { boot->GuestLogin(); });
    o.googleButton = ButtonObject(login->transform(), "GoogleLogin", Say("ورود با گوگل", "Google"),
                                  {0, 0}, [boot] { boot->GoogleLogin(); });
    o.storeButton = ButtonObject(login->transform(), "CafeLogin", Say("ورود با بازار", "App store"),
                                 {-first, 0}, [boot] { boot->CafeLogin(); });
    login->SetActive(false);
    boot->loginButton = login;

    // Gate panels.
    boot->backUpServer = Panel(root, "backUpServer",
                               Say("سرور در حال بروزرسانی است", "The server is under maintenance"));
    boot->newVersion = Panel(root, "newVersion", Say("نسخه جدید", "A new version is required"));
    ButtonObject(boot->newVersion->transform(), "Update", Say("بروزرسانی", "Update"), {0, -60},
                 [boot] { boot->GamePage(); });
    // This optional notice is smaller and sits higher than the forced one, and it has a second
    // button that closes it. The forced one gets only the update button.
    boot->newVersionNoForce =
        Panel(root, "newVersionNoForce", Say("نسخه جدید آمد", "A new version is available"),
              {0, 180}, {520, 200});
    ButtonObject(boot->newVersionNoForce->transform(), "Update", Say("بروزرسانی", "Update"),
                 {-120, -40}, [boot] { boot->GamePage(); }, {200, 50});
    HideButton(boot->newVersionNoForce.Get(), boot->newVersionNoForce->transform(), "Later",
               Say("بعدا", "Later"), {120, -40}, {200, 50});
    boot->reloadGameForLinking =
        Panel(root, "reloadGameForLinking", Say("بازی را دوباره باز کنید", "Restart the game"));
    // The offline game: its page and its board; the boot's offline entry opens the page.
    const OfflineSceneObjects offline = BuildOfflineScene(root, menuRoot, menu, nullptr);
    // The page pointer is kept for two later uses: the boot's offline button, and the error panels
    // it receives once they are built.
    OfflineMode* offlinePage = offline.page;
    // The menu's offline button sits with the lobby buttons, under the menu's screens.
    offline.menuButton->transform()->SetSiblingIndex(
        menu->playButtons->transform()->GetSiblingIndex() + 1);
    // This button is a child of the canvas root, not of the menu, so it can be shown while the
    // menu itself is hidden.
    boot->offlineButton = ButtonObject(root, "offlineButton", Say("بازی آفلاین", "Play offline"),
                                       {0, -250}, [offlinePage, menu] {
                                           // The unreachable-server panel gives way to it.
                                           if (menu->errorNakama) {
                                               // The menu's reference is still empty at this point
                                               // of the build. It is read at the press, by which
                                               // time the panel has been assigned.
                                               menu->errorNakama->SetActive(false);
                                           }
                                           offlinePage->OfflineGameActive();
                                           offlinePage->ShowOffline();
                                       });
    boot->offlineButton->SetActive(false);

    // The hub's overlay and error panels, above everything else.
    GameObject* overlay = Cover(root, "loadingInMenu", "boot/veil");
    // The veil covers the screen and this panel carries the message. Both are built after the menu
    // and the boot cover, so they are drawn over them.
    GameObject* waitPanel = UiObject("Panel", overlay->transform(), {0, 0}, {420, 160});
    auto* waitFrame = waitPanel->AddComponent<engine::Image>();
    waitFrame->SetSpriteAddress("ui/panel-loading");
    // Slicing stretches the middle of the frame and keeps its corners in shape at 420 x 160.
    waitFrame->type = engine::Image::Type::Sliced;
    UiObject("Spinner", waitPanel->transform(), {0, 30}, {56, 56})
        ->AddComponent<engine::Image>()
        ->SetSpriteAddress("ui/icon-loading");
    Label(waitPanel->transform(), "Text", Say("لطفا صبر کنید...", "Please wait..."), {0, -36},
          {400, 40}, 26);
    overlay->SetActive(false);
    menu->loadingInMenu = overlay;
    GameObject* errorPanel = Panel(root, "error", Say("خطا در ارتباط", "Something went wrong"));
    errorPanel->GetComponent<engine::Image>()->SetSpriteAddress("ui/panel-error");
    HideButton(errorPanel, errorPanel->transform(), "Close", Say("باشه", "OK"), {0, -60});
    menu->error = errorPanel;
    GameObject* errorNakama =
        Panel(root, "errorNakama", Say("اتصال به سرور برقرار نشد", "Cannot reach the server"));
    errorNakama->GetComponent<engine::Image>()->SetSpriteAddress("ui/panel-error");
    // The closure keeps a reference that can be tested, not a bare pointer, so a press after the
    // panel is gone skips the hiding.
    engine::Ref<GameObject> errorNakamaRef(errorNakama);
    o.reconnectButton =
        ButtonObject(errorNakama->transform(), "Reconnect", Say("تلاش دوباره", "Try again"),
                     {0, -60}, [boot, errorNakamaRef] {
                         // The panel is hidden before the new attempt, so one that Reconnect
                         // raises again stays up.
                         if (errorNakamaRef) errorNakamaRef->SetActive(false);
                         boot->Reconnect();
                     });
    menu->errorNakama = errorNakama;
    // The offline page shares the menu's two panels. They are set here, not in its builder,
    // because they did not exist when the page was built.
    offlinePage->error = menu->error;
    offlinePage->errorNakama = menu->errorNakama;
    menu->exit = Panel(root, "exit", Say("خروج از بازی؟", "Quit the game?"));
    ButtonObject(menu->exit->transform(), "Quit", Say("خروج", "Quit"), {-120, -60},
                 [menu] { menu->ExitGame(); }, {200, 50});
    // Staying needs nothing but closing the panel, so this button only hides it, while the other
    // one goes through the menu manager.
    HideButton(menu->exit.Get(), menu->exit->transform(), "Stay", Say("ماندن", "Stay"), {120, -60},
               {200, 50});
    menu->exitInGame = Panel(root, "exitInGame",
                             Say("از بازی خارج می‌شوید؟", "Leave the match?"));
    menu->exitInGameNoDie =
        Panel(root, "exitInGameNoDie", Say("نتیجه شما ثبت شد", "Your result is in. Leave?"));

    GameObject* loadingFunction = UiObject("LoadingMenuFunction", root, {0, 0}, {10, 10});
    auto* loading = loadingFunction->AddComponent<LoadingMenuFunction>();
    loading->canvas = loadingFunction->AddComponent<engine::CanvasGroup>();
    // The group lies over the menu and must not swallow its touches.
    loading->canvas->blocksRaycasts = false;

    // Beside the lobby bar's badges, clear of its balances.
    GameObject* pingObject = UiObject(
        "Ping", root, {engine::Localization::IsPersian() ? -140.f : 140.f, 280}, {100, 30});
    auto* pingLabel = pingObject->AddComponent<engine::RtlText>();
    pingLabel->SetFontSize(16);
    pingLabel->farsi = engine::Localization::IsPersian();
    // The ping text is for reading only, and touches pass through it to whatever is below.
    pingLabel->raycastTarget = false;
    pingObject->AddComponent<CheckPing>()->PingText = pingLabel;

    const FriendsScreenObjects friendScreens = BuildFriendsScreens(root);
    scenes::BuildGlobalChatScreen(root);
    // The party screen adds its part to the table choice, so the mode screen must already exist.
    BuildPartyScreen(root, menu->mode->transform());
    // Chat channels follow the session from its first connection.
    GameObject::Create("ChatManager")->AddComponent<ChatManager>();
    // The clan screen starts (and looks up the own clan) only when first opened.
    GameObject* clanPage = Panel(root, "ClanPage", Say("قبیله", "Clans"), {0, 0}, {780, 560});
    clanscene::BuildClanScreen(clanPage->transform());
    HideButton(clanPage, clanPage->transform(), "Close", "X", {360, 250}, {44, 44});
    // The page is switched off in the same build that makes it, before its components have had a
    // chance to start.
    clanPage->SetActive(false);
    {
        GameObject* friendsPage = friendScreens.friendsPage;
        // The friends and clan buttons get their actions here, now that both pages exist. The
        // closures hold plain pointers, so the pages have to live as long as the lobby's buttons.
        friendsButton->GetComponent<engine::Button>()->onClick.AddListener(
            [friendsPage] { friendsPage->SetActive(true); });
        clanButton->GetComponent<engine::Button>()->onClick.AddListener(
            [clanPage] { clanPage->SetActive(true); });
    }
    // The match scene is put together from the hub, the game manager and the mode screen made
    // earlier. Its result is kept for the play button just below and for the tutorial, which uses
    // the same match screen.
    const scenes::MatchSceneObjects match =
        scenes::BuildMatchScene(*hub, *gameManager, cam, root, menuRoot, menu->mode->transform());
    scenes::BuildWaitingRooms(*hub);
    // The picked table's name, fee and Start belong to the lobby: under the menu's screens.
    {
        // The index is read once and then counted up, which keeps the parts in this order: with
        // the play buttons at 5, the name goes to 6, the fee to 7 and the start button to 8. A
        // part that is not found is skipped and uses up no index.
        int under = menu->playButtons->transform()->GetSiblingIndex() + 1;
        for (engine::Transform* lobbyPart :
             {m->Find("ModeName"), m->Find("ModeFee"), match.playButton->transform()}) {
            if (lobbyPart) lobbyPart->SetSiblingIndex(under++);
        }
    }
    scenes::BuildMatchPanels(*hub, root);
    // The tutorial comes after the match scene because it takes that scene's screen and the same
    // game manager.
    scenes::BuildTutorialScene(gameT, menuRoot, menu, match.screen, *gameManager);

    {
        // The global board is a panel of the stack, opened from the leaderboard screen.
        LeaderboardPanel* global = BuildGlobalBoardPanel(root);
        // The pair ties the rank screen's button to the board, so the panel stack opens it the
        // same way as its other menus and no listener is added here.
        MenuButtonModel pair;
        pair.menuObject = global->gameObject();
        pair.button = rankScreen.globalButton->GetComponent<engine::Button>();
        o.panels.stack->menuPairs.push_back(pair);
    }
    // Raising comes after the last child of the root is added; anything added later would be drawn
    // over the panels again.
    RaisePanels(o.panels);
    // The layout runs once over the finished tree, so positions are settled before the caller gets
    // the objects.
    engine::Presentation::LayoutPass();
    return o;
}

// Fits the builder to a callback that takes a scene. The argument goes unused and the returned
// struct is dropped, since the scene's objects hold what they need themselves.
void BuildLoginSceneFor(engine::Scene&) {
    BuildLoginScene();
}

}  // namespace forest
