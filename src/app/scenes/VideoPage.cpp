/*
 * Builds the main menu's video reward page and connects it to the scene's video manager. Five
 * tracks are created with their tap handlers and stored in VideoAdsManager, whose GetVideoConfig
 * runs when the menu button is tapped; five item buttons each carry a component of their own. Two
 * global slots let other code reach VideoConfig and look the instance up at call time. The build
 * needs VideoConfig to exist already if it is to receive its popup and listener; without one the
 * page is still built and a warning is logged.
 */
#include "app/scenes/VideoPage.h"

#include <memory>
#include <string>

#include "app/scenes/SceneKit.h"
#include "core/LoadServices.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Transform.h"
#include "items/AppodealVideoAds.h"
#include "items/ItemPorts.h"
#include "items/MyAdTrace.h"
#include "items/VideoAdsManager.h"
#include "items/VideoConfig.h"

namespace forest {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using scenekit::ButtonObject;
using scenekit::HideButton;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

using scenekit::Say;

constexpr Color kGold{0.98f, 0.78f, 0.2f, 1};
constexpr Color kCard{0.16f, 0.3f, 0.2f, 0.9f};
constexpr Color kFrame{0.24f, 0.4f, 0.3f, 1};

// A popup with a message and a close button, hidden.
GameObject* PopUp(Transform* parent, const std::string& name, const char* persian,
                  const char* english) {
    GameObject* popUp = Panel(parent, name, Say(persian, english), {0, 0}, {440, 170});
    HideButton(popUp, popUp->transform(), "Close", Say("باشه", "OK"), {0, -45}, {140, 48});
    return popUp;
}

// index runs from 1 to 5, since it also picks the picture at index - 1: track 3 gets SquidGold. A
// value outside that range would read past the table.
VideoAdsObj* Track(Transform* parent, int index, float x) {
    static const char* const kPictures[] = {"BoyShort", "GirlPants", "SquidGold", "Joker",
                                            "petCorn2"};
    GameObject* root = UiObject("Track" + std::to_string(index), parent, {x, 30}, {110, 210});
    root->AddComponent<engine::Image>()->SetSprite(engine::AssetCatalogue::MakeShape(
        "", kCard, 110, 210, engine::SpriteShape::RoundedRectangle));
    root->SetActive(false);  // revealed with its count
    auto* track = root->AddComponent<VideoAdsObj>();
    track->index = index;
    track->nameId = kPictures[index - 1];
    GameObject* picture = UiObject("Picture", root->transform(), {0, 45}, {90, 90});
    auto* image = picture->AddComponent<engine::Image>();
    // Shown until the item's picture is loaded, and kept when there is none.
    image->SetSprite(engine::AssetCatalogue::MakeShape("", kFrame, 90, 90,
                                                       engine::SpriteShape::RoundedRectangle));
    image->preserveAspect = true;
    track->image = image;
    track->sum = Label(root->transform(), "Sum", "", {0, -20}, {104, 30}, 18, kGold);
    engine::Ref<VideoAdsObj> ref(track);
    // All three buttons sit at the same spot, so two active ones would overlap; a new track starts
    // with Watch alone. tap is copied into the handler because it is called after this helper has
    // returned.
    auto button = [&](const char* name, const char* persian, const char* english, auto tap) {
        GameObject* b = ButtonObject(root->transform(), name, Say(persian, english), {0, -72},
                                     [ref, tap] {
                                         if (auto* t = ref.TryGet()) tap(*t);
                                     },
                                     {100, 40});
        return b;
    };
    track->button = button("Watch", "تماشا", "Watch", [](VideoAdsObj& t) { t.ShowVideo(); });
    track->getButton = button("Claim", "دریافت", "Claim", [](VideoAdsObj& t) { t.GetButton(); });
    track->getButton->SetActive(false);
    track->seeButton = button("See", "مشاهده", "See", [](VideoAdsObj& t) { t.ShowButton(); });
    track->seeButton->SetActive(false);
    return track;
}

// The item cards' video buttons and the page's watch buttons reach the scene's video manager;
// the load's configuration step reaches it too.
void WireVideo() {
    // The instance is looked up on every call, so wiring may run before VideoConfig exists; until
    // then a request to show an ad does nothing.
    ItemPorts::Current().showAd = [](int slot) {
        if (auto* video = VideoConfig::Instance()) video->ShowAd(slot);
    };
    // Yields null while there is no VideoConfig, so a reader of this slot has to check the result.
    AdsLoadSlot::Current().owner = []() -> AdsLoadOwner* { return VideoConfig::Instance(); };
}

}  // namespace

