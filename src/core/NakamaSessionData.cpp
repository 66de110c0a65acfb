// The post-login load sequence and the server data fetchers of the session manager.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "core/LoadServices.h"
#include "core/NakamaSessionManager.h"
#include "core/NotificationManager.h"
#include "core/StreamNakama.h"
#include "core/TutorialProgress.h"
#include "core/configGame.h"
#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/Analytics.h"

namespace forest {

namespace {

using nlohmann::json;

// Throws instead of returning null, so inside a Fetch body a scene without LoadServices counts as
// a failed fetch, and directly in RunGetUserData it stops the load.
LoadServices& Services() {
    auto* services = LoadServices::Current();
    if (!services) throw std::runtime_error("no owners of the loaded data in the scene");
    return *services;
}

// A member of an object reply; null when missing.
json Member(const json& reply, const char* name) {
    if (!reply.is_object()) return nullptr;
    auto it = reply.find(name);
    // The default json() is null, so a caller cannot tell a missing member from one that is
    // present and null. Text() below does keep the two apart.
    return it == reply.end() ? json() : *it;
}

// A member read as a number: missing reads 0; a numeric text counts; anything else fails.
double Number(const json& reply, const char* name) {
    json value = Member(reply, name);
    if (value.is_null()) return 0;
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        // The whole text must be used up by strtod: "12.5" gives 12.5, while "12x" stops at the x
        // and falls through to the throw, as does an empty text.
        if (!text.empty() && end == text.c_str() + text.size()) return parsed;
    }
    throw std::runtime_error(std::string(name) + " is not a number: " + value.dump());
}

// A member compared as text: a string as it is, null as "null", missing as "".
std::string Text(const json& reply, const char* name) {
    if (!reply.is_object() || !reply.contains(name)) return "";
    const json& value = reply.at(name);
    // dump() turns a JSON null into the text "null" and a number 3 into "3". GetRandomize relies
    // on this when it compares the status with "null".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Member() reads null from anything that is not an object, so without this check a reply of the
// wrong shape would pass for settings with all members missing and a nowTime of 0.
json AsObject(json reply, const char* rpc) {
    if (!reply.is_object()) throw std::runtime_error(std::string(rpc) + ": reply is not an object");
    return reply;
}

}  // namespace

void NakamaSessionManager::Status(const char* english, const char* persian) {
    auto* boot = configGame::Instance();
    // The text belongs to the boot screen; when that is gone, for example on a later fetch, the
    // call does nothing.
    if (!boot || !boot->LoadInfo) return;
    boot->LoadInfo->SetText(engine::Localization::IsPersian() ? persian : english);
}

// Runs one server call and returns its payload parsed. Each failure leaves as an exception whose
// text starts with the rpc id, so the log shows which call broke. The strings are taken by value
// because the coroutine outlives the caller's temporaries, such as the dump() in ListAll.
engine::Task<json> NakamaSessionManager::RpcJson(std::string id, std::string payload) {
    if (!Session) throw std::runtime_error(id + ": no session");
    backend::Rpc rpc;
    try {
        rpc = co_await Client().RpcAsync(*Session, id, payload);
    } catch (const std::exception& e) {
        // The error is rethrown as a plain runtime_error, so code that awaits RpcJson can no
        // longer branch on a status code.
        throw std::runtime_error(id + ": " + e.what());
    }
    // With the last argument false the parser does not throw; bad or empty text gives a discarded
    // value, which the next line turns into an error naming the call.
    auto parsed = json::parse(rpc.payload, nullptr, false);
    if (parsed.is_discarded()) throw std::runtime_error(id + ": reply is not JSON");
    co_return parsed;
}

engine::Task<json> NakamaSessionManager::ListAll(std::string collection) {
    return RpcJson("list_all", json{{"collection", collection}}.dump());
}

// Shared frame of the fetches: status text, skip if already done, login if the session lapsed,
// then the body. Exceptions from the login or the body end here, so a failed fetch does not stop
// the load sequence. body is a by-value std::function on purpose: the callers return at once, and
// the copy in this coroutine's frame keeps the lambda and its captured this alive until the body
// has finished.
engine::Task<void> NakamaSessionManager::Fetch(const char* english, const char* persian, bool* flag,
                                               FetchFailure failure, const char* name,
                                               std::function<engine::Task<void>()> body) {
    // The status text is set before the flag is tested, so a repeated load still walks through the
    // messages. Re-fetchers pass null and leave the screen's text alone.
    if (english) Status(english, persian);
    if (flag && *flag) co_return;
    try {
        // The result of the login is not looked at here. If it leaves no session, RpcJson throws
        // in the body and the handler below deals with it.
        if (!IsConnected()) co_await AuthenticateAsyncAgain();
        co_await body();
        // Set after the body has gone through, so a failed fetch is tried again on the next call.
        if (flag) *flag = true;
    } catch (const std::exception& e) {
        engine::log().warn("{} failed: {}", name, e.what());
        auto* menu = GamePorts::Menu();
        switch (failure) {
            case FetchFailure::HideLoading:
                if (menu) menu->HideLoading();
                break;
            case FetchFailure::ErrorNakama:
                if (menu) {
                    menu->HideLoading();
                    menu->ShowErrorNakama();
                }
                break;
            // The warning above has already been written, so Log and Nothing act alike: no panel,
            // and the loading overlay stays as it is.
            case FetchFailure::Log:
            case FetchFailure::Nothing:
                break;
        }
    }
}

// ---- the sequence ------------------------------------------------------------------------------

engine::Task<void> NakamaSessionManager::GetUserData() {
    try {
        // Errors that reach this point come from steps outside Fetch, such as the status update,
        // the wallet or the Services() calls that are awaited directly.
        co_await RunGetUserData();
    } catch (const std::exception& e) {
        engine::log().error("The load after login stopped: {}", e.what());
        if (auto* menu = GamePorts::Menu()) {
            menu->HideLoading();
            menu->ShowErrorNakama();
        }
        // Passed on after the panel is shown, so RunConnect does not go on to raise
        // OnConnectionSuccess.
        throw;
    }
}

// The numbered steps run in order, because later ones use what earlier ones stored. Steps built on
// Fetch swallow their own failures and the sequence goes on; the other awaited steps, except
// Tutorial, can end it with an exception.
engine::Task<void> NakamaSessionManager::RunGetUserData() {
    // RunConnect gets here only after the socket was connected, which this update needs. If it
    // fails, none of the steps below run.
    co_await SocketNakama()->UpdateStatusAsync(std::string("Online"));  // 1
    StartCoroutine(CheckConfigAB());                                    // 2
    // A player whose stored progress is at HintsDone or beyond skips the server's tutorial check
    // and is cleared for the menu right away.
    if (!TutorialAtLeast(TutorialProgress::HintsDone)) {                // 3
        co_await Tutorial();
    } else {
        loadMenu = true;
    }
    Services().GetAdsConfig();                                                    // 4
    if (auto* router = NotificationManager::Instance()) router->StartReceived();  // 5
    // Config comes before GetVip because it reads nowTime, which GetVip hands on together with the
    // vip data.
    co_await Config();                                                            // 6
    co_await GetWallet();                                                         // 7
    // Runs alongside the sequence; no later step waits for it.
    engine::Forget(Services().GiftGetDataDailyGift());                            // 8
    co_await GetMission();                                                        // 9
    // Not awaited: GetChatPack hands its own task to Forget, so the sequence moves on while the
    // packs arrive.
    GetChatPack();                                                                // 10
    if (engine::Prefs::GetInt("allDaillyGet", 0) == 0) {                          // 11
        co_await Services().DailyGiftGetDataDailyGift();
    }
    co_await Services().SetDice();         // 12
    co_await Services().SetPet();          // 13
    co_await Services().SetSuit();         // 14
    if (auto* menu = GamePorts::Menu()) {  // 15
        // Thrown only when there is a menu to fill; without one the whole step is skipped.
        if (!Account) throw std::runtime_error("no account read at login");
        co_await menu->RefreshPlayerStat(Account->user);
    }
    co_await GetVip();              // 16
    co_await GetDic();              // 17
    co_await GetPet();              // 18
    co_await GetSuit();             // 19
    co_await Services().SetSkin();  // 20
    co_await GetSkin();             // 21
    // The menu opens after the inventories above were fetched or their failures logged. loadMenu
    // is false when Tutorial sent the player to the tutorial instead, or when its check failed.
    if (loadMenu) {                 // 22
        if (auto* boot = configGame::Instance()) boot->LoadMenu();
    }
    if (auto* stream = StreamNakama::Instance()) stream->Count();  // 23
    co_await GetEvent();                                           // 24
    Services().FriendsGet();                                       // 25
    GetPromotion();                                                // 26
    // Neither the menu nor the tutorial to go to: the boot screen would wait for ever. Failing
    // shows the reconnect panel, and its retry asks for the tutorial state again.
    if (!loadMenu && !tutorialHandOver_) {
        throw std::runtime_error("the tutorial check gave no way on");
    }
}

// Asks the server how far the tutorial is and compares that with the stored progress. It ends with
// loadMenu set, or with tutorialHandOver_ set and the tutorial loading. A failed check may set
// neither, and the test at the end of RunGetUserData then catches it.
engine::Task<void> NakamaSessionManager::Tutorial() {
    if (tutorialRecived) co_return;
    try {
        if (!IsConnected()) co_await AuthenticateAsyncAgain();
        json reply = co_await RpcJson("TutorialCheck");
        // A reply without a status gives "", which matches no case and so leads to the menu.
        const std::string status = Text(reply, "status");
        auto stored = [] { return TutorialValue(); };
        if (status == "step1") {
            // The server may lag behind the device: with "step1" from the server but MatchDone
            // stored here, the player goes to the menu, while with NotStarted stored the tutorial
            // is loaded.
            if (stored() == static_cast<int>(TutorialProgress::MatchDone) ||
                stored() == static_cast<int>(TutorialProgress::ServerStep3)) {
                Services().StartMenu();
                loadMenu = true;
            } else {
                tutorialHandOver_ = true;
                if (auto* boot = configGame::Instance()) boot->LoadTutorial();
            }
        } else if (status == "step2" || status == "step3") {
            // Only an untouched value is filled in from the server. For example, "step2" with
            // NotStarted stores MatchDone; progress already stored is kept.
            if (stored() == static_cast<int>(TutorialProgress::NotStarted)) {
                SetTutorialProgress(status == "step2" ? TutorialProgress::MatchDone
                                                      : TutorialProgress::ServerStep3);
            }
            loadMenu = true;
            Services().StartMenu();
        } else if (status == "finished") {
            loadMenu = true;
            SetTutorialProgress(TutorialProgress::Finished);
        } else {
            // A status this client does not know leaves the player somewhere usable: the menu.
            engine::log().warn("TutorialCheck: unknown status \"{}\"; going to the menu", status);
            loadMenu = true;
        }
        // Set only once a reply was handled, so that a retry after a failure asks the server
        // again.
        tutorialRecived = true;
    } catch (const std::exception& e) {
        engine::log().error("TutorialCheck failed: {}", e.what());
        if (auto* menu = GamePorts::Menu()) {
            menu->HideLoading();
            menu->ShowError();
        }
    }
}

// Reads the A/B variants of the shop and the vip page shortly after the load has begun, in
// parallel with the sequence.
engine::Routine NakamaSessionManager::CheckConfigAB() {
    co_await engine::WaitForSeconds(0.05);
    // Nothing suspends between these copies and their use below. Packs that came in before the
    // variants were known are handed over again; packs that come later are delivered by Config or
    // GetVip, when the variants are already set.
    const bool config = _ConfigReceived;
    const bool vip = vipReceived;
    try {
        if (platform::Analytics::RemoteConfigValue("shop")) {
            ShopABVariant = platform::Analytics::ABVariant();
        }
        if (platform::Analytics::RemoteConfigValue("vip")) {
            VipABVariant = platform::Analytics::ABVariant();
        }
        if (config) Services().SetPackConfig(encodeResults2);
        if (vip) Services().SetVipPack(encodeResultsVipPack);
    } catch (const std::exception& e) {
        engine::log().error("CheckConfigAB: {}", e.what());
    }
}

// ---- flagged fetches ---------------------------------------------------------------------------

engine::Task<void> NakamaSessionManager::Config() {
    // Two requests must succeed for the settings to count as received: config2 and
    // getGoldResource. The pack tags that follow are an extra.
    return Fetch("Receiving game settings", "در حال دریافت تنظیمات بازی...", &_ConfigReceived,
                 FetchFailure::HideLoading, "Config", [this]() -> engine::Task<void> {
                     json config = AsObject(co_await RpcJson("config2"), "config2");
                     nowTime = Number(config, "nowTime");
                     auto& services = Services();
                     services.ChatSetConfig(Member(config, "chat"));
                     services.GiftSetConfig(Member(config, "spineRewardFree"),
                                            Member(config, "spineRewardSpecial"),
                                            Member(config, "DialyReward"));
                     services.SetTableConfig(Member(config, "CoinErned"),
                                             Member(config, "CoinFee"));
                     json gold = co_await RpcJson("getGoldResource");
                     // Kept for CheckConfigAB, which hands the same reply over again once it knows
                     // the shop variant.
                     encodeResults2 = gold;
                     // The services are looked up anew because the request above suspended this
                     // coroutine, and the object found before it may not be the current one any
                     // more.
                     Services().SetPackConfig(gold);
                     // Set ahead of Fetch's own assignment: if the tag request below fails, the
                     // settings still count as received and are not fetched a second time.
                     _ConfigReceived = true;
                     json tag = co_await ListAll("last_coin_pack");
                     Services().SetPackTag(tag);
                 });
}

// Fills the wallet from the account read at login and makes no request for it. It does not go
// through Fetch, so its exceptions stop the load.
engine::Task<void> NakamaSessionManager::GetWallet() {
    Status("Receiving wallet", "در حال دریافت کیف پول بازی ...");
    if (WalletRecived) co_return;
    if (!IsConnected()) co_await AuthenticateAsyncAgain();
    if (!Account) throw std::runtime_error("wallet: no account read at login");
    json wallet = json::parse(Account->wallet, nullptr, false);
    if (!wallet.is_object()) throw std::runtime_error("wallet: not a JSON object");
    // A missing currency counts as 0: {"gold": 500} gives 500 gold and 0 tickets. A value that is
    // not numeric throws before the wallet is touched.
    const double gold = Number(wallet, "gold");
    const double tickets = Number(wallet, "ticket");
    auto* manager = CurancyManager::Instance();
    if (!manager) throw std::runtime_error("wallet: no wallet in the scene");
    manager->SetCurancy(gold, tickets);
    WalletRecived = true;
}

engine::Task<void> NakamaSessionManager::GetMission() {
    // A failure is only logged; the player keeps loading without missions.
    return Fetch("Receiving daily mission", "در حال دریافت ماموریت روزانه ...", &missionRecived,
                 FetchFailure::Nothing, "GetMission", [this]() -> engine::Task<void> {
                     json reply = co_await RpcJson("getMission");
                     Services().GetMission(reply);
                 });
}

engine::Task<void> NakamaSessionManager::GetChatPack() {
    auto run = Fetch("Receiving chat packages", "در حال دریافت بسته های چت...", &_chatPackReceived,
                     FetchFailure::HideLoading, "GetChatPack", [this]() -> engine::Task<void> {
                         json reply = co_await ListAll("ChatPack");
                         Services().GeneratePack(reply);
                     });
    // Forget covers callers that drop the task, as the load sequence does; returning it as well
    // lets others wait.
    engine::Forget(run);
    return run;
}

engine::Task<void> NakamaSessionManager::GetVip() {
    return Fetch("Receiving information (it takes a while for the first time, be patient)",
                 "در حال دریافت اطلاعات(برای اولین بار کمی طول میکشد ، صبور باشید)", &vipReceived,
                 FetchFailure::HideLoading, "GetVip", [this]() -> engine::Task<void> {
                     json vip = co_await ListAll("Vip");
                     Services().SetVip(vip, nowTime);
                     json packs = co_await RpcJson("getVipResource");
                     // Kept for CheckConfigAB, like the coin packs. vipReceived is set by Fetch
                     // after both requests, so a failure of the second one repeats both next time.
                     encodeResultsVipPack = packs;
                     Services().SetVipPack(packs);
                 });
}

engine::Task<void> NakamaSessionManager::GetDic() {
    return Fetch("Receiving dice", "در حال دریافت تاس ها ...", &diceReceived,
                 FetchFailure::HideLoading, "GetDic", [this]() -> engine::Task<void> {
                     Services().DiceInv(co_await ListAll("DiceInv"));
                 });
}

engine::Task<void> NakamaSessionManager::GetPet() {
    return Fetch("Receiving special ability", "در حال دریافت قابلیت های ویژه...", &petReceived,
                 FetchFailure::HideLoading, "GetPet",
                 [this]() -> engine::Task<void> { Services().PetInv(co_await ListAll("PetInv")); });
}

engine::Task<void> NakamaSessionManager::GetSuit() {
    return Fetch("Getting suit", "در حال دریافت آدمک ها ...", &suitReceived,
                 FetchFailure::HideLoading, "GetSuit", [this]() -> engine::Task<void> {
                     Services().SutInv(co_await ListAll("SuitInv"));
                 });
}

engine::Task<void> NakamaSessionManager::GetSkin() {
    return Fetch("Getting Skins", "در حال دریافت اسکین ها ...", &skinReceived,
                 FetchFailure::HideLoading, "GetSkin", [this]() -> engine::Task<void> {
                     Services().SkinInv(co_await ListAll("SkinInv"));
                 });
}

engine::Task<void> NakamaSessionManager::GetEvent() {
    // Both event replies share one flag: if getEventVer2 fails, the next call asks for getEventNew
    // again too.
    return Fetch("Receiving Event", "در حال دریافت چالش ها ...", &eventRecived, FetchFailure::Log,
                 "GetEvent", [this]() -> engine::Task<void> {
                     Services().EventGetEvent(co_await RpcJson("getEventNew"));
                     Services().EventVer2GetEvent(co_await RpcJson("getEventVer2"));
                 });
}

engine::Task<void> NakamaSessionManager::GetPromotion() {
    auto run = Fetch("Receiving promotions", "در حال دریافت پروموشن ها...", &promotionRecived,
                     FetchFailure::Log, "GetPromotion", [this]() -> engine::Task<void> {
                         Services().GetPromotion(co_await RpcJson("getPromotion"));
                     });
    engine::Forget(run);
    return run;
}

// ---- re-fetchers -------------------------------------------------------------------------------

engine::Task<void> NakamaSessionManager::GetEventAfterGame() {
    // Null for texts and flag marks a re-fetch: each call asks the server again and leaves the
    // status line alone. The methods below that pass null for all three work the same way.
    return Fetch(nullptr, nullptr, nullptr, FetchFailure::Log, "GetEventAfterGame",
                 [this]() -> engine::Task<void> {
                     Services().EventGetEvent(co_await RpcJson("getEventNew"));
                 });
}

engine::Task<void> NakamaSessionManager::GetEventClimeVer2() {
    return Fetch(nullptr, nullptr, nullptr, FetchFailure::Log, "GetEventClimeVer2",
                 [this]() -> engine::Task<void> {
                     Services().EventVer2GetEvent(co_await RpcJson("getEventVer2"));
                 });
}

engine::Task<void> NakamaSessionManager::GetEventAfterGameVer2() {
    return Fetch(nullptr, nullptr, nullptr, FetchFailure::Log, "GetEventAfterGameVer2",
                 [this]() -> engine::Task<void> {
                     // Same request as GetEventClimeVer2, but the reply goes to the handler for
                     // the end of a game.
                     Services().EventVer2GetEventAfterGame(co_await RpcJson("getEventVer2"));
                 });
}

engine::Task<void> NakamaSessionManager::GetMissionAfterReward() {
    // ErrorNakama hides the loading overlay and shows the reconnect panel if the missions cannot
    // be read.
    return Fetch(
        nullptr, nullptr, nullptr, FetchFailure::ErrorNakama, "GetMissionAfterReward",
        [this]() -> engine::Task<void> { Services().GetMission(co_await RpcJson("getMission")); });
}

engine::Task<void> NakamaSessionManager::SetNewMission() {
    return Fetch(nullptr, nullptr, nullptr, FetchFailure::ErrorNakama, "SetNewMission",
                 [this]() -> engine::Task<void> {
                     // The reply goes to the handler that also takes getMission, so both calls
                     // must answer in the same shape.
                     Services().GetMission(co_await RpcJson("setNewMission"));
                 });
}

engine::Task<void> NakamaSessionManager::GetRandomize() {
    // No status text, but a flag: once a reply has been handled, whatever its status, the check is
    // not repeated.
    return Fetch(nullptr, nullptr, &randomize, FetchFailure::HideLoading, "GetRandomize",
                 [this]() -> engine::Task<void> {
                     json reply = co_await RpcJson("RandomizeCheck");
                     engine::log().info("RandomizeCheck: {}", reply.dump());
                     const std::string status = Text(reply, "status");
                     // "null" is what Text() makes of a status that is present but null; a reply
                     // with no status gives "" and shows nothing.
                     if (status == "null" || status == "ok") {
                         engine::log().info("RandomizeCheck status: {}", status);
                         Services().ShowSuitRandomize();
                     }
                 });
}

engine::Task<void> NakamaSessionManager::GetSuitConfig() {
    Status("Getting suit settings", "در حال دریافت تنظیمات ادمک ها ...");
    // The instantiated object is its own flag. After a failure it stays empty, so the next call
    // tries again. No login is needed, as this comes from the asset catalogue.
    if (_suitConfig) co_return;
    try {
        _suitConfig = co_await engine::AssetCatalogue::InstantiateAsync("SuitConfig");
    } catch (const std::exception& e) {
        engine::log().warn("GetSuitConfig failed: {}", e.what());
        if (auto* menu = GamePorts::Menu()) menu->HideLoading();
    }
}

}  // namespace forest
