// Reward slots of both event screens: the code and state table, the big current-reward display
// and its calling order, the claim notice and badges that stay, the claims, and the picture that
// the latest load decides.
#include "liveops/EventReward.h"

#include <gtest/gtest.h>

#include "EventFixture.h"

namespace forest::eventtest {
namespace {

// A row names only what differs from an untouched slot. The defaults "old" and -7 are the values
// the test puts in before drawing, so a row that leaves them out expects the draw to keep them.
struct SlotCase {
    const char* name;
    const char* code;
    const char* state;  // null: the reply has no "myData"
    bool ver2 = false;
    const char* language = "Persian";
    const char* label = "old";
    const char* picture = "old";
    bool button = false, tick = false, count = false, unlimited = false;
    const char* countText = "";
    int value = -7;  // -7: kept from before
};

std::ostream& operator<<(std::ostream& out, const SlotCase& c) {
    return out << c.name;
}

// A code is a kind, then a value, then a name, joined by dashes: "Suit-3-suit1" gives value 3, a
// label with 3 and picture "suit1"; value 0 reads as unlimited. A code that can't be read leaves
// label, picture and value alone, yet its state still counts: "Gold-5x" with "c" keeps "old" and
// -7 but shows the tick. State "r" shows the button and "c" the tick; "p", "" and a missing
// "myData" show neither. "Dice-2-dice_none" sets label and value but keeps the picture.
const SlotCase kSlots[] = {
    {.name = "GoldReady",
     .code = "Gold-500",
     .state = "r",
     .label = "500 سکه",
     .picture = "coin",
     .button = true,
     .value = 500},
    {.name = "PetUnlimited",
     .code = "Pet-0-Pet2",
     .state = "",
     .label = "بی نهایت",
     .picture = "Pet2-front",
     .value = 0},
    {.name = "SuitReady",
     .code = "Suit-3-suit1",
     .state = "r",
     .label = "3 عدد",
     .picture = "suit1",
     .button = true,
     .value = 3},
    {.name = "SuitClaimed",
     .code = "Suit-3-suit1",
     .state = "c",
     .label = "3 عدد",
     .picture = "suit1",
     .tick = true,
     .value = 3},
    {.name = "SpinAlone",
     .code = "Spine",
     .state = "p",
     .label = "گردونه شانس",
     .picture = "spiner"},
    {.name = "NoMyData",
     .code = "Gold-1500",
     .state = nullptr,
     .label = "1500 سکه",
     .picture = "coin",
     .value = 1500},
    {.name = "GoldWithoutValue", .code = "Gold", .state = "r", .button = true},
    {.name = "GoldNotWhole", .code = "Gold-5x", .state = "c", .tick = true},
    {.name = "GoldTooLarge", .code = "Gold-99999999999", .state = ""},
    {.name = "PetWithoutName", .code = "Pet-3", .state = ""},
    {.name = "KindLowerCase", .code = "gold-500-", .state = ""},
    {.name = "MissingCode", .code = nullptr, .state = "r", .button = true},
    {.name = "DiceNoCard", .code = "Dice-2-dice_none", .state = "", .label = "2 عدد", .value = 2},
    {.name = "EnglishPetCount",
     .code = "Pet-3-Pet2",
     .state = "",
     .ver2 = true,
     .language = "English",
     .label = "x3",
     .picture = "Pet2-front",
     .count = true,
     .countText = "3",
     .value = 3},
    {.name = "EnglishDiceUnlimited",
     .code = "Dice-0-dice_gold",
     .state = "",
     .ver2 = true,
     .language = "English",
     .label = "unlimited",
     .picture = "dice_gold",
     .value = 0},
    {.name = "PersianSuitUnlimited",
     .code = "Suit-0-suit1",
     .state = "",
     .ver2 = true,
     .label = "بی نهایت",
     .picture = "suit1",
     .unlimited = true,
     .value = 0},
    {.name = "PersianGold",
     .code = "Gold-250",
     .state = "r",
     .ver2 = true,
     .label = "250 سکه",
     .picture = "coin",
     .button = true,
     .value = 250},
    {.name = "EnglishGold",
     .code = "Gold-250",
     .state = "",
     .ver2 = true,
     .language = "English",
     .label = "250 Coins",
     .picture = "coin",
     .value = 250},
    {.name = "EnglishSpin",
     .code = "Spine",
     .state = "c",
     .ver2 = true,
     .language = "English",
     .label = "Spin",
     .picture = "spiner",
     .tick = true},
};

class SlotTable : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotTable, DrawsStateLabelPictureAndBadges) {
    const SlotCase& c = GetParam();
    EventWorld w(1, 1, c.language);
    EventReward* slot = c.ver2 ? static_cast<EventReward*>(w.items->reward[0].TryGet())
                               : w.ladder->reward[0].TryGet();
    slot->reward1->SetText("old");
    auto old = std::make_shared<engine::Sprite>();
    old->address = "old";
    slot->reward1Image->SetSprite(old);
    slot->intReward1 = -7;
    // Button and tick start opposite to what the row expects, so a draw that forgets to set either
    // one fails. For "GoldReady" the button starts hidden and the tick shown.
    slot->rewardButton1->SetActive(!c.button);
    slot->tik1->SetActive(!c.tick);

