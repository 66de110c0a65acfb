/*
 * Shows the seven-day gift page from the server's record and claims a day's gift. GetDataDailyGift
 * fetches the record and SetDataDailyGift turns it into claimed marks and at most one open button.
 * Claiming asks the server first; after a reply without an error, Mirror applies the same day's
 * gift to the local wallet and shop cards. showDaily is raised when the page opens with a gift to
 * take and lowered once a claim succeeds.
 */
#include "items/DailyGiftManager.h"

#include <exception>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "items/ItemPorts.h"
#include "items/PetManager.h"
#include "items/ShopFamily.h"
#include "items/ShopRequests.h"
#include "items/SuitManager.h"
#include "platform/Analytics.h"
#include "platform/AttributionEvents.h"

namespace forest {

namespace {

using json = nlohmann::json;

using family::Failed;
using family::Overlay;
using family::Show;
using family::ShowError;

// A missing key, a value that is not a number or a parent that is not an object all read as 0, so
// an empty record looks like day 0 below.
double Number(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

// The fixed gifts: coins, or ten more games of named suits or pets.
struct DayGift {
    int coins = 0;
    std::vector<const char*> suits, pets;
};

// Days count from 1 here; any day outside 1 to 7 yields an empty gift, for which Mirror does
// nothing.
DayGift GiftOf(int day) {
    switch (day) {
        case 1:
            return {200, {}, {}};
        case 2:
            return {0, {"BoyKing", "GirlShirt"}, {}};
        case 3:
            return {0, {}, {"Pet2"}};
        case 4:
            return {500, {}, {}};
        case 5:
            return {1000, {}, {}};
        case 6:
            return {0, {}, {"petBall1"}};
        case 7:
            return {5000, {}, {}};
        default:
            return {};
    }
}

constexpr int kItemGames = 10;

}  // namespace

// This text is the analytics event, the attribution event and the wallet's label for the gift, so
// changing it renames all three.
std::string DailyGiftManager::DayName(int day) {
    return "day " + std::to_string(day) + " reward";
}

engine::Task<void> DailyGiftManager::GetDataDailyGift() {
    // The flag is set only once a reply has arrived, so a failed call can be repeated, while later
    // calls after a success return at once.
    if (_dailyGenerate) co_return;
    engine::Ref<DailyGiftManager> self(this);
    try {
        auto reply = co_await ItemPorts::Current().Call("get7DailyGift", "");
        auto* manager = self.TryGet();
        if (!manager) co_return;
        manager->_dailyGenerate = true;
        manager->SetDataDailyGift(reply);
    } catch (const std::exception& e) {
        Failed("get7DailyGift", e);
    }
}

void DailyGiftManager::SetDataDailyGift(const json& reply) {
    for (auto& ref : dailyObject)
        if (auto* day = ref.TryGet()) {
            Show(day->button, false);
            Show(day->recived, false);
        }
    // A named object because value is a reference: it binds to this or to the member inside reply,
    // and both outlive its use.
    const json empty = json::object();
    const json& value = reply.is_object() && reply.contains("value") ? reply["value"] : empty;
    const double time = Number(value, "time");
    // The current time comes from the reply's top level, beside "value", so the device's clock
    // plays no part in the wait.
    const double nowTime = Number(reply, "nowTime");
    const int day = static_cast<int>(Number(value, "day"));
    auto at = [this](int index) -> DailyGiftObj* {
        return index >= 0 && static_cast<std::size_t>(index) < dailyObject.size()
                   ? dailyObject[static_cast<std::size_t>(index)].TryGet()
                   : nullptr;
    };
    if (day == 0) {
        if (auto* first = at(0)) Show(first->button, true);
        // Before the tutorial is done the first button is made ready, but the page is not opened.
        if (!TutorialAtLeast(kTutorialDone)) return;
        Show(dailyPage, true);
        showDaily = true;
        return;
    }
    // From 7 on no gift is left, so no marks or buttons are shown and the page is not opened.
    if (day > 6) return;
    if (day < 0) {
        engine::log().warn("get7DailyGift: day {} is before the first", day);
        return;
    }
    // day is the number of gifts already claimed. With day 3, entries 0, 1 and 2 get the claimed
    // mark and entry 3 is next.
    for (int i = 0; i < day; ++i)
        if (auto* claimed = at(i)) Show(claimed->recived, true);
    // Strictly more than kDayMs must have passed since time; at exactly that distance the next
    // button stays hidden.
    if (nowTime > time + kDayMs) {
        Show(dailyPage, true);
        if (auto* next = at(day)) Show(next->button, true);
        showDaily = true;
    }
}

void DailyGiftObj::Claim(int day) {
    engine::Forget(RunClaim(day));
}

engine::Task<void> DailyGiftObj::RunClaim(int day) {
    engine::Ref<DailyGiftObj> self(this);
    Overlay(true);
    try {
        auto reply = co_await ItemPorts::Current().Call("get7DailyReward", "");
        // A refusal arrives as a normal reply, not an exception, so it is handled here, before any
        // gift is applied locally.
        if (reply.is_object() && reply.contains("Error")) {
            engine::log().warn("get7DailyReward refused: {}", reply.dump());
            Overlay(false);
            ShowError();
            co_return;
        }
        auto* obj = self.TryGet();
        if (!obj) co_return;
        // day is not part of the request; it selects the local gift, the final-day branch and the
        // event name.
        obj->Mirror(day);
        Show(obj->button, false);
        Show(obj->recived, true);
        auto* manager = DailyGiftManager::Instance();
        if (manager) manager->showDaily = false;
        // Days 1 to 6 show the rewarded object; day 7 instead stores a lasting mark that the whole
        // series has been taken.
        if (day < 7) {
            if (manager) Show(manager->dailyRewarded, true);
        } else {
            engine::Prefs::SetInt("allDaillyGet", 1);
        }
        Overlay(false);
        const std::string name = DailyGiftManager::DayName(day);
        platform::Analytics::NewDesignEvent(name);
        platform::AttributionEvents::Report(name, 0);
    } catch (const std::exception& e) {
        Failed("get7DailyReward", e);
    }
}

void DailyGiftObj::Mirror(int day) {
    const DayGift gift = GiftOf(day);
    if (gift.coins > 0)
        if (auto* wallet = CurancyManager::Instance()) {
            const auto* mark = recived.TryGet();
            // The coins are given the claimed mark's position, or the origin when that mark is
            // gone.
            wallet->AddCurancy(gift.coins, "reward", DailyGiftManager::DayName(day),
                               mark ? mark->transform()->position() : engine::Vector3{0, 0, 0});
        }
    for (const char* name : gift.suits) {
        auto* suits = SuitManager::Instance();
        // A missing shop and a missing card end the same way: a warning for that name, and the
        // loop moves on to the next.
        if (auto* card = suits ? family::Find(suits->suits, name) : nullptr)
            card->SetPetInventory(kItemGames);
        else
            engine::log().warn("{}: no suit card {}", DailyGiftManager::DayName(day), name);
    }
    for (const char* name : gift.pets) {
        auto* pets = PetManager::Instance();
        if (auto* card = pets ? family::Find(pets->pets, name) : nullptr)
            card->SetPetInventory(kItemGames);
        else
            engine::log().warn("{}: no pet card {}", DailyGiftManager::DayName(day), name);
    }
}

}  // namespace forest
