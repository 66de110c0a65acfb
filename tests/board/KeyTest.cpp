/*
 * Drives guess results, the dealing of faces and the pet's tree marks through simulated frames and
 * compares the visible state with expected values. Guess results run on a full turn rig whose
 * peers record their calls, so a test can check both when an effect happens and how often. The
 * mark tests use a smaller rig of thirteen trees, where the picture under each tree and the order
 * of the deck are set separately. In both, the deck index picks the sought picture from the
 * match's image list.
 */
#include "board/Key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/TurnRig.h"

namespace forest {
namespace {

using testing::TurnRig;

// The deck index is the one the match holds after the guess, so a right guess at index 0 carries 1
// and a wrong one carries 0.
GuessResult Result(bool right, int picture, const char* sender, int deckIndex, int won = 1) {
    GuessResult r;
    r.Guess = right;
    r.ImageNumber = picture;
    r.Sender = sender;
    r.CurrentImageNumber = deckIndex;
    r.TrueAnswer = won;
    return r;
}

struct ResultCase {
    const char* name;
    bool own;
    bool right;
    // Times are in seconds after the result is handed over.
    double revealEnds;  // the reveal's tree goes back
    double cardFlies;   // negative: no card flight
    double sentHome;    // negative: nobody goes home
    int wrongSounds;    // the wrong-guess sound, from result and reveal together
    bool pictureShown;  // the reveal opens
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class GuessResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(GuessResults, ResultsRunAgainstTheirReveal) {
    const ResultCase& c = GetParam();
    TurnRig rig;
    rig.key->StartGame();
    rig.controller->SetPlayerBackToGame(6);
    // Clears the log so that the sound counts below cover this result alone.
    engine::AudioSource::ClearLog();
    // Picture 11 lies under tree 1; the deck moves on to index 1 (picture 7, under tree 0).
    const GuessResult r = Result(c.right, 11, c.own ? "me" : "rival", c.right ? 1 : 0);
    if (c.own) {
        rig.key->GuessMy(r);
    } else {
        rig.key->GuessOpponent(r);
    }
    // Held as a plain pointer because the checks below look at the same object after the reveal
    // has closed.
    engine::GameObject* shown = rig.reveal->treeGuess.TryGet();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(rig.trees[1]->tree->activeSelf());

    // The recorded call ends in 0 for the own seat and in 1 for the rival's.
    const std::string card = c.own ? "ShowCardTrue 1 0" : "ShowCardTrue 1 1";
    // Checks a little before and after each moment, in time order (waits end on frames).
    rig.harness.SetFrameSeconds(0.002);
    // The checks capture locals by reference and run within this test, while those locals are
    // still alive. The flag tells a check which side of its moment it is on.
    std::vector<std::pair<double, std::function<void(bool after)>>> checks;
    if (c.cardFlies > 0) {
        checks.push_back({c.cardFlies, [&](bool after) {
                              EXPECT_EQ(rig.peers.Count(card), after ? 1 : 0);
                              EXPECT_EQ(rig.key->showBoxTrue->activeSelf(), after);
                          }});
    }
    if (c.sentHome > 0) {
        checks.push_back({c.sentHome, [&](bool after) {
                              if (c.own) {
                                  EXPECT_EQ(rig.peers.Count("ShakeCamera"), after ? 1 : 0);
                              } else {
                                  EXPECT_EQ(rig.peers.Count("SendSeatHome 1"), after ? 1 : 0);
                              }
                          }});
    }
    checks.push_back({c.revealEnds, [&](bool after) {
                          EXPECT_EQ(shown->activeSelf(), !after);
                          EXPECT_EQ(rig.trees[1]->tree->activeSelf(), after);
                      }});
    // Insertion order is not time order: for "other wrong" the trip home at 2.65 is added before
    // the reveal's end at 1.95. Unsorted, the second wait would be negative.
    std::sort(checks.begin(), checks.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    double t = 0;
    // Takes a time counted from the result and runs just the part not yet run, so calls must come
    // with rising times.
    auto until = [&](double at) {
        rig.harness.RunFor(at - t);
        t = at;
    };
    // A moment at 1.7 is checked at 1.67, where the effect must be absent, and at 1.73, where it
    // must be present. With frames of 0.002 s the margin is about fifteen frames on each side.
    for (auto& [at, check] : checks) {
        SCOPED_TRACE(at);
        until(at - 0.03);
        check(false);
        until(at + 0.03);
        check(true);
    }
    // Later than every moment in the table, so the totals below also catch an effect that ran
    // twice.
    until(6);
    EXPECT_EQ(TurnRig::Plays("tree1 sound4"), c.wrongSounds);
    EXPECT_EQ(TurnRig::Plays("tree1 sound0") > 0, c.pictureShown);
    // A right guess moves the deck from entry 0 to entry 1, so the sought picture changes from 11
    // to 7; a wrong guess leaves both as they were.
    EXPECT_EQ(rig.Match().currentImageNumber, c.right ? 1 : 0);
    EXPECT_EQ(rig.key->currentDiamond, c.right ? 7 : 11);
    if (c.own && !c.right) {
        EXPECT_EQ(rig.Here(), 1);
        EXPECT_EQ(rig.peers.Count("ShakeCamera"), 1);
    }
    if (c.own && c.right) {
        EXPECT_EQ(rig.controller->sumTrueAnswer, "1");
    }
    if (!c.own && c.right) {
        EXPECT_EQ(rig.peers.Count("SeatTrueAnswer 1 1"), 1);
    }
    // Six seconds on, guess mode is off after an own result and on after the rival's.
    EXPECT_EQ(rig.controller->keyPositionActivate, !c.own);
    // The banners go 5 s after the result.
    until(7.7);
    EXPECT_FALSE(rig.key->showBoxTrue->activeSelf());
    EXPECT_FALSE(rig.key->showBoxFalse->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuessResults,
    ::testing::Values(ResultCase{"own right", true, true, 4.95, 1.7, -1, 0, true},
                      ResultCase{"own wrong", true, false, 4.95, -1, 2.15, 1, true},
                      ResultCase{"other right", false, true, 4.95, 1.7, -1, 0, true},
                      ResultCase{"other wrong", false, false, 1.95, -1, 2.65, 1, false}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "own right"
        // becomes "own_right".
        std::string n = info.param.name;
        for (char& ch : n) {
            if (ch == ' ') ch = '_';
        }
        return n;
    });

TEST(GuessResults, ResultsOutsideTheBoardChangeNothing) {
    TurnRig rig;
    rig.key->StartGame();
    // Drops the calls made by the start of the match, so an empty list at the end means the
    // results caused none.
    rig.peers.calls.clear();
    const GuessResult bad[] = {Result(true, 5, "me", 1),    // picture 5 lies under no tree
                               Result(true, 11, "me", 14),  // deck index past 13
                               Result(true, 11, "me", -1),
                               Result(false, 11, "nobody", 0)};  // guesser not seated
    for (const GuessResult& r : bad) {
        // Results sent by "me" go through both handlers, so each of them has to reject the bad
        // values by itself.
        if (r.Sender == "me") rig.key->GuessMy(r);
        rig.key->GuessOpponent(r);
    }
    // Effects are delayed, so the test waits past the latest one of a valid result, 4.95 s, before
    // looking.
    rig.harness.RunFor(6);
    EXPECT_TRUE(rig.peers.calls.empty());
    EXPECT_EQ(rig.Match().currentImageNumber, 0);
    EXPECT_FALSE(rig.reveal->treeGuess->activeSelf());
}

TEST(KeyDeal, FacesAreDealtOncePerMatch) {
    TurnRig rig;
    rig.key->StartGame();
    EXPECT_EQ(rig.key->dealtFaces, rig.Match().image);
    EXPECT_EQ(rig.key->currentDiamond, 11);
    // A changed copy swaps the first two pictures, which makes a fresh deal visible: entry 0 is 11
    // in the old faces and 7 in the new.
    MatchState next = rig.Match();
    next.image = {7, 11, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12};
    rig.SetMatch(next);
    rig.key->StartGame();  // a rejoin in the same match keeps the faces
    EXPECT_EQ(rig.key->dealtFaces[0], 11);
    // The reset is what lets the next start deal again; without it the second start above kept 11
    // in front.
    rig.key->ResetGame();
    rig.key->StartGame();
    EXPECT_EQ(rig.key->dealtFaces[0], 7);
    EXPECT_EQ(rig.key->currentDiamond, 7);
}

// Thirteen trees on a row of tiles; pictures 0..12 in tree order unless a case moves one.
struct MarkRig {
    // Declared first, so it exists before the constructor body creates game objects and is
    // destroyed after the other members.
    testkit::Harness harness;
    BoardState match;
    Key* key = nullptr;
    move* controller = nullptr;
    std::vector<box*> trees;

    // The pictures are listed by tree and the image list by deck position; the sought tree is the
    // one whose picture equals the image entry at the deck index.
    explicit MarkRig(PetSpecial pet, std::vector<int> pictures, int deckIndex,
                     std::vector<int> image) {
        controller = engine::GameObject::Create("Pawn")->AddComponent<move>();
        controller->playerFace =
            engine::Ref<PlayerFace>(controller->gameObject()->AddComponent<PlayerFace>());
        controller->playerFace->petActive = true;
        controller->playerFace->petSpecial = pet;
        for (int t = 0; t < 13; ++t) {
            box* b = engine::GameObject::Create("Tree")->AddComponent<box>();
            b->outTree = engine::Ref<engine::GameObject>(engine::GameObject::Create("Out"));
            // Both marks start hidden, so one found showing later was set by the test or by the
            // code it calls.
            b->outTree->SetActive(false);
            b->rememberTree = engine::Ref<engine::GameObject>(engine::GameObject::Create("Mark"));
            b->rememberTree->SetActive(false);
            b->imageNumber = pictures[static_cast<size_t>(t)];
            trees.push_back(b);
            controller->box.emplace_back(b);
        }
        key = engine::GameObject::Create("Key")->AddComponent<Key>();
        key->controller = engine::Ref<move>(controller);
        // The key is given the address of this rig's own match, so the rig must stay in place
        // while the key is used.
        key->Bind(&match, nullptr);
        MatchState m;
        m.image = std::move(image);
        m.currentImageNumber = deckIndex;
        match.Apply(SetMatchFields{std::make_shared<const MatchState>(m)});
    }
    // Lists trees in ascending order whatever order they were marked in, so expected lists must be
    // ascending too.
    std::vector<int> Marked() const {
        std::vector<int> out;
        for (size_t t = 0; t < trees.size(); ++t) {
            if (trees[t]->outTree->activeSelf()) out.push_back(static_cast<int>(t));
        }
        return out;
    }
    std::vector<int> Remembered() const {
        std::vector<int> out;
        for (size_t t = 0; t < trees.size(); ++t) {
            if (trees[t]->rememberTree->activeSelf()) out.push_back(static_cast<int>(t));
        }
        return out;
    }
};

std::vector<int> Identity() {
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

// The board splits into trees 0 to 6 and 7 to 12. A sought tree in the first part marks 7 to 12;
// one in the second marks 0 to 5 and leaves tree 6 bare, so six marks show either way.
TEST(NotHereMarks, HalfTreeChanceMarksTheOtherHalf) {
    const struct {
        const char* name;
        int soughtTree;
        std::vector<int> marked;
    } cases[] = {{"sought under tree 6", 6, {7, 8, 9, 10, 11, 12}},
                 {"sought under tree 7", 7, {0, 1, 2, 3, 4, 5}},
                 {"sought under tree 0", 0, {7, 8, 9, 10, 11, 12}},
                 {"sought under tree 12", 12, {0, 1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> image = Identity();
        // Tree t holds picture t here, so swapping entries 0 and 7 makes picture 7, and with it
        // tree 7, the sought one while the list stays a permutation.
        std::swap(image[0], image[static_cast<size_t>(c.soughtTree)]);  // deck entry 0 is sought
        MarkRig rig(PetSpecial::HalfTreeChance, Identity(), 0, image);
        // Tree 6 is in none of the expected lists, so a mark left standing there fails every case.
        rig.trees[6]->outTree->SetActive(true);  // stale marks go first
        rig.key->ShowOutTree();
        EXPECT_EQ(rig.Marked(), c.marked);
    }
    // The deck used up: nothing is drawn.
    MarkRig done(PetSpecial::HalfTreeChance, Identity(), 13, Identity());
    done.key->ShowOutTree();
    EXPECT_TRUE(done.Marked().empty());
}

// With the deck at index 3, entries 0 to 2 count as found: pictures 4, 9 and 2, which lie under
// the trees of the same numbers. A pet of another kind marks nothing from the same state.
TEST(NotHereMarks, TikTreeMarksTheFoundPictures) {
    std::vector<int> image = {4, 9, 2, 0, 1, 3, 5, 6, 7, 8, 10, 11, 12};
    MarkRig rig(PetSpecial::TikTree, Identity(), 3, image);
    rig.key->ShowOutTree();
    EXPECT_EQ(rig.Marked(), (std::vector<int>{2, 4, 9}));
    MarkRig other(PetSpecial::FiveLastSee, Identity(), 3, image);
    other.key->ShowOutTree();
    EXPECT_TRUE(other.Marked().empty());
}

// The pet takes the last entries of the seen list, up to its own number, or the whole list when it
// is shorter. Repeats are not merged first: the last two of 3, 5, 5 are both 5, so one tree is
// marked.
TEST(PetMarks, ThePetMarksTheLastTreesSeen) {
    const struct {
        const char* name;
        PetSpecial pet;
        bool active;
        std::vector<int> seen;
        std::vector<int> marked;
    } cases[] = {
        {"one, of three seen", PetSpecial::OneLastSee, true, {3, 5, 8}, {8}},
        {"two, of three seen", PetSpecial::TwoLastSee, true, {3, 5, 8}, {5, 8}},
        {"three, of two seen", PetSpecial::TreeLastSee, true, {3, 5}, {3, 5}},
        {"five, of six seen", PetSpecial::FiveLastSee, true, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"two, a repeat counts twice", PetSpecial::TwoLastSee, true, {3, 5, 5}, {5}},
        {"half-board pet marks nothing here", PetSpecial::HalfTreeChance, true, {3}, {}},
        {"pet put away", PetSpecial::FiveLastSee, false, {3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarkRig rig(c.pet, Identity(), 0, Identity());
        // Overrides the rig's default of an active pet, for the case where it is put away.
        rig.controller->playerFace->petActive = c.active;
        rig.controller->memoriesMe = c.seen;
        rig.controller->ShowTreePet();
        EXPECT_EQ(rig.Remembered(), c.marked);
    }
}

// Reversed pictures put picture 12 - t under tree t, so pictures and tree numbers cannot be
// confused: 12, 0, 5 become trees 0, 12, 7. The two-tree pet then marks the last two, 12 and 7.
TEST(PetMarks, RejoinRebuildsTheTreesSeenFromPictures) {
    std::vector<int> pictures = Identity();
    std::reverse(pictures.begin(), pictures.end());
    MarkRig rig(PetSpecial::TwoLastSee, pictures, 0, Identity());
    rig.controller->SetMemoriesToBack({12, 0, 5});
    EXPECT_EQ(rig.controller->memoriesMe, (std::vector<int>{0, 12, 7}));
    EXPECT_EQ(rig.Remembered(), (std::vector<int>{7, 12}));
    EXPECT_EQ(rig.trees[7]->rememberTreeImage, 5);
}

}  // namespace
}  // namespace forest
