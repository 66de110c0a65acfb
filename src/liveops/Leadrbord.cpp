/*
 * Runs each board through a chain of three detached steps: OwnRank fills the player's own row,
 * ListStep fetches the top records, and Fill builds the rows and then asks for their owners'
 * names. The steps share per-board flags reached through View: running_ blocks a second start
 * while the first two steps are under way, and the received flag tells whether the rows are
 * already up. Weekly and daily boards also take the server's time and a reset time, which
 * FixedUpdate counts down until it empties the board. The row and scroller classes here serve
 * those lists.
 */
#include "liveops/Leadrbord.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>

#include <nlohmann/json.hpp>

#include "backend/Client.h"
#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace forest {
namespace {

constexpr const char* kGuestName = "مهمان";
constexpr const char* kYouPersian = "شما";
constexpr const char* kYouEnglish = "you";

// A rank of zero or less counts as unranked and shows as a dash.
std::string RankText(const backend::LeaderboardRecord& r) {
    return r.rank > 0 ? std::to_string(r.rank) : std::string("-");
}

// Epoch milliseconds of a "YYYY-MM-DDTHH:MM:SS[.frac](Z|+hh:mm|-hh:mm)" text; none when it does
// not read as one.
std::optional<double> EpochMs(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, n = 0;
    // %n stores how many characters were read and is not part of sscanf's count, so six means all
    // the date and time fields were found. Parsing goes on from n.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6)
        return std::nullopt;
    // Second 60 is let through for leap seconds and simply rolls into the next minute below.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    std::size_t i = static_cast<std::size_t>(n);
    double fraction = 0;
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        // Each digit weighs a tenth of the one before: ".25" adds 0.2 and 0.05, which becomes 250
        // ms at the end.
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            fraction += (text[i] - '0') * scale;
    }
    int offsetMinutes = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        int oh = 0, om = 0;
        if (std::sscanf(text.c_str() + i + 1, "%2d:%2d", &oh, &om) != 2) return std::nullopt;
        offsetMinutes = (text[i] == '+' ? 1 : -1) * (oh * 60 + om);
    } else if (i >= text.size() || (text[i] != 'Z' && text[i] != 'z')) {
        // A text without a zone is refused, because its instant would be ambiguous.
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    // Catches days that pass the 1 to 31 check but are not in their month, such as 31 April.
    if (!date.ok()) return std::nullopt;
    // The offset is subtracted to get UTC: 03:30 at +03:30 gives 3 hours and 30 - 210 = -180
    // minutes, which is midnight. Negative minutes are fine here, as durations borrow from the
    // hours and the day.
    const auto at = sys_days{date} + hours{h} + minutes{mi - offsetMinutes} + seconds{s};
    return static_cast<double>(duration_cast<milliseconds>(at.time_since_epoch()).count()) +
           fraction * 1000.0;
}

// Takes the menu's loading cover down before showing the error. Does nothing while no menu is
// registered.
void HubFailure() {
    if (auto* menu = GamePorts::Menu()) {
        menu->HideLoading();
        menu->ShowError();
    }
}

// Skips a reference that is unset or whose object is gone, so a scene may leave out some of the
// pages.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* go = object.TryGet()) go->SetActive(active);
}

// Walks from the last child to the first, since detaching one shortens the list and would shift
// the indexes still to be visited.
void ClearChildren(engine::Transform* parent) {
    if (!parent) return;
    // Detached first: the destruction lands at the end of the frame.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        auto* child = parent->GetChild(i);
        child->SetParent(nullptr);
        engine::Object::Destroy(child->gameObject());
    }
}

}  // namespace

// Returns the slot itself by reference, so the panel registers by assigning to it and unregisters
// by assigning null. The slot does not own what it points to.
LeaderboardLinks*& LeaderboardLinks::Current() {
    static LeaderboardLinks* links = nullptr;
    return links;
}

// --- rows ----------------------------------------------------------------------------------

