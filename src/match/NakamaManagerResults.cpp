// End-of-match results: the result panels, the prize kept for the wallet, the local win
// counters, the win and loss events, and the rating prompt on the way back to the menu.
#include "board/CardManager.h"
#include "board/ClientMove.h"
#include "board/Key.h"
#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "board/RankInGameManager.h"
#include "board/move.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "match/MatchMessageWining.h"
#include "match/MatchSettings.h"
#include "match/NakamaManager.h"

namespace forest {

namespace {

// Persian for "first person" and "second person", shown as the placing on the pawn and on the
// player panel.
constexpr const char* kFirstLabel = "نفر اول";
constexpr const char* kSecondLabel = "نفر دوم";

}  // namespace

// The flag is set even when the panel is missing, because OnResult and RatingPrompt go by
// winnerMan and not by what is on screen. Storing the reward is left to the callers.
void NakamaManager::ShowWin(EndGameHandler* panel, int reward, bool doubleButton) {
    if (panel) panel->Rewarded(reward, doubleButton);
    winnerMan = true;
}

// Every loss that goes through here is reported with a progression value of 0, whatever reward the
// panel shows.
void NakamaManager::ShowLoss(int reward) {
    if (auto* panel = loser.TryGet()) panel->Rewarded(reward, false);
    loserMan = true;
    ports_->Progression("fail", _table, 0);
    lossAddtrace();
}

void NakamaManager::OnResult(const std::string& body) {
    // A client that already has its result gets only the exit control. Without this return the
    // reward, the win counter and the events would be issued a second time.
    if (loserMan || winnerMan) {
        if (auto* control = exit.TryGet()) control->SetActive(true);
        return;
    }
    const auto record = MatchMessageWining::Parse(body);
    const std::array<std::pair<const std::optional<std::string>*, EndGameHandler*>, 3> places{{
        {&record.WinerId1, wining1.TryGet()},
        {&record.WinerId2, wining2.TryGet()},
        {&record.WinerId3, wining3.TryGet()},
    }};
    // The place in the array decides the panel and whether the win is counted. An own name in
    // WinerId2 opens wining2 and sends the win event, but skips SetWin, which is for place 0
    // alone.
    for (std::size_t place = 0; place < places.size(); ++place) {
        if (!IsOwn(*places[place].first)) continue;
        ShowWin(places[place].second, record.Reward, false);
        engine::Prefs::SetInt("coinReward", record.Reward);
        if (auto* controller = moveController.TryGet()) controller->myUnderTurn = true;
        ports_->Progression("complete", _table, record.Reward);
        if (place == 0) SetWin();
        winAddtrace();
    }
    // Checked separately from the winners, so a client named in none of the six fields gets no
    // panel and keeps both flags unchanged.
    if (IsOwn(record.LoserId1) || IsOwn(record.LoserId2) || IsOwn(record.LoserId3))
        ShowLoss(record.Reward);
}

// Announces places by name: the own player gets a panel and rewards, while another placed player
// only has the pawn sent to the start and labelled. A record may name one place or both.
void NakamaManager::OnPlaces(const std::string& body) {
    const auto record = MatchMessageWining::Parse(body);
    const std::array<std::tuple<const std::optional<std::string>*, EndGameHandler*, const char*>, 2>
        placed{{
            {&record.WinerId1, wining1.TryGet(), kFirstLabel},
            {&record.WinerId2, wining2.TryGet(), kSecondLabel},
        }};
    for (std::size_t place = 0; place < placed.size(); ++place) {
        const auto& [name, panel, label] = placed[place];
        if (!*name) continue;
        if (IsOwn(*name)) {
            auto& controller = Move();
            ShowWin(panel, record.Reward, true);
            if (auto* face = controller.playerFace.TryGet()) SetCharacterText(*face, label);
            if (auto* info = controller.profileManager.TryGet()) SetTextInfo(*info, label);
            engine::Prefs::SetInt("coinReward", record.Reward);
            OwnGoToStart(controller);
            ports_->Progression("complete", _table, record.Reward);
            if (place == 0) SetWin();
            winAddtrace();
        } else {
            // PawnOf is reached only with a name that is present and is not the own one; the check
            // for a missing name above is what makes the double dereference valid.
            auto& pawn = PawnOf(**name);
            ports_->GoToStart(engine::Ref<engine::GameObject>(&pawn));
            if (auto* face = pawn.GetComponent<PlayerFace>()) SetCharacterText(*face, label);
            if (auto* client = pawn.GetComponent<ClientMove>())
                if (auto* info = client->profile.TryGet()) SetTextInfo(*info, label);
        }
    }
    // Third place gets a panel, the stored reward and the events, but no label and no walk to the
    // start. The return matters: the test below looks only at the first two places and would
    // otherwise book this player as a loser too.
    if (IsOwn(record.WinerId3)) {
        ShowWin(wining3.TryGet(), record.Reward, false);
        engine::Prefs::SetInt("coinReward", record.Reward);
        ports_->Progression("complete", _table, record.Reward);
        winAddtrace();
        return;
    }
    // Whoever is not placed has lost, whether or not a third place is named.
    if (!IsOwn(record.WinerId1) && !IsOwn(record.WinerId2)) ShowLoss(record.Reward);
}

// An event win shows its panel with 0 and touches neither coinReward nor the win counters nor the
// win events. An event loss still runs through ShowLoss and so sends the usual "fail" progression
// and loss event.
void NakamaManager::OnEventResult(const std::string& body) {
    const auto record = MatchMessageWining::Parse(body);
    if (IsOwn(record.WinerId1)) {
        ShowWin(winingEvent.TryGet(), 0, false);
        if (auto* controller = moveController.TryGet()) controller->myUnderTurn = true;
    }
    if (IsOwn(record.LoserId1) || IsOwn(record.LoserId2) || IsOwn(record.LoserId3)) ShowLoss(0);
}

// The counter is chosen by the number of seats at the table, not by the reward. A size other than
// 2, 4 or 6 counts nothing.
void NakamaManager::SetWin() {
    switch (MatchSettings::TableSize(_table)) {
        case 2:
            ports_->AddWin("Win2");
            break;
        case 4:
            ports_->AddWin("Win4");
            break;
        case 6:
            ports_->AddWin("Win6");
            break;
        default:
            break;
    }
}

// Sent for every placed winner, unlike SetWin, so a second place at a table of four reports kWin4
// without raising "Win4".
void NakamaManager::winAddtrace() {
    switch (MatchSettings::TableSize(_table)) {
        case 2:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kWin2), "");
            break;
        case 4:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kWin4), "");
            break;
        case 6:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kWin6), "");
            break;
        default:
            break;
    }
}

void NakamaManager::lossAddtrace() {
    switch (MatchSettings::TableSize(_table)) {
        case 2:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kLoss2), "");
            break;
        case 4:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kLoss4), "");
            break;
        case 6:
            ports_->Attribution(MatchSettings::Id(MatchSettings::kLoss6), "");
            break;
        default:
            break;
    }
}

// Asks only winners, and only when the draw gives 0. The draw comes before the RateBool and
// "Rated" checks, so it takes a number from the generator for each winner even when no prompt can
// follow.
void NakamaManager::RatingPrompt() {
    if (!winnerMan) return;
    if (engine::Random::Range(0, 2) != 0) return;
    if (!RateBool) return;
    const int rated = engine::Prefs::GetInt("Rated", 0);
    // "Rated" counts the prompts shown: at 0, 1 and 2 the prompt still appears, and the third one
    // stores 3, which ends them.
    if (rated > 2) return;
    ports_->Rate();
    engine::Prefs::SetInt("Rated", rated + 1);
}

}  // namespace forest
