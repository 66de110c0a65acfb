/*
 * Fills the statistics panel from a user record and sends the player's name and avatar edits to
 * the server. GetData reads the metadata JSON through tolerant helpers, so a missing or malformed
 * entry skips or defaults its own field and the rest is still filled. Ages and gold names are
 * judged by the session's server time, in epoch milliseconds, where 0 means unknown. The session
 * manager is looked up on each use and may be null, and the overlay, prompts and pictures are
 * reached through `links`, which may be null too.
 */
#include "liveops/GetPlayerStat.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/NakamaSessionManager.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace forest {
namespace {

using nlohmann::json;

void Write(const engine::Ref<engine::RtlText>& label, const std::string& text) {
    if (auto* l = label.TryGet()) l->SetText(text);
}

// A value's text as shown: a string's own text, anything else its JSON text.
std::string ValueText(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// A statistics count: a whole number or its decimal text. Anything else is the server's fault:
// logged, and the key read as absent, so one bad value cannot stop the fill (and the login).
std::optional<int> Count(const json& value, const char* key) {
    if (value.is_number_integer()) return value.get<int>();
    // A float counts when it has no fractional part: 12.0 is read as 12, while 12.5 falls through
    // to the warning.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::floor(d) == d) return static_cast<int>(d);
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        std::size_t used = 0;
        try {
            const int n = std::stoi(text, &used);
            // stoi stops at the first character it cannot use, so "12abc" would pass as 12;
            // comparing the used length with the full length refuses it.
            if (used == text.size()) return n;
        } catch (const std::exception&) {
        }
    }
    engine::log().warn("Statistics key {} is not a whole number: {}", key, value.dump());
    return std::nullopt;
}

// Player or server text as a label shows it: markup in it is escaped, plain text stays as it is.
std::string AsText(const std::string& text) {
    return text.find('<') == std::string::npos ? text : engine::RtlText::EscapeTags(text);
}

// The false argument makes the parser return a discarded value instead of throwing. Bad JSON and
// JSON that is no object both become an empty object, so later lookups simply find nothing.
json Metadata(const std::string& text) {
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}

}  // namespace

// Three results matter to GetData: nullopt leaves the name colour alone, while false actively
// turns it white. A key that is present but unreadable counts as false.
std::optional<bool> GetPlayerStat::GoldName(const std::string& metadata, double nowTime) {
    const json meta = Metadata(metadata);
    const auto it = meta.find("goldName");
    if (it == meta.end()) return std::nullopt;
    double until = 0;
    if (it->is_number()) {
        until = it->get<double>();
    } else if (it->is_string()) {
        try {
            until = std::stod(it->get<std::string>());
        } catch (const std::exception&) {
            return false;
        }
    } else {
        return false;
    }
    // The end is exclusive: with an end of 2000, a time of 1999 is gold and 2000 is not. Without
    // the first test an unknown time of 0 would make every future or long-past end look as if it
    // still lay ahead.
    return nowTime > 0 && until > nowTime;
}

// The guest name is compared in its stored form, before any escaping.
std::string GetPlayerStat::ShownName(const std::string& displayName) {
    if (displayName == kGuestName && !engine::Localization::IsPersian()) return "guest";
    return AsText(displayName);
}

