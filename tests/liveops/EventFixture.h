/*
 * Replaces what surrounds the event screens with parts a test can steer and read back.
 * `EventWorld` installs its own ports and menu in the process-wide slots, builds both screens, and
 * puts the old ports and menu back at the end. A request from a screen becomes a `Call` that stays
 * pending until `Answer` or `Fail` takes the oldest one and runs a frame, so the screen's reaction
 * is visible when they return. `Reply` shapes the server's answer, and the small readers `On`,
 * `Text` and `Shows` tell what a screen then displays.
 */
#pragma once
// What the event-screen tests share: both screens with their panels, labels, pictures and
// slots; a scripted server whose calls wait until the test answers them; pictures named by
// their address; three item cards; and recorders for the wheels, refetches and menu panels.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "liveops/EventManager.h"
#include "liveops/EventManagerPorts.h"
#include "liveops/EventReward.h"
#include "liveops/MissionManager.h"
#include "platform/Analytics.h"
#include "testkit/Harness.h"

namespace forest::eventtest {

using json = nlohmann::json;
using engine::GameObject;

// Hidden unless asked otherwise, so a test that finds a panel on knows that the screen switched it
// on.
inline engine::Ref<GameObject> Part(GameObject* parent, const char* name, bool active = false) {
    auto* go = GameObject::Create(name, parent->transform());
    go->SetActive(active);
    return go;
}
inline engine::Ref<engine::RtlText> Label(GameObject* parent, const char* name = "label") {
    return GameObject::Create(name, parent->transform())->AddComponent<engine::RtlText>();
}
inline engine::Ref<engine::Image> Picture(GameObject* parent, const char* name = "picture") {
    return GameObject::Create(name, parent->transform())->AddComponent<engine::Image>();
}
// Reads the object's own switch and ignores hidden parents. A missing object counts as off.
inline bool On(const engine::Ref<GameObject>& o) {
    return o.TryGet() && o->activeSelf();
}
inline std::string Text(const engine::Ref<engine::RtlText>& l) {
    return l.TryGet() ? l->text() : std::string();
}
// Gives the address the shown picture was loaded from, or "" when there is no image or no sprite
// yet.
inline std::string Shows(const engine::Ref<engine::Image>& i) {
    return i.TryGet() && i->sprite() ? i->sprite()->address : std::string();
}

// Counts the menu's overlay and error panels.
struct MenuRecorder final : MenuPresenter {
    // `loading` is a balance, up on show and down on hide: 0 means each show was matched by a
    // hide, and it can go negative. The two error counters just rise.
    int loading = 0, errors = 0, errorsNakama = 0;
    void ShowLoading() override { ++loading; }
    void HideLoading() override { --loading; }
    void ShowErrorNakama() override { ++errorsNakama; }
    void ShowError() override { ++errors; }
    // Finishes at once with success and changes nothing, so code that awaits it carries on without
    // a server reply.
    engine::Task<bool> RefreshPlayerStat(const backend::User&) override {
        return engine::FromResult(true);
    }
};

// One request and the promise behind it. It is shared between the waiting queue and the full log,
// so it stays readable after it has been answered.
struct Call {
    std::string id;
    json payload;
    engine::TaskCompletionSource<json> reply;
};

template <class Slot>
Slot* MakeSlot(GameObject* parent) {
    auto* go = GameObject::Create("slot", parent->transform());
    auto* slot = go->AddComponent<Slot>();
    slot->reward1 = Label(go, "label");
    slot->reward1Image = Picture(go, "picture");
    slot->rewardButton1 = Part(go, "button");
    slot->tik1 = Part(go, "tick");
    // Members that exist only on the second screen's slots. The `if constexpr` drops this block
    // for the other slot type, which would not compile with it.
    if constexpr (std::is_same_v<Slot, EventRewardVer2>) {
        slot->suitSumText = Label(go, "count");
        slot->suitSum = Part(go, "countBadge");
        slot->suitInfinity = Part(go, "unlimitedBadge");
        // The plain label starts hidden on these slots, beside the separate count label.
        slot->reward1->gameObject()->SetActive(false);
    }
    return slot;
}

// Fills the members both screen classes share by name. It is a template, so a class that lacks one
// of them fails to compile.
template <class Screen>
void Common(Screen* s, GameObject* go) {
    s->timer = Label(go, "timer");
    s->textBar = Label(go, "textBar");
    s->rewardText = Label(go, "rewardText");
    s->rewardImage = Picture(go, "rewardImage");
    s->eventImage = Picture(go, "eventImage");
    s->iconImage = Picture(go, "iconImage");
    s->backImage = Picture(go, "backImage");
    s->bar = Picture(go, "bar");
    s->liveEvent = Part(go, "liveEvent");
    s->noStarted = Part(go, "noStarted");
    s->ended = Part(go, "ended");
    s->spin = Part(go, "spin");
}

// Both screens with their panels, labels, pictures and slots, on objects of their own.
inline void BuildScreens(EventManager*& ladder, EventManagerVer2*& items, int ladderSlots = 6,
                         int itemSlots = 5) {
    auto* go = GameObject::Create("winLadder");
    ladder = go->AddComponent<EventManager>();
    Common(ladder, go);
    ladder->winText = Label(go, "winText");
    ladder->tryAgainFirst = Label(go, "tryAgainFirst");
    ladder->tryAgainContinue = Label(go, "tryAgainContinue");
    ladder->playGame = Part(go, "playGame");
    ladder->playAgain = Part(go, "playAgain");
    for (int i = 0; i < EventManager::kLossMarks; ++i) ladder->loses.push_back(Part(go, "lose"));
    // The slot count is a parameter, so a test can build a screen with fewer or more slots than
    // there are rewards.
    for (int i = 0; i < ladderSlots; ++i) ladder->reward.emplace_back(MakeSlot<EventReward>(go));

    auto* go2 = GameObject::Create("itemCollection");
    items = go2->AddComponent<EventManagerVer2>();
    Common(items, go2);
    items->itemText = Label(go2, "itemText");
    items->itemImage = Picture(go2, "itemImage");
    items->textGame = Part(go2, "textGame");
    items->rewardClime = Part(go2, "rewardClime");
    for (int i = 0; i < itemSlots; ++i) items->reward.emplace_back(MakeSlot<EventRewardVer2>(go2));
}

// The mission manager with its badge, pop-up, labels, pictures, buttons, ticks and bar.
inline MissionManager* MakeMission() {
    auto* go = GameObject::Create("mission");
    auto* m = go->AddComponent<MissionManager>();
    m->alert = Part(go, "alert");
    m->popUpReward = Part(go, "popUp");
    m->spin = Part(go, "spin");
    // One loop makes the five labels. They share the name "label", so a test must reach them
    // through the members, not by object name.
    for (auto* l : {&m->alertText, &m->menuTimer, &m->timer, &m->title, &m->textBar})
        *l = Label(go);
    for (std::size_t k = 0; k < 3; ++k) {
        m->reward[k] = Label(go, "reward");
        m->rewardImage[k] = Picture(go, "rewardImage");
        m->rewardButton[k] = Part(go, "button");
        m->tik[k] = Part(go, "tick");
    }
    m->bar = Picture(go, "bar");
    return m;
}

struct EventWorld {
    testkit::Harness h{0.02};
    MenuRecorder menu;
    // These copies are taken by member initialisers, before the constructor body overwrites the
    // slots. Taken any later, they would save this world's own lambdas.
    std::function<MenuPresenter*()> savedMenu = GamePorts::Current().menu;
    EventPorts savedPorts = EventPorts::Current();
    std::deque<std::shared_ptr<Call>> calls;
    // The log of the requests made. `calls` loses an entry when it is answered; this one does not.
    std::vector<std::shared_ptr<Call>> sent;
    std::vector<EventRefetch> refetches;
    std::vector<std::pair<EventScreenId, int>> turns;
    std::vector<EventScreenId> failedTurns;
    std::vector<std::tuple<RewardKind, std::string, int>> grants;
    std::vector<std::string> matchmaking;
    CurancyManager* wallet = nullptr;
    EventManager* ladder = nullptr;
    EventManagerVer2* items = nullptr;
    std::string savedLanguage = engine::Localization::CurrentLanguage();