void leadrbordObj::SetUserLeaderBoard(const std::string& userId, const std::string& position,
                                      const std::string& record) {
    // The number style follows the language at the time of the call, and is set on both labels
    // before their new texts arrive. The parameters hide the fields of the same name, hence the
    // this-> below.
    const bool persian = engine::Localization::IsPersian();
    for (auto* label : {this->record.TryGet(), this->position.TryGet()}) {
        if (!label) continue;
        label->preserveNumbers = !persian;
        label->Refresh();
    }
    if (auto* name = playerName.TryGet()) name->SetText(userId);
    if (auto* score = this->record.TryGet()) score->SetText(record);
    if (auto* rank = this->position.TryGet()) rank->SetText(position);
}

// Called from Fill once the row's owner is known; replaces the guest name and then picks the
// colour from the metadata's "goldName" end time. When that entry is missing or unreadable, the
// name is still set and the colour is left as it was.
void leadrbordObj::GetAccountInfoRequest(const backend::User& userId) {
    auto* name = playerName.TryGet();
    if (!name) return;
    name->SetText(engine::RtlText::EscapeTags(userId.displayName));
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
    // so ends at the next check.
    const auto metadata = nlohmann::json::parse(userId.metadata, nullptr, false);
    if (!metadata.is_object()) return;
    const auto it = metadata.find("goldName");
    if (it == metadata.end()) return;
    double until = 0;
    if (it->is_number()) {
        until = it->get<double>();
    } else if (it->is_string()) {
        // The end time may also be stored as text; std::stod throws on text that is no number or
        // is out of range.
        try {
            until = std::stod(it->get<std::string>());
        } catch (const std::exception&) {
            return;
        }
    } else {
        return;
    }
    auto* session = NakamaSessionManager::Instance();
    // Without a session manager the clock counts as 0, so an end time above zero passes as still
    // running.
    const double now = session ? session->nowTime : 0;
    if (until > now) {
        auto* links = LeaderboardLinks::Current();
        if (auto gold = links ? links->GoldColor() : std::nullopt) name->SetColor(*gold);
    } else {
        name->SetColor(engine::Color::White());
    }
}

// --- scroller ------------------------------------------------------------------------------

void ScrollSanpLeadrbord::LastBtn(engine::GameObject* firstBtn, engine::GameObject* lastBtn) {
    // The scroller is armed only when both end rows exist. A list of one row passes the same
    // object twice.
    _firstRect = firstBtn;
    _lastRect = lastBtn;
    _isSet = firstBtn && lastBtn;
}

void ScrollSanpLeadrbord::Unset() {
    _isSet = false;
    _firstRect = nullptr;
    _lastRect = nullptr;
    outRange = false;
}

void ScrollSanpLeadrbord::LerpToTargetPosition(float pos) {
    auto* rect = ScrollPanel.TryGet();
    if (!rect) return;
    auto* panel = rect->transform();
    auto p = panel->position();
    const float step = static_cast<float>(engine::Time::fixedDeltaTime());
    // Covers a share of the remaining distance in each step, 10% at a 0.02 s step: from 10 towards
    // 10.5 it moves to 10.05. The cap at 1 keeps a long step from overshooting.
    p.y += (pos - p.y) * std::min(1.0f, 5.0f * step);
    panel->SetPosition(p);
}

void ScrollSanpLeadrbord::FixedUpdate() {
    if (!_isSet) return;
    auto* first = _firstRect.TryGet();
    auto* last = _lastRect.TryGet();
    auto* panel = ScrollPanel.TryGet();
    if (!first || !last) {  // removed under us: never steer by a dead row
        Unset();
        return;
    }
    if (!panel) return;
    const float firstY = first->transform()->position().y;
    const float lastY = last->transform()->position().y;
    // In range means the first row is at or above the snap height and the last row at or below it,
    // so the list spans that height.
    outRange = firstY < kSnapHeight || lastY > kSnapHeight;
    if (!outRange) return;
    // When both ends are out of range, as with a short list, the first row wins.
    const float rowY = firstY < kSnapHeight ? firstY : lastY;
    // Moves the panel by what the row lacks: with the panel at 10 and the first row at 1.5, the
    // target is 10 + (2 - 1.5) = 10.5.
    _distance = panel->transform()->position().y + (kSnapHeight - rowY);
    // During a drag the target is still worked out, but the panel is left to the finger; easing
    // starts once endDraging clears the flag.
    if (!isRunning) LerpToTargetPosition(_distance);
}

