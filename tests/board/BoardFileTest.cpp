/*
 * Loads board JSON files and checks both outcomes: sound boards come back as a model that passes
 * ValidateBoard, while broken ones throw BoardLoadError or, through LoadBoard, give an empty
 * optional and a log line. Models altered in code then go to ValidateBoard directly, and the
 * tutorial's walks are replayed against the links of the online board. Tile ids count from 1 while
 * the model's vectors hold indices from 0, so the tests convert with id - 1 wherever the two meet.
 */
#include "board/BoardFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardFixtures.h"
#include "board/TutorialTiles.h"
#include "engine/Log.h"
#include "testkit/LogLines.h"

namespace forest {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(FOREST_TESTS_DIR) + "/board/fixtures/" + name;
}

// Returns the exception's text, or "" when the load succeeds, so one EXPECT can cover either
// result. Another exception type passes through and fails the calling test.
std::string LoadError(const std::string& path) {
    try {
        LoadBoardFile(path);
    } catch (const BoardLoadError& e) {
        return e.what();
    }
    return "";
}

TEST(BoardFile, ShippedBoardsLoadAndValidate) {
    for (const char* name : {"online", "offline"}) {
        SCOPED_TRACE(name);
        const BoardModel b = LoadBoardFile(BoardFilePath(name));
        EXPECT_FALSE(ValidateBoard(b).has_value());
        EXPECT_LE(b.size(), kMaxBoardTiles);
        EXPECT_EQ(b.offlineMode, std::string(name) == "offline");
        // A position of 1 or less reads as home: the start tile is tile 1.
        EXPECT_EQ(b[b.StartTile()].idPosition, 1);
        // The id - 1 lookups in these tests rest on this rule: tile 1 sits at index 0, tile 46 at
        // index 45.
        for (int i = 0; i < b.size(); ++i) EXPECT_EQ(b[i].idPosition, i + 1);
    }
    const BoardModel online = LoadBoardFile(BoardFilePath("online"));
    EXPECT_EQ(online.keyTiles, std::vector<int>{OnlineKeyTileId - 1});
    EXPECT_TRUE(online[OnlineKeyTileId - 1].keyLocation);
}

TEST(BoardFile, BrokenFilesStopTheLoadNamingFileAndFirstFault) {
    struct Case {
        const char* file;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"dangling-link.json", "tile 6 links right to 99, which is no tile"},
        {"duplicate-position.json", "tiles 7 and 8 share a position"},
        {"unreachable-tree.json", "tile 1 cannot reach tree tile 18"},
        {"dead-end.json", "from tile 18 no walk reaches 1 steps"},
        {"id-out-of-order.json", "tile entry 3 has id 7, expected 3"},
        {"malformed.json", "malformed JSON"},
        {"no-such-board.json", "cannot be read"},
    };
    for (const Case& c : cases) {
        const std::string path = Fixture(c.file);
        const std::string error = LoadError(path);
        // With position 0, rfind can match only at the very start, so a result of 0 means the
        // message begins with the path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    EXPECT_EQ(LoadError(Fixture("small.json")), "");
}

using Lines = testkit::LogLines;

TEST(BoardFile, LoadBoardLogsAndYieldsNothingForABoardThatCannotLoad) {
    auto sink = std::make_shared<Lines>();
    engine::SetLogSink(sink);
    const auto missing = LoadBoard("no-such-board");
    const auto online = LoadBoard("online");
    // The sink is swapped out before the first ASSERT, because a failing ASSERT leaves the test at
    // once and would keep it installed. Both loads ran under it, so the single line expected below
    // also shows that the good load logged nothing.
    engine::SetLogSink(nullptr);
    EXPECT_FALSE(missing.has_value());
    ASSERT_EQ(sink->lines.size(), 1u);
    EXPECT_NE(sink->lines[0].find("no-such-board.json: cannot be read"), std::string::npos);
    ASSERT_TRUE(online.has_value());
    EXPECT_EQ(online->size(), LoadBoardFile(BoardFilePath("online")).size());
}

TEST(BoardFile, ValidatorCatchesModelsBuiltInCode) {
    BoardModel b = LoadBoardFile(Fixture("small.json"));
    ASSERT_FALSE(ValidateBoard(b).has_value());

    // Each change goes into its own copy of a board that passes, so faults do not mix.
    // ValidateBoard gives an optional, and an empty one is unequal to any text, so an overlooked
    // fault fails the check.
    BoardModel tooFewTrees = b;
    tooFewTrees.treeTiles.pop_back();
    EXPECT_EQ(ValidateBoard(tooFewTrees), "12 trees, expected 13");

    BoardModel treeOnHome = b;
    treeOnHome.treeTiles[0] = 0;
    EXPECT_EQ(ValidateBoard(treeOnHome), "tree on home tile 1");

    BoardModel noKey = b;
    noKey.keyTiles.clear();
    EXPECT_EQ(ValidateBoard(noKey), "no key tile");

    BoardModel tooBig = b;
    // With the limit at 115 this makes 116 tiles. The added tile is blank, yet the size is the
    // fault that must be reported.
    tooBig.tiles.resize(kMaxBoardTiles + 1);
    EXPECT_EQ(ValidateBoard(tooBig), "116 tiles, more than 115");
}