    explicit EventWorld(int ladderSlots = 6, int itemSlots = 5, const char* language = "Persian") {
        engine::Localization::SetLanguage(language);
        platform::Analytics::Clear();
        GamePorts::Current().menu = [this] { return &menu; };
        auto& ports = EventPorts::Current();
        // Empties the ports first, so nothing from an earlier setup stays behind in a port not
        // assigned below.
        ports = {};
        ports.rpc = [this](std::string id, std::string payload) {
            auto call = std::make_shared<Call>();
            call->id = std::move(id);
            // An empty payload is kept as JSON null, since parsing an empty string would throw.
            call->payload = payload.empty() ? json() : json::parse(payload);
            calls.push_back(call);
            sent.push_back(call);
            return call->reply.GetTask();
        };
        // Loads finish at once, and the sprite carries the address asked for, which `Shows` reads
        // back.
        ports.spriteSource = [](std::string address) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->address = std::move(address);
            return engine::FromResult(engine::SpritePtr(sprite));
        };
        // Looks up kind and name together. The pet's picture name differs from its own name, so a
        // test can tell the two apart; an unknown card has no picture.
        ports.cardPicture = [](RewardKind kind,
                               const std::string& name) -> std::optional<std::string> {
            static const std::map<std::pair<RewardKind, std::string>, std::string> kCards = {
                {{RewardKind::Pet, "Pet2"}, "Pet2-front"},
                {{RewardKind::Dice, "dice_gold"}, "dice_gold"},
                {{RewardKind::Suit, "suit1"}, "suit1"}};
            auto it = kCards.find({kind, name});
            if (it == kCards.end()) return std::nullopt;
            return it->second;
        };
        // Records the grant before judging it, so refused names show up in `grants` too. The
        // result depends on the name alone, not on the kind.
        ports.grantCard = [this](RewardKind kind, const std::string& name, int sum) {
            grants.emplace_back(kind, name, sum);
            return name == "Pet2" || name == "dice_gold" || name == "suit1";
        };
        ports.refetch = [this](EventRefetch which) { refetches.push_back(which); };
        ports.wheelTurn = [this](EventScreenId wheel, int rewarded) {
            turns.emplace_back(wheel, rewarded);
            // A recorded turn also lowers the overlay count by one; a failed turn does not.
            menu.HideLoading();
        };
        ports.wheelFailed = [this](EventScreenId wheel) { failedTurns.push_back(wheel); };
        ports.matchMakerEvent = [this](const std::string& table) { matchmaking.push_back(table); };

