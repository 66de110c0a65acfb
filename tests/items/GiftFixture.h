#pragma once
// What the gift-screen tests share: the gift object with its labels, faces and badges, the four
// wheels on their own objects, the wallet and the reminders, on a scripted server.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CurancyManager.h"
#include "core/LocalNotification.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Random.h"
#include "engine/RtlText.h"
#include "engine/Sprite.h"
#include "items/DailyGiftManager.h"
#include "items/Gift.h"
#include "items/ShopFixture.h"
#include "items/SpinWheel.h"
#include "platform/Analytics.h"
#include "testkit/Harness.h"
#include "ui/TabMenuManager.h"

namespace forest::gifttest {

using json = nlohmann::json;
using engine::GameObject;
using shoptest::Obj;
using shoptest::On;

inline engine::Ref<engine::RtlText> Label(GameObject* parent, const char* name = "label") {
    return GameObject::Create(name, parent->transform())->AddComponent<engine::RtlText>();
}

inline std::string Text(const engine::Ref<engine::RtlText>& label) {
    return label ? label->text() : std::string();
}

// Draws the queued values first, then the lowest of each range.
struct ChosenRandom final : engine::RandomSource {
    std::deque<int> ints;
    int NextInt(int min, int) override {
        if (ints.empty()) return min;
        const int v = ints.front();
        ints.pop_front();
        return v;
    }
    float NextFloat(float min, float) override { return min; }
};

// A wheel with eight labelled segments, each segment once in the draw list, on its own object.
inline SpinWheel* MakeWheel(const char* name, bool active = true) {
    auto* go = GameObject::Create(name);
    go->SetActive(false);
    auto* wheel = go->AddComponent<SpinWheel>();
    wheel->spin = go->transform();
    wheel->prizeSum = {"10", "20", "30", "40", "50", "60", "70", "80"};
    wheel->chance = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 8; ++i) wheel->prizeText.push_back(Label(go));
    wheel->lockPage = shoptest::Child(go, "lock");
    wheel->rewardedPopUp = shoptest::Child(go, "popUp");
    wheel->rewardSumText = Label(go, "prize");
    for (const char* sound : {"running", "stopping"}) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = sound;
        auto* source = go->AddComponent<engine::AudioSource>();
        source->clip = clip;
        source->loop = sound == std::string("running");
    }
    go->SetActive(active);
    return wheel;
}

// The calendar page, its received panel and seven days with hidden buttons and marks.
inline DailyGiftManager* MakeCalendar() {
    auto* go = GameObject::Create("calendar");
    auto* manager = go->AddComponent<DailyGiftManager>();
    manager->dailyPage = shoptest::Child(go, "page");
    manager->dailyRewarded = shoptest::Child(go, "received");
    for (int i = 0; i < 7; ++i) {
        auto* day = GameObject::Create("day", go->transform())->AddComponent<DailyGiftObj>();
        day->button = shoptest::Child(day->gameObject(), "button");
        day->recived = shoptest::Child(day->gameObject(), "mark");
        manager->dailyObject.emplace_back(day);
    }
    return manager;
}

inline int Awarded(const std::string& itemId) {
    int sum = 0;
    for (const auto& e : platform::Analytics::ResourceEvents())
        if (e.flow == platform::ResourceFlow::Source && e.itemId == itemId) sum += e.amount;
    return sum;
}

// The gift object with its labels, faces, badges, tabs and the four wheels.
struct GiftScene {
    Gift* gift = nullptr;
    SpinWheel *free = nullptr, *paid = nullptr, *mission = nullptr, *event = nullptr;
    TabMenuManager* tabs = nullptr;
    engine::SpritePtr on = std::make_shared<engine::Sprite>(),
                      off = std::make_shared<engine::Sprite>();

    GiftScene() {
        auto* go = GameObject::Create("gift");
        gift = go->AddComponent<Gift>();
        gift->buttonDailyCoin =
            GameObject::Create("coin", go->transform())->AddComponent<engine::Image>();
        gift->buttonVideoCoin =
            GameObject::Create("video", go->transform())->AddComponent<engine::Image>();
        gift->buttonOn = on;
        gift->buttonOff = off;
        for (auto* l : {&gift->dailyCoin, &gift->videoCoin, &gift->timeDailyCoin, &gift->timeReset,
                        &gift->alertText, &gift->alertTextCoin, &gift->alertTextSpine})
            *l = Label(go);
        for (auto* o : {&gift->alertPopUp, &gift->alert, &gift->alertCoin, &gift->alertSpine})
            *o = shoptest::Child(go, "badge");
        tabs = GameObject::Create("tabs", go->transform())->AddComponent<TabMenuManager>();
        for (int i = 0; i < 2; ++i) {
            tabs->buttonOn.push_back(shoptest::Child(go, "tabOn"));
            tabs->page.push_back(shoptest::Child(go, "page"));
        }
        gift->tabMenu = tabs;
        free = MakeWheel("free");
        paid = MakeWheel("paid");
        paid->specialSpin = true;
        mission = MakeWheel("mission");
        event = MakeWheel("event");
        gift->spineFree = free;
        gift->specialSpine = paid;
        gift->spineMission = mission;
        gift->spineEvent = event;
    }
};

// The clock and the menu hub come up before the gift scene.
struct GiftWorldBase {
    testkit::Harness h{0.02};
    shoptest::ShopWorld world;
};

struct GiftWorld : GiftWorldBase, GiftScene {
    std::shared_ptr<ChosenRandom> random = std::make_shared<ChosenRandom>();

    explicit GiftWorld(const char* language = "English") {
        engine::Localization::SetLanguage(language);
        platform::Analytics::Clear();
        engine::Random::SetSource(random);
        GameObject::Create("wallet")->AddComponent<CurancyManager>();
        GameObject::Create("reminders")->AddComponent<LocalNotification>();
        h.RunFrame();
    }
    ~GiftWorld() { engine::Random::SetSource(nullptr); }

    // A "getDailyGift" reply, times relative to a server clock of `now`.
    static json Timers(double now, double coinIn, double spinIn, double videoIn) {
        return {{"nowTime", now},
                {"value",
                 {{"dailyCoin", now + coinIn},
                  {"dailySpin", now + spinIn},
                  {"dailyCoinVideo", now + videoIn}}}};
    }
    // Fetches the timers (as after a countdown's end) and answers with `reply`.
    void Apply(const json& reply) {
        gift->_dailyGenerate = false;
        engine::Forget(gift->GetDataDailyGift());
        world.server.Reply(reply);
        h.RunFrame();
    }
    std::vector<int> Badges() const {
        return {gift->_sumAlert, gift->_sumAlertCoin, gift->_sumAlertSpin};
    }
};

}  // namespace forest::gifttest
