/*
 * Keeps the in-match ranking table: it requests a record, fills one row per entry and orders the
 * rows on screen. GetRank sends the request and ReceivedRank handles the answer. Kick and exit
 * marks stay on a row until ResetRank clears it, and they push it below the unmarked rows at the
 * next sort.
 */
#include "board/RankInGameManager.h"

#include <algorithm>

#include "board/BoardState.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace forest {

void RankInGameObj::SetRank(const std::string& user, const std::string& name, const RankUser& c) {
    userName = user;
    playerName = name;
    // The counts are held twice: these integers feed Before, and the strings are for display.
    trueAnswerSum = c.TrueAnswer;
    falseAnswerSum = c.FalseAnswer;
    doubleDiceSum = c.DoubleDice;
    kickPlayerSum = c.PlayerKick;
    trueAnswer = std::to_string(c.TrueAnswer);
    falseAnswer = std::to_string(c.FalseAnswer);
    doubleDice = std::to_string(c.DoubleDice);
    kickPlayer = std::to_string(c.PlayerKick);
}

void RankInGameObj::SetKick() {
    kickBool = true;
    if (kick) kick->SetActive(true);
}

void RankInGameObj::SetExit() {
    exitBool = true;
    if (exit) exit->SetActive(true);
}

void RankInGameObj::Clear() {
    gameObject()->SetActive(false);
    if (kick) kick->SetActive(false);
    if (exit) exit->SetActive(false);
    kickBool = exitBool = false;
    trueAnswer = falseAnswer = doubleDice = kickPlayer = "0";
    trueAnswerSum = falseAnswerSum = doubleDiceSum = kickPlayerSum = 0;
}

// Unmarked rows come first, then more right answers, more kicks, fewer wrong answers and fewer
// doubles. With 5 right answers each, 2 kicks rank above 1. Full ties return false both ways, as
// sorting requires.
bool RankInGameObj::Before(const RankInGameObj& a, const RankInGameObj& b) {
    const bool am = a.kickBool || a.exitBool;
    const bool bm = b.kickBool || b.exitBool;
    if (am != bm) return !am;
    if (a.trueAnswerSum != b.trueAnswerSum) return a.trueAnswerSum > b.trueAnswerSum;
    if (a.kickPlayerSum != b.kickPlayerSum) return a.kickPlayerSum > b.kickPlayerSum;
    if (a.falseAnswerSum != b.falseAnswerSum) return a.falseAnswerSum < b.falseAnswerSum;
    return a.doubleDiceSum < b.doubleDiceSum;
}

void RankInGameManager::GetRank() {
    const double now = engine::Time::time();
    // asked_ lets the first request through whatever the clock says. After one at 10 seconds, a
    // call at 15 is dropped and one at 15.1 goes out.
    if (asked_ && now - time <= 5) return;
    if (BoardOutbox* out = match_ ? match_->outbox() : nullptr) out->RequestRank();
    asked_ = true;
    time = now;
}

void RankInGameManager::ReceivedRank(const RankRecord& record) {
    if (rankPanel) rankPanel->SetActive(true);
    // Entry n goes to row n, and the shorter list sets the limit; an entry without a user leaves
    // its row unchanged.
    for (size_t n = 0; n < record.size() && n < players.size(); ++n) {
        const RankUser& u = record[n];
        RankInGameObj* row = players[n].TryGet();
        if (!u.User || !row) continue;
        row->gameObject()->SetActive(true);
        // The name the user's seat panel shows; a user seated nowhere keeps the record's name.
        std::string name = *u.User;
        const int seat = match_ ? match_->SeatOf(*u.User) : -1;
        if (seat >= 0 && static_cast<size_t>(seat) < seatPanels.size() &&
            seatPanels[static_cast<size_t>(seat)]) {
            name = seatPanels[static_cast<size_t>(seat)]->shownName;
        }
        row->SetRank(*u.User, name, u);
        if (u.ExitPlayer == 1) row->SetExit();
    }
    // Rows and panels are paired by index, so both lists must follow the same player order. A
    // panel with no turn passes left marks its row as kicked.
    for (size_t i = 0; i < players.size() && i < playersProfile.size(); ++i) {
        if (players[i] && playersProfile[i] && playersProfile[i]->turnPass == 0) {
            players[i]->SetKick();
        }
    }
    // Sorting a copy keeps players in its fixed order, which the index pairing above relies on.
    // Empty refs are left out because the comparison dereferences both sides.
    players2.clear();
    for (auto& r : players) {
        if (r) players2.push_back(r);
    }
    std::stable_sort(players2.begin(), players2.end(),
                     [](const auto& a, const auto& b) { return RankInGameObj::Before(*a, *b); });
    // Each call moves a row to the end, so going from best to worst leaves the siblings in rank
    // order.
    for (auto& r : players2) r->transform()->SetAsLastSibling();
}

// Marks the row at once but does not sort; its position changes when the next record arrives.
void RankInGameManager::KickPlayer(const std::string& user) {
    for (auto& r : players) {
        if (r && r->userName == user) r->SetKick();
    }
}

void RankInGameManager::ExitPlayer(const std::string& user) {
    for (auto& r : players) {
        if (r && r->userName == user) r->SetExit();
    }
}

void RankInGameManager::ResetRank() {
    for (auto& r : players) {
        if (r) r->Clear();
    }
}

}  // namespace forest