// Example: "1970-01-02T00:00:01.5+00:30" is day 1, so 86400 + 1 - 1800 = 84601 seconds, and with
// the fraction the result is 84601500.
std::optional<double> GetPlayerStat::ParseCreateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // %n stores how many characters were read and does not add to the returned 6. Requiring 19
    // forces full-width fields, because %2d alone would also accept "2024-1-1T".
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) !=
            6 ||
        used != 19)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(y),
                                           std::chrono::month(static_cast<unsigned>(mo)),
                                           std::chrono::day(static_cast<unsigned>(d))};
    // date.ok() refuses days such as 30 February. Second 60 is let through for leap seconds and
    // simply runs into the next minute.
    if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    std::size_t at = 19;
    double fraction = 0;
    if (at < text.size() && text[at] == '.') {
        std::size_t end = at + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // A dot must be followed by at least one digit. ".25" is then read as "0.25".
        if (end == at + 1) return std::nullopt;
        fraction = std::stod("0" + text.substr(at, end - at));
        at = end;
    }
    int offsetMinutes = 0;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int oh = 0, om = 0, n = 0;
        // Five characters must be consumed, which holds the offset to the form "03:30"; the step
        // of 6 below covers these and the sign.
        if (std::sscanf(text.c_str() + at + 1, "%2d:%2d%n", &oh, &om, &n) != 2 || n != 5)
            return std::nullopt;
        // "+03:30" becomes 210 minutes. The offset is subtracted later, since a clock ahead of UTC
        // shows a larger time for the same moment.
        offsetMinutes = (text[at] == '+' ? 1 : -1) * (oh * 60 + om);
        at += 6;
    } else {
        // A time without a zone is refused, as it names no definite moment.
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    const double seconds =
        static_cast<double>(days) * 86400.0 + h * 3600.0 + mi * 60.0 + s - offsetMinutes * 60.0;
    return std::trunc(seconds * 1000.0 + fraction * 1000.0);
}

// White is set explicitly so that a gold colour from an earlier fill goes away once it has run
// out.
void GetPlayerStat::ApplyGold(bool running) {
    const engine::Color colour = running ? gold : engine::Color::White();
    for (auto* label : {playerName.TryGet(), playerNameProfile.TryGet()})
        if (label) label->SetColor(colour);
}

// The steps run in one pass without waiting on a call. Order matters at the end: the name prompt
// reads Win2, which the loop over the win counters has just updated.
engine::Task<bool> GetPlayerStat::GetData(backend::User user) {
    auto* session = NakamaSessionManager::Instance();
    const double now = session ? session->nowTime : 0;

    // Without a server time (no configuration reply) there is no age to tell.
    if (const auto created = ParseCreateTime(user.createTime); created && now > 0) {
        // An account one hour old has 3,600,000 ms behind it, under the 172,800,000 limit, so it
        // is new and the starter pack has 47 hours left. With an unreadable creation time or no
        // server time, newUser keeps its value.
        if (now - *created < kNewUserWindowMs) {
            newUser = true;
            if (links) links->StartTimeStarterPack(now, *created + kNewUserWindowMs);
        } else {
            newUser = false;
        }
    }

    const bool persian = engine::Localization::IsPersian();
    Write(userId, (persian ? "شناسه : " : "id : ") + AsText(user.username));
    const std::string shown = ShownName(user.displayName);
    Write(playerName, shown);

    const json meta = Metadata(user.metadata);
    if (auto it = meta.find("MoneyWins"); it != meta.end())
        Write(allMoney, AsText(ValueText(*it)) + "<sprite=0>");
    if (auto running = GoldName(user.metadata, now)) ApplyGold(*running);

    // Missing or unreadable counts add 0, so 10, nothing and 5 give 15. The total is written even
    // when it is 0.
    int played = 0;
    for (const char* key : {"GamesPlayed2", "GamesPlayed4", "GamesPlayed6"})
        if (auto it = meta.find(key); it != meta.end()) played += Count(*it, key).value_or(0);
    Write(allGame, std::to_string(played));
    gamePlayed = played;

    // Ties each metadata key to its label and to the counter it updates, through pointers to this
    // panel's own members.
    struct Win {
        const char* key;
        engine::Ref<engine::RtlText>* label;
        int* counter;
    };
    for (const Win& w : {Win{"GamesWin2", &win2, &Win2}, Win{"GamesWin4", &win4, &Win4},
                         Win{"GamesWin6", &win6, &Win6}}) {
        const auto it = meta.find(w.key);
        if (it == meta.end()) continue;
        const std::optional<int> wins = Count(*it, w.key);
        // An unreadable count skips both the counter and the label, so the two keep showing the
        // same earlier number.
        if (!wins) continue;
        *w.counter = *wins;
        Write(*w.label, AsText(ValueText(*it)));
    }
    // These entries are only displayed and never counted, so their text goes to the label without
    // a whole-number check.
    struct Shown {
        const char* key;
        engine::Ref<engine::RtlText>* label;
    };
    for (const Shown& s : {Shown{"TrueAnswer", &trueAnswer}, Shown{"FalseAnswer", &falseAnswer},
                           Shown{"KickPlayer", &kickPlayer}, Shown{"DoubleDice", &doubleDice}}) {
        if (auto it = meta.find(s.key); it != meta.end()) Write(*s.label, AsText(ValueText(*it)));
    }

    // The picture follows the session's own account, whichever record was given.
    const std::string own = session && session->Account ? session->Account->user.avatarUrl : "";
    if (!own.empty() && links) {
        for (auto* set : {avatar.TryGet(), avatarProfile.TryGet()})
            if (set) links->DrawOwnAvatar(*set);
        for (auto* image : {avatarInfo.TryGet(), avatarSkin.TryGet()})
            if (image) links->LoadAvatar(*image, own);
    }

    // The profile and avatar name labels are filled only where the input field exists.
    if (auto* field = input.TryGet()) {
        Write(playerNameProfile, shown);
        Write(playerNameAvatar, shown);
        // The field gets the raw name, not the shown one: SetName submits its text, and an escaped
        // name or the translated "guest" would otherwise be saved as the player's name.
        field->SetText(user.displayName);
    }

    // Prompts only a player who has a win in Win2, still bears the guest name and has a stored
    // "Tutorial" value of 4 or more.
    if (Win2 > 0 && user.displayName == kGuestName && engine::Prefs::GetInt("Tutorial") > 3 &&
        links)
        links->StartNameMenu();
    co_return true;
}

