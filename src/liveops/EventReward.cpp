/*
 * Turns the reward codes of an event reply into what a milestone slot shows, and passes claims on
 * to the event screen. ReadRewardCode splits and checks a code, and Draw turns the result into a
 * label and a picture for both SetReward and SetAllReward. SetReward also picks the claim button
 * or tick and stores the slot's key, which getReward1 later claims with, so it has to run first.
 * EventRewardVer2 reuses this flow and changes the screen, language, analytics name and extra
 * badges through virtual hooks.
 */
#include "liveops/EventReward.h"

#include <charconv>
#include <vector>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "liveops/EventManager.h"
#include "platform/Analytics.h"

namespace forest {

using json = nlohmann::json;

namespace {

// Keeps empty parts, so "Gold--5" gives "Gold", "" and "5". Even an empty code yields one empty
// part, which is why callers may read index 0 without checking the size.
std::vector<std::string> Split(const std::string& code) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = code.find('-', from);
        parts.push_back(code.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// The match is exact and case-sensitive; "gold" would come out as Other and draw nothing.
RewardKind KindOf(const std::string& text) {
    if (text == "Spine") return RewardKind::Spine;
    if (text == "Gold") return RewardKind::Gold;
    if (text == "Pet") return RewardKind::Pet;
    if (text == "Dice") return RewardKind::Dice;
    if (text == "Suit") return RewardKind::Suit;
    return RewardKind::Other;
}

// The whole text must be the number: "12x", " 12", "+12" and values beyond 32 bits all give
// nullopt, as does an empty part.
std::optional<std::int32_t> Int32(const std::string& text) {
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (auto* o = object.TryGet()) o->SetActive(on);
}

void Write(const engine::Ref<engine::RtlText>& label, std::string text) {
    if (auto* l = label.TryGet()) l->SetText(std::move(text));
}

}  // namespace

// "Pet-3-cat" gives kind Pet, value 3 and item "cat", and is complete. "Pet-3" has no item and
// "Gold-x" no number, so both stay incomplete, with the parts that could be read still filled in.
RewardCode ReadRewardCode(const json& reply, const std::string& key) {
    RewardCode code;
    const std::string text = eventjson::Text(eventjson::Member(reply, "data"), key.c_str());
    const auto parts = Split(text);
    code.kindText = parts[0];
    code.kind = KindOf(code.kindText);
    if (parts.size() > 1) {
        if (auto value = Int32(parts[1])) code.value = *value;
    }
    if (parts.size() > 2) code.itemName = parts[2];
    // Validity is kept apart from the value because 0 is a real value (unlimited for items), while
    // a failed parse also leaves code.value at 0.
    const bool valued = parts.size() > 1 && Int32(parts[1]).has_value();
    switch (code.kind) {
        // A wheel spin carries no amount, so the bare word "Spine" is enough.
        case RewardKind::Spine:
            code.complete = true;
            break;
        case RewardKind::Gold:
            code.complete = valued;
            break;
        case RewardKind::Pet:
        case RewardKind::Dice:
        case RewardKind::Suit:
            code.complete = valued && !code.itemName.empty();
            break;
        case RewardKind::Other:
            code.complete = false;
            break;
    }
    return code;
}

std::string EventReward::RewardStringName(const std::string& code) const {
    return Split(code)[0];
}

// Gives nullopt both for a code without a second part and for one whose second part is no whole
// number.
std::optional<std::int32_t> EventReward::RewardValue(const std::string& code) const {
    const auto parts = Split(code);
    if (parts.size() < 2) return std::nullopt;
    return Int32(parts[1]);
}

std::string EventReward::RewardItemName(const std::string& code) const {
    const auto parts = Split(code);
    return parts.size() < 3 ? std::string() : parts[2];
}

void EventReward::Load(engine::Ref<engine::Image> image, const std::string& address) const {
    LoadEventPicture(std::move(image), address);
}

// Draw and the claim path reach the screen only through this hook, so a subclass changes its
// target here. Callers treat null as no screen being present.
EventRewardScreen* EventReward::Screen() const {
    return EventManager::Instance();
}

// Fills `code` before any check, so the caller gets the parsed code even when the result is false.
// Label and image are untouched in that case.
bool EventReward::Draw(const json& reply, const std::string& key,
                       const engine::Ref<engine::RtlText>& label,
                       const engine::Ref<engine::Image>& image, RewardCode& code) {
    code = ReadRewardCode(reply, key);
    if (code.kind == RewardKind::Other) {
        // An empty kind means the reply has no code under this key, which passes silently; only a
        // kind that is named but unknown is logged.
        if (!code.kindText.empty())
            engine::log().warn("{}: unknown reward \"{}\"", key, code.kindText);
        return false;
    }
    if (!code.complete) {
        engine::log().warn("{}: reward \"{}\" lacks a part or a whole value", key,
                           eventjson::Text(eventjson::Member(reply, "data"), key.c_str()));
        return false;
    }
    const bool english = English();
    const std::string digits = std::to_string(code.value);
    switch (code.kind) {
        case RewardKind::Spine:
            Write(label, english ? "Spin" : "گردونه شانس");
            Load(image, "spiner");
            return true;
        case RewardKind::Gold:
            Write(label, digits + (english ? " Coins" : " سکه"));
            Load(image, "coin");
            return true;
        default:
            break;
    }
    // Spin and gold have returned by now, so this handles Pet, Dice and Suit. Value 3 reads "x3"
    // in English, and 0 stands for unlimited.
    if (code.value != 0)
        Write(label, english ? "x" + digits : digits + " عدد");
    else
        Write(label, english ? "unlimited" : "بی نهایت");
    const auto& cards = EventPorts::Current().cardPicture;
    // An unset port counts as no card found. The label is already written, so the reward still
    // counts as drawn and only the picture stays as it was.
    const auto picture = cards ? cards(code.kind, code.itemName) : std::nullopt;
    if (picture)
        Load(image, *picture);
    else
        engine::log().warn("{}: no card named \"{}\"", key, code.itemName);
    return true;
}

// The same key is looked up twice: for n = 2, "rew2" in "myData" holds the player's state and
// "rew2" in "data" holds the reward code.
void EventReward::SetReward(const json& reply, std::int32_t n) {
    rewName = "rew" + std::to_string(n);
    const std::string state = eventjson::Text(eventjson::Member(reply, "myData"), rewName.c_str());
    // "r" offers the claim button, "c" shows the tick, and any other state, including a missing
    // one, hides both.
    if (state == "r") {
        Show(rewardButton1, true);
        Show(tik1, false);
        OnReady();
    } else if (state == "c") {
        Show(tik1, true);
        Show(rewardButton1, false);
    } else {
        Show(rewardButton1, false);
        Show(tik1, false);
    }
    // The gold hook needs the kind before Draw runs, because EventRewardVer2 uses it to activate
    // the label that Draw then writes.
    const auto code = ReadRewardCode(reply, rewName);
    if (code.kind == RewardKind::Gold && code.complete) {
        OnGold();
    }
    RewardCode drawn;
    if (!Draw(reply, rewName, reward1, reward1Image, drawn)) return;
    // A spin has no amount, so intReward1 keeps its earlier value and no badge is requested.
    if (drawn.kind == RewardKind::Spine) return;
    intReward1 = drawn.value;
    if (drawn.kind != RewardKind::Gold) OnItemBadge(drawn.kind, drawn.value);
}

// Draws into the screen's large display instead of the slot's own label and image, yet the amount
// is stored in this slot's intReward1. The slot's rewName and buttons are not changed.
void EventReward::SetAllReward(const json& reply, const std::string& key) {
    auto* screen = Screen();
    if (screen == nullptr) return;
    RewardCode drawn;
    if (!Draw(reply, key, screen->rewardText, screen->rewardImage, drawn)) return;
    if (drawn.kind != RewardKind::Spine) intReward1 = drawn.value;
}

void EventReward::getReward1() {
    auto* screen = Screen();
    if (screen == nullptr) {
        engine::log().warn("{}: no event screen to claim on", rewName);
        return;
    }
    // Set before the request so that the screen already knows which slot is being claimed when
    // GetRewardMission runs.
    screen->lastMiss = rewName;
    // The position of the slot's picture goes with the claim; without a picture the origin is
    // sent.
    engine::Vector3 position{0, 0, 0};
    if (auto* image = reward1Image.TryGet()) position = image->transform()->position();
    screen->GetRewardMission(rewName, position);
    // Sent once the request has been handed over, whatever its outcome. For slot 2 of the base
    // class the event is "getRewardEvent:rew2".
    platform::Analytics::NewDesignEvent(ClaimEvent() + rewName);
}

EventRewardScreen* EventRewardVer2::Screen() const {
    return EventManagerVer2::Instance();
}

bool EventRewardVer2::English() const {
    return !engine::Localization::IsPersian();
}

void EventRewardVer2::OnReady() {
    if (auto* screen = EventManagerVer2::Instance()) Show(screen->rewardClime, true);
}

void EventRewardVer2::OnGold() {
    if (auto* label = reward1.TryGet()) label->gameObject()->SetActive(true);
}

// Dice get no badge. For Pet and Suit the badge follows Draw's rule: a nonzero value is shown as a
// number, and 0 as the infinity sign.
void EventRewardVer2::OnItemBadge(RewardKind kind, std::int32_t value) {
    if (kind == RewardKind::Dice) return;
    if (value != 0) {
        Show(suitSum, true);
        Write(suitSumText, std::to_string(value));
    } else {
        Show(suitInfinity, true);
    }
}

}  // namespace forest
