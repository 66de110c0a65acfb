/*
 * Puts scripted doubles behind the shared item and menu ports, so that shop code runs against
 * objects a test can steer and inspect. ShopWorld wires them in its constructor: an item request
 * lands in the server's queue and stays pending until the test settles it, oldest first. Loadout
 * calls, ad slots, avatar updates and skin cues are only appended to lists. The ports hold lambdas
 * that capture the world's address, so the world must outlive the code that calls them, and its
 * destructor settles the queue before it clears them.
 */
#pragma once
// What the item-shop tests share: a server whose replies the test releases one by one, a loadout
// that records what it is given, a statistics panel with settable wins, and the menu hub's
// overlay and error panels.
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GamePorts.h"
#include "core/PlayerStatPanel.h"
#include "engine/GameObject.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "items/Item.h"
#include "items/ItemPorts.h"
#include "items/PetItem.h"
#include "items/SuitItem.h"
#include "ui/MenuManager.h"

namespace forest::shoptest {

using json = nlohmann::json;
using Obj = engine::Ref<engine::GameObject>;

inline bool On(const Obj& o) {
    return o && o->activeSelf();
}

class Stat : public PlayerStatPanel {
  public:
    // The task is already complete and no field is touched, so the wins a test has written stay as
    // they are.
    engine::Task<bool> GetData(backend::User) override { return engine::FromResult(true); }
};

struct ScriptedServer {
    struct Call {
        std::string id;
        json payload;
        engine::TaskCompletionSource<json> reply;
    };
    std::deque<Call> calls;

    engine::Task<json> Rpc(std::string id, std::string payload) {
        // Parsing runs with exceptions off: a payload that is not JSON is recorded as a discarded
        // value instead of throwing into the caller.
        calls.push_back({std::move(id), json::parse(payload, nullptr, false), {}});
        return calls.back().reply.GetTask();
    }
    // The call leaves the queue before its result is set, so code that resumes on the reply and
    // sends another request finds only the calls still waiting. The queue must not be empty.
    void Reply(json reply) {
        auto call = std::move(calls.front());
        calls.pop_front();
        call.reply.SetResult(std::move(reply));
    }
    // Settles the oldest call with an exception, which drives the caller down its failure path
    // rather than its error-reply path.
    void Fail() {
        auto call = std::move(calls.front());
        calls.pop_front();
        call.reply.SetException(std::make_exception_ptr(std::runtime_error("reply is not JSON")));
    }
};

struct RecordingLoadout final : ItemLoadout {
    // One entry per call, a verb and then the card's name or the count, so a single comparison
    // checks both what was called and in which order.
    std::vector<std::string> log;
    std::string suitPicture;
    void SetTextureDice(Item& card) override { log.push_back("dice " + card.diceName); }
    void DefaultDice() override { log.push_back("default dice"); }
    void SumTextDice(int count) override { log.push_back("dice sum " + std::to_string(count)); }
    void SetTexturePet(PetItem& card) override { log.push_back("pet " + card.petName); }
    void DefaultPet() override { log.push_back("default pet"); }
    void SumTextPet(int count) override { log.push_back("pet sum " + std::to_string(count)); }
    void SetSuit(SuitItem& card) override { log.push_back("suit " + card.itemName); }
    void DefaultSuit() override { log.push_back("default suit"); }
    void SumTextSuit(int count) override { log.push_back("suit sum " + std::to_string(count)); }
    std::string SuitPicture() const override { return suitPicture; }
};

inline Obj Child(engine::GameObject* parent, const char* name, bool active = false) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    // Objects start inactive unless asked otherwise, so a later On() shows that the code under
    // test switched them on.
    go->SetActive(active);
    return go;
}

// The card parts every kind has, as inactive children and labels of the card's root.
template <class Card>
void AddParts(engine::GameObject& root, Card& card) {
    for (Obj* o :
         {&card.buyButton, &card.tableButton, &card.useButton, &card.equipButton, &card.videoButton,
          &card.vpiButton, &card.infinity, &card.myInfinity, &card.mySum, &card.SumOrder})
        *o = Child(&root, "part");
    for (auto* l : {&card.priceText, &card.tableText, &card.sumText, &card.mySumText})
        *l = engine::GameObject::Create("label", root.transform())->AddComponent<engine::RtlText>();
}

// The menu hub with its overlay, error panel and statistics, and the item ports on a scripted
// server; the ports are cleared again at the end.
struct ShopWorld {
    ScriptedServer server;
    RecordingLoadout loadout;
    MenuManager* menu = nullptr;
    Stat* stat = nullptr;
    std::vector<int> ads;
    std::vector<std::string> avatars, skinsOff;

    ShopWorld() {
        auto* go = engine::GameObject::Create("menu");
        menu = go->AddComponent<MenuManager>();
        stat = go->AddComponent<Stat>();
        menu->myGetPlayerStat = stat;
        menu->loadingInMenu = Child(go, "loading");
        menu->error = Child(go, "error");
        menu->suitShop = Child(go, "suitShop");
        // The back button is the one child that starts active.
        menu->suitBackButton = Child(go, "suitBackButton", true);
        menu->randomText = Child(go, "randomText");
        // The lambda reads the member at each call, so a test may swap the menu pointer later.
        GamePorts::Current().menu = [this]() -> MenuPresenter* { return menu; };
        auto& ports = ItemPorts::Current();
        ports.rpc = [this](std::string id, std::string payload) {
            return server.Rpc(std::move(id), std::move(payload));
        };
        ports.showAd = [this](int slot) { ads.push_back(slot); };
        ports.loadout = [this]() -> ItemLoadout* { return &loadout; };
        ports.updateAvatar = [this](const std::string& suit) { avatars.push_back(suit); };
        ports.skinOnEquipCue = [this](const std::string& skin) { skinsOff.push_back(skin); };
    }
    ~ShopWorld() {
        while (!server.calls.empty()) server.Fail();  // no request outlives the test
        ItemPorts::Current() = {};
        GamePorts::Current().menu = nullptr;
    }
    // The port lambdas hold this object's address; a copy would leave them pointing at the first
    // world.
    ShopWorld(const ShopWorld&) = delete;
    ShopWorld& operator=(const ShopWorld&) = delete;
};

}  // namespace forest::shoptest