    json data = json::object();
    // A null code leaves "rew1" out of the data entirely; building a JSON string from a null
    // pointer would be undefined.
    if (c.code) data["rew1"] = c.code;
    json reply{{"data", data}};
    if (c.state) reply["myData"] = {{"rew1", c.state}};
    slot->SetReward(reply, 1);
    // Pictures come from an asynchronous load, so a frame must pass before the sprite is compared.
    w.h.RunFrame();

    EXPECT_EQ(slot->rewName, "rew1");
    EXPECT_EQ(Text(slot->reward1), c.label);
    EXPECT_EQ(Shows(slot->reward1Image), c.picture);
    EXPECT_EQ(On(slot->rewardButton1), c.button);
    EXPECT_EQ(On(slot->tik1), c.tick);
    EXPECT_EQ(slot->intReward1, c.value);
    if (c.ver2) {
        auto* v2 = w.items->reward[0].TryGet();
        EXPECT_EQ(On(v2->suitSum), c.count);
        EXPECT_EQ(Text(v2->suitSumText), c.countText);
        EXPECT_EQ(On(v2->suitInfinity), c.unlimited);
        // The notice belongs to the screen, not to the slot, and stays up once shown. Comparing it
        // with the row's button works because each row starts from a new EventWorld.
        EXPECT_EQ(On(w.items->rewardClime), c.button);
        // On this screen the label object is visible only for gold with a value above 0:
        // "Gold-250" shows it, whereas "Pet-3-Pet2" still gets its text "x3", but on a hidden
        // object.
        const bool gold = std::string(c.code ? c.code : "").rfind("Gold-", 0) == 0;
        EXPECT_EQ(v2->reward1->gameObject()->activeSelf(), gold && c.value > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, SlotTable, ::testing::ValuesIn(kSlots),
                         [](const auto& info) { return std::string(info.param.name); });

// Six slots of the win-ladder screen, drawn by its reply.
json Ladder(json mine) {
    json data{{"rew1", "Gold-100"}, {"rew2", "Gold-200"},   {"rew3", "Spine"},
              {"rew4", "Gold-400"}, {"rew5", "Pet-2-Pet2"}, {"rew6", "Suit-0-suit1"}};
    return Reply(0, -1000, 1000, data, std::move(mine));
}

// State "p" marks a current goal, and the lowest-numbered one wins: with "rew2" and "rew4" both at
// "p" the display shows 200, not 400. Without one it falls back to slot one, even when that is
// claimed and another slot is ready.
TEST(CurrentReward, FirstCurrentGoalFillsTheDisplayElseSlotOne) {
    struct Case {
        const char* name;
        json mine;
        const char* text;
        const char* picture;
    };
    const Case cases[] = {
        {"two goals", {{"rew2", "p"}, {"rew4", "p"}}, "200 سکه", "coin"},
        {"spin goal", {{"rew1", "c"}, {"rew3", "p"}}, "گردونه شانس", "spiner"},
        {"none, first claimed", {{"rew1", "c"}, {"rew2", "r"}}, "100 سکه", "coin"},
        {"no myData", nullptr, "100 سکه", "coin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventWorld w;
        w.ladder->SetMissionValue(Ladder(c.mine));
        w.h.RunFrame();
        EXPECT_EQ(Text(w.ladder->rewardText), c.text);
        EXPECT_EQ(Shows(w.ladder->rewardImage), c.picture);
        // The display call leaves the slots' own labels to their own draw.
        EXPECT_EQ(Text(w.ladder->reward[1]->reward1), "200 سکه");
        EXPECT_EQ(Text(w.ladder->reward[3]->reward1), "400 سکه");
    }
}

TEST(CurrentReward, EnglishUnlimitedDiceOnDisplayAndSlot) {
    EventWorld w(6, 1, "English");
    w.items->SetMissionValue(
        Reply(0, -1, 1, {{"rew1", "Dice-0-dice_gold"}}, {{"rew1", "p"}, {"item", 1}}));
    w.h.RunFrame();
    EXPECT_EQ(Text(w.items->rewardText), "unlimited");
    EXPECT_EQ(Shows(w.items->rewardImage), "dice_gold");
    EXPECT_EQ(Text(w.items->reward[0]->reward1), "unlimited");
    EXPECT_FALSE(On(w.items->reward[0]->suitSum));
    EXPECT_FALSE(On(w.items->reward[0]->suitInfinity));
}

TEST(ItemSlot, NoticeAndCountBadgeAreNeverHidden) {
    EventWorld w(6, 1, "English");
    auto* slot = w.items->reward[0].TryGet();
    w.items->SetMissionValue(Reply(0, -1, 1, {{"rew1", "Pet-3-Pet2"}}, {{"rew1", "r"}}));
    ASSERT_TRUE(On(w.items->rewardClime));
    ASSERT_TRUE(On(slot->suitSum));
    // The second reply is gold and already claimed, so nothing in it calls for the notice or the
    // count; both staying on shows that the draw does not turn them off.
    w.items->SetMissionValue(Reply(0, -1, 1, {{"rew1", "Gold-50"}}, {{"rew1", "c"}}));
    EXPECT_TRUE(On(w.items->rewardClime));
    EXPECT_TRUE(On(slot->suitSum));
    EXPECT_EQ(Text(slot->reward1), "50 Coins");
}

TEST(SlotClaim, SetsLastMissSendsKeyAndLogs) {
    EventWorld w;
    w.ladder->SetMissionValue(Ladder({{"rew3", "r"}}));
    // Slots count from 0 in the array and from 1 in the keys: reward[2] claims "rew3".
    w.ladder->reward[2]->getReward1();
    EXPECT_EQ(w.ladder->lastMiss, "rew3");
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0]->id, "collectRewardEvent");
    // The parentheses keep the preprocessor from splitting the macro's arguments at the comma
    // inside the braces.
    EXPECT_EQ(w.sent[0]->payload, (json{{"MisNumber", "rew3"}}));

    // A second tap while the claim is in flight: noted and logged, not sent.
    w.ladder->reward[1]->getReward1();
    // lastMiss follows the latest tap, so it can differ from the claim in flight: here it is
    // "rew2" while "rew3" is the one sent.
    EXPECT_EQ(w.ladder->lastMiss, "rew2");
    EXPECT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.DesignEvents(),
              (std::vector<std::string>{"getRewardEvent:rew3", "getRewardEvent:rew2"}));