VideoPageObjects BuildVideoPage(Transform* menu) {
    WireVideo();
    VideoPageObjects o;
    // Built before the page, which covers it when open.
    auto opened = std::make_shared<engine::Ref<VideoAdsManager>>();
    // The button needs its handler before the manager exists, so both share a heap cell holding an
    // empty Ref. Assigning *opened further down fills the cell the handler already holds; a tap
    // before that does nothing.
    o.openButton = ButtonObject(menu, "VideoButton", Say("ویدیو و جایزه", "Videos"), {0, -100},
                                [opened] {
                                    if (auto* m = opened->TryGet()) m->GetVideoConfig();
                                },
                                {200, 40});
    GameObject* page = Panel(menu, "VideoPage", Say("ویدیو ببین، جایزه بگیر", "Watch and win"),
                             {0, 0}, {640, 420});
    HideButton(page, page->transform(), "Close", "X", {290, 180}, {44, 44});
    auto* manager = page->AddComponent<VideoAdsManager>();
    *opened = manager;
    manager->videoPage = page;
    GameObject* loading = UiObject("Loading", page->transform(), {0, 30}, {300, 40});
    Label(loading->transform(), "Text", Say("در حال دریافت...", "Loading..."), {0, 0}, {300, 40},
          20);
    manager->loading = loading;
    // Track 1 sits first in reading order: on the right in Persian.
    const float step = engine::Localization::IsPersian() ? -120.f : 120.f;
    // Track k stands k - 3 steps from the centre: in English track 1 is at -240, track 3 at 0 and
    // track 5 at 240, mirrored in Persian. The list position is k - 1, one less than the track's
    // own index.
    for (int k = 1; k <= 5; ++k)
        manager->videoAdsObj.emplace_back(
            Track(page->transform(), k, step * static_cast<float>(k - 3)));
    manager->time = Label(page->transform(), "Time", "", {0, -110}, {600, 30}, 18);
    // The shop buttons of the five video items.
    struct Daily {
        int status;
        const char* persian;
        const char* english;
    };
    const Daily daily[] = {{0, "تاس ۵", "Dice 5"},
                           {1, "تاس ۳", "Dice 3"},
                           {2, "حیوان", "Pet"},
                           {3, "پسرانه", "Boy suit"},
                           {4, "دخترانه", "Girl suit"}};
    for (int i = 0; i < 5; ++i) {
        // A fresh cell for each button, for the same reason as opened: VideoDailyItem is added to
        // the button that ButtonObject returns, after the handler was passed in. One shared cell
        // would make all five buttons act on the last item.
        auto item = std::make_shared<engine::Ref<VideoDailyItem>>();
        GameObject* b = ButtonObject(page->transform(), "VideoItem" + std::to_string(i),
                                     Say(daily[i].persian, daily[i].english),
                                     {step * static_cast<float>(i - 2), -160},
                                     [item] {
                                         if (auto* it = item->TryGet()) it->GoToRewarded();
                                     },
                                     {112, 40});
        *item = b->AddComponent<VideoDailyItem>();
        (*item)->RewardStatus = daily[i].status;
    }
    // The wait popups are children of the page, made after the tracks and buttons so that they
    // cover them.
    manager->error10M = PopUp(page->transform(), "Error10M", "ویدیوی بعدی ۱۰ دقیقه دیگر",
                              "The next video is ready in 10 minutes");
    manager->error4H = PopUp(page->transform(), "Error4H", "ویدیوی بعدی ۴ ساعت دیگر",
                             "The next video is ready in 4 hours");
    manager->noTime = PopUp(page->transform(), "NoTime", "هنوز زمان ویدیوی بعدی نرسیده",
                            "Not time for the next video yet");
    o.page = page;
    o.manager = manager;

    // Under the menu rather than the page, so it can show while the page is closed, as when an
    // item card asks for a video.
    o.noVideo =
        PopUp(menu, "NoVideo", "فعلا ویدیویی برای نمایش نیست", "No video to show right now");
    if (auto* video = VideoConfig::Instance()) {
        video->noVideo = o.noVideo;
        video->AppodealVideoAds = video->gameObject()->AddComponent<AppodealVideoAds>();
    } else {
        engine::log().warn("video page: no VideoConfig in the scene");
    }
    GameObject::Create("MyAdTrace")->AddComponent<MyAdTrace>();
    return o;
}

}  // namespace forest