// --- screen --------------------------------------------------------------------------------

const char* leadrbord::BoardId(Board board) {
    switch (board) {
        case Board::All:
            return "allWin";
        case Board::True:
            return "truAnswer";
        case Board::Kick:
            return "kickPlayer";
        case Board::Weekly:
            return "allWinWeekly";
        case Board::Daily:
            return "allWinDaily";
    }
    return "";
}

// Gathers the fields of one board so the steps can be written once for all five. The pointers lead
// into this object, and the values must follow the field order of BoardView. Boards without a
// countdown get null for show, expire and endTime, so those may be followed only for Weekly and
// Daily.
leadrbord::BoardView leadrbord::View(Board board) {
    switch (board) {
        case Board::All:
            return {&_leadAllReceived, nullptr, nullptr, &parent, &myRankAll, &snapAll, nullptr};
        case Board::True:
            return {&_leadTrueReceived, nullptr,   nullptr, &parentTrue,
                    &myRankTrue,        &snapTrue, nullptr};
        case Board::Kick:
            return {&_leadKickReceived, nullptr,   nullptr, &ParentKick,
                    &myRankKick,        &snapKick, nullptr};
        case Board::Weekly:
            return {&_leadWeeklyReceived, &_leadWeeklyShow, &_timeWeeklyExpire, &parentWeekly,
                    &myRankWeekly,        &snapWeekly,      &weeklyEndTime};
        case Board::Daily:
            return {&_leadDailyReceived, &_leadDailyShow, &_timeDailyExpire, &parentDaily,
                    &myRankDaily,        &snapDaily,      &dailyEndTime};
    }
    return View(Board::All);
}

// Clears the three tabs and their markers, so that each Show method can then switch on just its
// own pair. truePage and kickPage are not touched.
void leadrbord::DeActiveAll() {
    for (auto* object : {&allPage, &weeklyPage, &dailyPage, &allOn, &weeklyOn, &dailyOn})
        SetActive(*object, false);
}

void leadrbord::ShowAll() {
    DeActiveAll();
    SetActive(allPage, true);
    SetActive(allOn, true);
    // The fetch is started and left to run, so the page shows at once and fills in later.
    engine::Forget(GetLeaderBoard());
}

void leadrbord::ShowWeekly() {
    DeActiveAll();
    SetActive(weeklyPage, true);
    SetActive(weeklyOn, true);
    engine::Forget(GetMoneyWeekly());
}

void leadrbord::ShowDaily() {
    DeActiveAll();
    SetActive(dailyPage, true);
    SetActive(dailyOn, true);
    engine::Forget(GetMoneyDaily());
}

// These five start the whole chain for one board; the returned task ends when the own rank is
// done, with the list step running on by itself.
engine::Task<void> leadrbord::GetLeaderBoard() {
    return OwnRank(Board::All);
}
engine::Task<void> leadrbord::GetLeaderBoardTrue() {
    return OwnRank(Board::True);
}
engine::Task<void> leadrbord::GetLeaderBoardKick() {
    return OwnRank(Board::Kick);
}
engine::Task<void> leadrbord::GetMoneyWeekly() {
    return OwnRank(Board::Weekly);
}
engine::Task<void> leadrbord::GetMoneyDaily() {
    return OwnRank(Board::Daily);
}