        wallet = GameObject::Create("wallet")->AddComponent<CurancyManager>();
        wallet->noTicket = Part(wallet->gameObject(), "noTicket");

        BuildScreens(ladder, items, ladderSlots, itemSlots);
        // The first frame runs after the ports, wallet and screens are in place, so start-up code
        // finds them.
        h.RunFrame();
    }
    ~EventWorld() {
        // Calls left waiting end as failures, so no request outlives the test.
        while (!calls.empty()) {
            calls.front()->reply.SetException(std::make_exception_ptr(std::runtime_error("end")));
            calls.pop_front();
            h.RunFrame();
        }
        EventPorts::Current() = savedPorts;
        GamePorts::Current().menu = savedMenu;
        engine::Localization::SetLanguage(savedLanguage);
    }

    // Answers the oldest waiting call.
    void Answer(const json& reply) {
        // On an empty queue this fails the test and leaves just this function; the test body goes
        // on.
        ASSERT_FALSE(calls.empty());
        auto call = calls.front();
        calls.pop_front();
        call->reply.SetResult(reply);
        // Runs a frame so the code waiting on the reply has acted before the test looks.
        h.RunFrame();
    }
    void Fail(const char* what = "connection lost") {
        ASSERT_FALSE(calls.empty());
        auto call = calls.front();
        calls.pop_front();
        call->reply.SetException(std::make_exception_ptr(std::runtime_error(what)));
        h.RunFrame();
    }
    // Counts answered and waiting requests alike.
    int Sent(const std::string& id) const {
        int n = 0;
        for (const auto& c : sent) n += c->id == id ? 1 : 0;
        return n;
    }
    std::vector<std::string> DesignEvents() const { return platform::Analytics::Events(); }
};

// An event reply: server time `now`, window [start, end] (ms), extra data and myData members.
inline json Reply(double now, double start, double end, json data = json::object(),
                  json mine = json::object()) {
    // Status and times overwrite what the caller put in `data`, while a given `EventName` is kept.
    data["Status"] = true;
    data["StartTime"] = start;
    data["EndTime"] = end;
    if (!data.contains("EventName")) data["EventName"] = "forest_week";
    json reply{{"nowTime", now}, {"data", data}};
    // Passing null leaves `myData` out altogether; the default sends it as an empty object. The
    // two let a test tell a player without a record from one with an empty record.
    if (!mine.is_null()) reply["myData"] = mine;
    return reply;
}

}  // namespace forest::eventtest