void GetPlayerStat::ShowChangeName() {
    if (auto* panel = changeNamePanel.TryGet()) panel->SetActive(true);
}

// Sends whatever the field holds and returns without waiting for the update. Without a session or
// a field it does nothing, not even show the overlay.
void GetPlayerStat::SetName() {
    auto* session = NakamaSessionManager::Instance();
    auto* field = input.TryGet();
    if (!session || !field) return;
    if (links) links->ShowLoading();
    engine::Forget(session->UpdateUserInfoAsync(field->text()));
}

// Stores the choice locally and starts the avatar update first, then equips the skin, and finally
// waits for the server to record the randomisation.
engine::Task<void> GetPlayerStat::Randomize(std::string color, std::string skin) {
    engine::Prefs::SetInt("randomize", 1);
    engine::Prefs::SetString("avatarUrl", color);
    auto* session = NakamaSessionManager::Instance();
    if (session) engine::Forget(session->UpdateUserAvatarAsync(color));
    if (!skin.empty() && links && !links->UseSkin(skin))
        engine::log().info("Random avatar: no face skin named {}", skin);
    // Links and session may go with the scene while the call runs.
    const std::shared_ptr<PlayerStatLinks> keep = links;
    if (keep) keep->ShowLoading();
    try {
        // Throwing leads a missing session into the same catch as a failed call, so the overlay is
        // taken down on that path as well.
        if (!session) throw std::runtime_error("no session manager");
        // A refused re-login is only logged; the call below is still tried, and its own failure
        // ends in the catch.
        if (!session->IsConnected() && !co_await session->AuthenticateAsyncAgain())
            engine::log().warn("Random avatar: re-login failed");
        session = NakamaSessionManager::Instance();  // the scene may have gone meanwhile
        if (!session) throw std::runtime_error("no session manager");
        co_await session->RpcJson("RandomizeSet");
    } catch (const std::exception& e) {
        engine::log().warn("Random avatar not recorded: {}", e.what());
    }
    if (keep) keep->HideLoading();
}

}  // namespace forest