// First step of the chain. It holds the board's running_ flag from here on; a success hands it
// over to ListStep and Fill, while the other ways out must clear it or the board could not be
// opened again.
engine::Task<void> leadrbord::OwnRank(Board board) {
    const auto index = static_cast<std::size_t>(board);
    const BoardView view = View(board);
    if (running_[index]) co_return;
    // An untimed board is fetched once and then kept. A timed one goes on even when its rows are
    // up, because its clock has to be set again from the server.
    if (!Timed(board) && *view.received) {
        SetActive(loading, false);
        co_return;
    }
    running_[index] = true;
    bool failed = false;
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session) throw std::runtime_error("no session manager");
        if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
        if (Timed(board)) {
            const auto reply = co_await session->RpcJson("getTime");
            const auto time = reply.find("time");
            if (time == reply.end() || !time->is_number())
                throw std::runtime_error("getTime reply without a time");
            // Server time in milliseconds, the unit of the parsed reset time. FixedUpdate advances
            // it locally between openings.
            startTime = time->get<double>();
            // The rows are still current, so only the clock was needed: the flag is given back and
            // no list is fetched.
            if (*view.received) {
                SetActive(loading, false);
                running_[index] = false;
                co_return;
            }
        }
        SetActive(loading, true);
        if (!session->Session) throw std::runtime_error("no session");
        const std::string ownId = session->Session->UserId();
        const auto list = co_await session->Client().ListLeaderboardRecordsAroundOwnerAsync(
            *session->Session, BoardId(board), ownId, std::nullopt, 1);
        // Around-owner may return a neighbour's record for a player without one.
        for (const auto& r : list.records) {
            // A player without a record finds no match here, and the own row keeps the text it
            // had.
            if (r.ownerId != ownId) continue;
            const char* label = (board == Board::Weekly || engine::Localization::IsPersian())
                                    ? kYouPersian
                                    : kYouEnglish;
            if (auto* row = view.myRank->TryGet())
                row->SetUserLeaderBoard(label, RankText(r), std::to_string(r.score));
        }
    } catch (const std::exception& e) {
        engine::log().warn("Leaderboard own rank of {} failed: {}", BoardId(board), e.what());
        failed = true;
    }
    if (failed) {
        running_[index] = false;
        HubFailure();
        co_return;
    }
    // The list is fetched even when the player has no record of their own.
    engine::Forget(ListStep(board));
}

// These five enter the chain at the list step, past the running_ and received checks that OwnRank
// makes.
engine::Task<void> leadrbord::ShowGlobalLeaderboards(std::string) {
    return ListStep(Board::All);
}
engine::Task<void> leadrbord::ShowGlobalLeaderboardsTrue(std::string) {
    return ListStep(Board::True);
}
engine::Task<void> leadrbord::ShowGlobalLeaderboardsKick(std::string) {
    return ListStep(Board::Kick);
}
engine::Task<void> leadrbord::ShowMoneyWeekly(std::string) {
    return ListStep(Board::Weekly);
}
engine::Task<void> leadrbord::ShowMoneyDaily(std::string) {
    return ListStep(Board::Daily);
}

// Second step: fetches the top records and passes them to Fill. Request errors are handled inside
// Listing and come back as none, so the catch here mainly serves a missing session.
engine::Task<void> leadrbord::ListStep(Board board) {
    std::optional<backend::LeaderboardRecordList> list;
    bool failed = false;
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session) throw std::runtime_error("no session");
        list = co_await Listing(board, session->Client(), *session->Session, kListLimit);
    } catch (const std::exception& e) {
        engine::log().warn("Leaderboard list of {} failed: {}", BoardId(board), e.what());
        failed = true;
    }
    if (failed) HubFailure();
    if (!list) {
        // Fill would normally clear the flag; as it will not run, it is cleared here so the next
        // tap can try again.
        running_[static_cast<std::size_t>(board)] = false;
        co_return;
    }
    engine::Forget(Fill(board, std::move(list->records)));
}