// The tutorial's scripted walks, as the board file keeps them: each a run of neighbouring tiles,
// each starting next to where the pawn stands (the first walk leaves from the start tile itself),
// the player's ending on the key tile 46 after a double jump to a tree.
TEST(BoardFile, TutorialWalksAreRunsOfNeighbouringTilesOnTheOnlineBoard) {
    const BoardModel b = LoadBoardFile(BoardFilePath("online"));
    const std::optional<TutorialTiles> tutorial = LoadTutorialTiles("online");
    ASSERT_TRUE(tutorial.has_value());
    const TutorialTiles& t = *tutorial;
    EXPECT_EQ(t.pathDouble, 48);
    // Takes ids but searches indices. It looks just at the links leaving fromId, so a one-way link
    // counts in its own direction.
    auto linked = [&](int fromId, int toId) {
        const auto& links = b[fromId - 1].links;
        return std::find(links.begin(), links.end(), toId - 1) != links.end();
    };
    // Walks and double jumps in order; a jump lists only its target.
    struct Walk {
        std::vector<int> ids;
        bool jump = false;
    };
    auto check = [&](const char* who, const std::vector<Walk>& walks) {
        int at = b[b.StartTile()].idPosition;
        for (const Walk& w : walks) {
            if (w.jump) {
                const int target = w.ids.front();
                EXPECT_GE(b[target - 1].tree, 0) << who << ": the jump lands on a tree";
                at = target;
                continue;
            }
            for (size_t i = 0; i < w.ids.size(); ++i) {
                const int id = w.ids[i];
                // A walk may list the start tile itself: with the pawn on 1, a walk 1, 2 accepts 1
                // without a link and then needs the link 1 -> 2.
                const bool fromStart = i == 0 && id == at && at == 1;
                EXPECT_TRUE(fromStart || linked(at, id)) << who << ": " << at << " -> " << id;
                at = id;
            }
        }
        return at;
    };
    ASSERT_EQ(t.playerWalks.size(), 4u);
    ASSERT_EQ(t.opponentWalks.size(), 4u);
    const int playerEnd = check("player", {{t.playerWalks[0]},
                                           {t.playerWalks[1]},
                                           {{t.pathDouble}, true},
                                           {t.playerWalks[2]},
                                           {t.playerWalks[3]}});
    EXPECT_EQ(t.playerWalks[2].back(), t.path1);
    EXPECT_EQ(t.playerWalks[3].back(), t.path2);
    // playerEnd is the last id of the last walk, so together with the check above, path2 must be
    // the key tile as well.
    EXPECT_EQ(playerEnd, OnlineKeyTileId);
    EXPECT_TRUE(b[OnlineKeyTileId - 1].keyLocation);
    std::vector<Walk> opponent;
    for (const auto& ids : t.opponentWalks) opponent.push_back({ids});
    check("opponent", opponent);
    // The tiles the scripted walks land on (other than the jump) hold no tree.
    for (const auto* walks : {&t.playerWalks, &t.opponentWalks}) {
        for (const auto& walk : *walks) EXPECT_EQ(b[walk.back() - 1].tree, -1) << walk.back();
    }
}

TEST(BoardFile, TutorialTilesOfAnotherFormAreRefused) {
    // The samples in turn lack the tutorial object, lack opponentWalks, name tile 0, hold an empty
    // walk, give path1 as a string, and are not JSON.
    const char* bad[] = {
        R"({"tiles": []})",
        R"({"tutorial": {"pathDouble": 48, "path1": 40, "path2": 46, "playerWalks": [[1]]}})",
        R"({"tutorial": {"pathDouble": 0, "path1": 40, "path2": 46, "playerWalks": [],
            "opponentWalks": []}})",
        R"({"tutorial": {"pathDouble": 48, "path1": 40, "path2": 46, "playerWalks": [[]],
            "opponentWalks": []}})",
        R"({"tutorial": {"pathDouble": 48, "path1": "40", "path2": 46, "playerWalks": [],
            "opponentWalks": []}})",
        "not json",
    };
    for (const char* text : bad) EXPECT_FALSE(ParseTutorialTiles(text, "bad").has_value()) << text;
    const auto good = ParseTutorialTiles(
        R"({"tutorial": {"pathDouble": 3, "path1": 4, "path2": 5, "playerWalks": [[1, 2]],
            "opponentWalks": [[2]]}})",
        "good");
    ASSERT_TRUE(good.has_value());
    // The extra parentheses keep the commas inside the braces from splitting this into several
    // macro arguments.
    EXPECT_EQ(*good, (TutorialTiles{3, 4, 5, {{1, 2}}, {{2}}}));
}

}  // namespace
}  // namespace forest
