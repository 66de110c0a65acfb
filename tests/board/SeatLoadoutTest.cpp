// The seat loadout record: the name alone for an empty "skin", the suit only with five or more
// members, and text that is no record.
#include "board/SeatLoadout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace forest {
namespace {

// One row: the text to read and the expected record, where nullopt means the text must be
// rejected. The name also becomes part of the test's name, so it must be unique and free of spaces
// and punctuation.
struct RecordCase {
    const char* name;
    const char* text;
    std::optional<SeatLoadout> read;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class SeatLoadoutRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(SeatLoadoutRecord, Reads) {
    const RecordCase& c = GetParam();
    const auto read = ReadSeatLoadout(c.text);
    // ASSERT ends the test when just one side has a value. Past the next line both are set, so
    // reading through c.read is valid.
    ASSERT_EQ(read.has_value(), c.read.has_value());
    if (!read) return;
    EXPECT_EQ(read->name, c.read->name);
    // hasItems follows from "skin" having members, not from usable values: the row with five
    // non-text values expects true here and empty texts below.
    EXPECT_EQ(read->hasItems, c.read->hasItems);
    EXPECT_EQ(read->dice, c.read->dice);
    EXPECT_EQ(read->pet, c.read->pet);
    EXPECT_EQ(read->skin, c.read->skin);
    EXPECT_EQ(read->suit, c.read->suit);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, SeatLoadoutRecord,
    ::testing::Values(
        RecordCase{"EmptySkinChangesOnlyTheName", R"({"name": "ali", "skin": {}})",
                   SeatLoadout{.name = "ali"}},
        RecordCase{"FourMembersNoSuit", R"({"name": "ali", "skin": {"Dice": "Dice2", "Pet": "cat", "Skin": "Skin1", "Suit": "BoyKing"}})",
                   SeatLoadout{.name = "ali", .hasItems = true, .dice = "Dice2", .pet = "cat", .skin = "Skin1"}},
        RecordCase{"FiveMembersTheSuit", R"({"name": "ali", "skin": {"Dice": "", "Pet": "", "Skin": "Skin1", "Suit": "BoyKing", "Sticker": "s"}})",
                   SeatLoadout{.name = "ali", .hasItems = true, .skin = "Skin1", .suit = "BoyKing"}},
        RecordCase{"ValuesThatAreNoTextNameNothing", R"({"name": 7, "skin": {"Dice": 3, "Pet": null, "Skin": {}, "Suit": true, "x": 1}})",
                   SeatLoadout{.hasItems = true}},
        RecordCase{"MissingSkin", R"({"name": "ali"})", SeatLoadout{.name = "ali"}},
        RecordCase{"NoJson", "{name", std::nullopt},
        RecordCase{"NoObject", "[1, 2]", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace forest