engine::Task<std::optional<backend::LeaderboardRecordList>> leadrbord::Listing(
    Board board, backend::Client& client, backend::Session session, int limit) {
    std::string error;
    try {
        co_return co_await client.ListLeaderboardRecordsAsync(session, BoardId(board), {},
                                                              std::nullopt, limit);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // A weekly or daily failure is only logged, while the other boards also raise the menu's
    // error. Both give none, which ListStep can tell apart from a list with no records.
    if (Timed(board)) {
        engine::log().warn("An error has occured while showing global leaderboards: {}", error);
    } else {
        engine::log().warn("Leaderboard list of {} failed: {}", BoardId(board), error);
        HubFailure();
    }
    co_return std::nullopt;
}

engine::Task<std::optional<backend::LeaderboardRecordList>> leadrbord::GetGlobalLeaderboarsAsync(
    backend::Client& client, backend::Session session, int limit, std::string) {
    return Listing(Board::All, client, std::move(session), limit);
}
engine::Task<std::optional<backend::LeaderboardRecordList>>
leadrbord::GetGlobalLeaderboarsTrueAsync(backend::Client& client, backend::Session session,
                                         int limit, std::string) {
    return Listing(Board::True, client, std::move(session), limit);
}
engine::Task<std::optional<backend::LeaderboardRecordList>>
leadrbord::GetGlobalLeaderboarsKickAsync(backend::Client& client, backend::Session session,
                                         int limit, std::string) {
    return Listing(Board::Kick, client, std::move(session), limit);
}
engine::Task<std::optional<backend::LeaderboardRecordList>> leadrbord::GetShowMoneyWeeklyAsync(
    backend::Client& client, backend::Session session, int limit, std::string) {
    return Listing(Board::Weekly, client, std::move(session), limit);
}
engine::Task<std::optional<backend::LeaderboardRecordList>> leadrbord::GetShowMoneyDailyAsync(
    backend::Client& client, backend::Session session, int limit, std::string) {
    return Listing(Board::Daily, client, std::move(session), limit);
}

// These five enter at the last step with records already at hand.
engine::Task<void> leadrbord::FillLeaderboard(std::vector<backend::LeaderboardRecord> records) {
    return Fill(Board::All, std::move(records));
}
engine::Task<void> leadrbord::FillLeaderboardTrue(std::vector<backend::LeaderboardRecord> records) {
    return Fill(Board::True, std::move(records));
}
engine::Task<void> leadrbord::FillLeaderboardKick(std::vector<backend::LeaderboardRecord> records) {
    return Fill(Board::Kick, std::move(records));
}
engine::Task<void> leadrbord::FillMoneyWeekly(std::vector<backend::LeaderboardRecord> records) {
    return Fill(Board::Weekly, std::move(records));
}
engine::Task<void> leadrbord::FillMoneyDaily(std::vector<backend::LeaderboardRecord> records) {
    return Fill(Board::Daily, std::move(records));
}

// Last step: marks the board as received, places the rows and fetches names as it goes. Untimed
// boards do not remove earlier rows, so a second fill would add to them; the received flag keeps
// OwnRank from causing that.
engine::Task<void> leadrbord::Fill(Board board, std::vector<backend::LeaderboardRecord> records) {
    const BoardView view = View(board);
    // Released before the rows are built, so the slow name requests below do not hold the board's
    // flag.
    running_[static_cast<std::size_t>(board)] = false;
    SetActive(loading, false);
    *view.received = true;
    if (Timed(board)) {
        // A timed board fills again only once its rows are gone or had no reset time.
        ClearChildren(view.parent->TryGet());
        // The scroller must let go of the removed rows; it is armed again after the new ones are
        // placed.
        if (auto* snap = view.snap->TryGet()) snap->Unset();
        // The first record's expiry stands for the whole board. An empty list or an unreadable
        // time gives none.
        const auto expire = records.empty() ? std::nullopt : EpochMs(records.front().expiryTime);
        if (expire) {
            *view.show = true;
            *view.expire = *expire;
        } else {
            // Nothing to count down to: fetched again at the next opening of the tab.
            *view.received = false;
        }
    }
    // Rows waiting for their owner's name, by owner id.
    std::map<std::string, std::vector<engine::Ref<leadrbordObj>>> pending;
    std::vector<engine::GameObject*> rows;
    try {
        auto* session = NakamaSessionManager::Instance();
        int n = 0;
        for (const auto& r : records) {
            auto* parentTransform = view.parent->TryGet();
            auto* go = engine::Object::Instantiate(rowTemplate, parentTransform);
            // Parenting can leave a row with another local scale; the untimed lists put it back to
            // one.
            if (!Timed(board)) go->transform()->SetLocalScale(engine::Vector3::one());
            if (auto* rect = go->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition({0, -kRowStep * static_cast<float>(n)});
            // Rows are stacked downwards by index: the third one, n = 2, sits at -190.
            ++n;
            go->transform()->SetAsLastSibling();
            rows.push_back(go);
            auto* row = go->GetComponent<leadrbordObj>();
            // The row shows its rank and score at once, under the guest name until its owner's
            // data arrives.
            if (row) row->SetUserLeaderBoard(kGuestName, RankText(r), std::to_string(r.score));
            pending[r.ownerId].push_back(row);
            // Without a session the rows are still built, and they keep the guest name.
            if (!session || !session->Session) continue;
            std::vector<std::string> ids;
            // Asks for every owner still waiting, not just the new one, so a user left out of one
            // reply is asked for again with the next row.
            for (const auto& [id, waiting] : pending) ids.push_back(id);
            const auto users = co_await session->Client().GetUsersAsync(*session->Session, ids);
            // Users come back in any order: each fills the rows of its own id.
            for (const auto& user : users.users) {
                const auto it = pending.find(user.id);
                if (it == pending.end()) continue;
                for (const auto& waiting : it->second)
                    if (auto* w = waiting.TryGet()) w->GetAccountInfoRequest(user);
                // Answered owners leave the map, which keeps later requests small. An owner that
                // turns up again in a later row gets a new entry.
                pending.erase(it);
            }
        }
    } catch (const std::exception& e) {
        // A failed name request ends the loop: rows placed so far stay, and the scroller below is
        // still given their ends.
        engine::log().warn("Leaderboard fill of {} stopped: {}", BoardId(board), e.what());
    }
    if (!rows.empty()) {
        if (auto* snap = view.snap->TryGet()) snap->LastBtn(rows.front(), rows.back());
    }
}

// For timed boards only, since it writes through the show pointer, which is null for the others.
// Clearing the received flag makes the next opening of the tab fetch the list again.
void leadrbord::ResetBoard(Board board) {
    const BoardView view = View(board);
    *view.received = false;
    *view.show = false;
    ClearChildren(view.parent->TryGet());
    if (auto* snap = view.snap->TryGet()) snap->Unset();
}

std::string leadrbord::FormatRemaining(double timeing) {
    // Drops the part below a second: 93,784,500 ms is 93,784 s, which splits into 1 day, 2 hours,
    // 3 minutes and 4 seconds and prints as "01:02:03:04".
    long long total = timeing > 0 ? static_cast<long long>(std::floor(timeing / 1000.0)) : 0;
    const long long seconds = total % 60;
    total /= 60;
    const long long minutes = total % 60;
    total /= 60;
    const long long hours = total % 24;
    const long long days = total / 24;
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", days, hours, minutes, seconds);
    return text;
}

void leadrbord::SetPercentageOfUpdatingMeter(double timeing, engine::RtlText* timer) {
    if (timer) timer->SetText(FormatRemaining(timeing));
}

void leadrbord::FixedUpdate() {
    // The clock stands still while no countdown shows; opening a timed tab sets startTime from the
    // server again.
    if (!_leadWeeklyShow && !_leadDailyShow) return;
    _timer += static_cast<float>(engine::Time::fixedDeltaTime());
    if (_timer < 1.0f) return;
    // Subtracting keeps the part beyond the full second, so uneven steps do not make the clock
    // drift.
    _timer -= 1.0f;
    // One shared clock, in milliseconds, serves both boards, so it advances once per tick and
    // outside the loop.
    startTime += 1000;
    for (Board board : {Board::Weekly, Board::Daily}) {
        const BoardView view = View(board);
        if (!*view.show) continue;
        const double remaining = *view.expire - startTime;
        SetPercentageOfUpdatingMeter(remaining, view.endTime->TryGet());
        // The label has already been set to zero at this point. The reset also clears the show
        // flag, so the board is skipped on the next tick.
        if (remaining <= 0) ResetBoard(board);
    }
}

}  // namespace forest