    w.items->SetMissionValue(Reply(0, -1, 1, {{"rew2", "Gold-5"}}, {{"rew2", "r"}}));
    w.items->reward[1]->getReward1();
    EXPECT_EQ(w.items->lastMiss, "rew2");
    // The ladder's claim is still unanswered, yet the items screen sends its own; the block on a
    // second claim is per screen.
    ASSERT_EQ(w.sent.size(), 2u);
    EXPECT_EQ(w.sent[1]->id, "collectRewardEventVer2");
    EXPECT_EQ(w.sent[1]->payload, (json{{"MisNumber", "rew2"}}));
    EXPECT_EQ(w.DesignEvents().back(), "getRewardEventVer2:rew2");
}

TEST(SlotPicture, TheLatestRequestDecidesWhateverFinishesLast) {
    EventWorld w(1, 1);
    // Each address gets a completion source that the test finishes by hand, which lets it choose
    // the order in which loads end. operator[] creates the source on the first request.
    std::map<std::string, engine::TaskCompletionSource<engine::SpritePtr>> loads;
    EventPorts::Current().spriteSource = [&](std::string address) {
        return loads[address].GetTask();
    };
    auto* slot = w.ladder->reward[0].TryGet();
    slot->SetReward(Reply(0, -1, 1, {{"rew1", "Gold-5"}}), 1);
    slot->SetReward(Reply(0, -1, 1, {{"rew1", "Spine"}}), 1);
    auto sprite = [](const char* address) {
        auto s = std::make_shared<engine::Sprite>();
        s->address = address;
        return engine::SpritePtr(s);
    };
    loads["spiner"].SetResult(sprite("spiner"));
    w.h.RunFrame();
    // "coin" was asked for first and now arrives last. A slot that simply drew each finished load
    // would end with "coin" here while its reward is the spin.
    loads["coin"].SetResult(sprite("coin"));
    w.h.RunFrame();
    EXPECT_EQ(Shows(slot->reward1Image), "spiner");
}

}  // namespace
}  // namespace forest::eventtest
