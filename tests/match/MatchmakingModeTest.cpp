// The mode picker: each table's labels, fee, picture and buttons, the party guard, the stored
// mode, and Play handing the table to the match hub.
#include "match/ModeManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "match/NakamaManager.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

// Serves as the picker's ports and, in a separate instance, as the hub's. Calls are kept by name
// in order, while the party state is plain data that a test can change between steps.
class PickerPorts : public MatchmakingPorts {
  public:
    std::vector<std::string> calls;
    bool party = false;
    int members = 0;
    void ShowLoading() override { calls.push_back("ShowLoading"); }
    void HideMode() override { calls.push_back("HideMode"); }
    void BackLate() override { calls.push_back("BackLate"); }
    // The fee gives away the slot that was asked for: "ورودي : 103" in the city6 row means slot 3,
    // since 100 + 3 = 103.
    int CoinFee(int slot) const override { return 100 + slot; }
    bool InTheParty() const override { return party; }
    int PartyMemberCount() const override { return members; }
    void CloseParty() override { calls.push_back("CloseParty"); }
    // Compares whole names and gives 0 for a call that was never made, so a test can also expect
    // silence.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

class MatchmakingModeTest : public ::testing::Test {
  protected:
    // A picker whose labels start as the scene set them; `saved` is the stored mode, if any.
    void Build(const char* saved = nullptr) {
        // Stored before the picker exists, so its start-up finds the mode. With null nothing is
        // written and the stored value stays as it was.
        if (saved) engine::Prefs::SetString(ModeManager::kModeSaveKey, saved);
        auto* object = engine::GameObject::Create("picker");
        picker = object->AddComponent<ModeManager>();
        picker->SetPorts(ports);
        picker->modeNameText = engine::GameObject::Create("label")->AddComponent<engine::RtlText>();
        // A marker: a label that still reads "scene" was not touched by the picker.
        picker->modeNameText->SetText("scene");
        picker->feeTable = engine::GameObject::Create("fee")->AddComponent<engine::RtlText>();
        picker->feeTable->SetText("scene");
        picker->modeImage = engine::GameObject::Create("image")->AddComponent<engine::Image>();
        // Goes through the addresses of the fields, so the one loop both creates each object and
        // stores it in the picker. All start inactive, so one found active was switched on by the
        // picker.
        for (auto* field : {&picker->search, &picker->addFriends, &picker->playButton,
                            &picker->noFriendsJoined, &picker->errorBadMode}) {
            *field = engine::GameObject::Create("button");
            (*field)->SetActive(false);
        }
        picker->player2 = Picture("player2");
        picker->player4 = Picture("player4");
        picker->player6 = Picture("player6");
        picker->friendsPlay = Picture("friendsPlay");
        picker->dualPlay = Picture("dualPlay");
        // The picker's start-up work happens in this frame: the play button was switched off
        // above, yet tests find it on straight after Build. Every field therefore has to be set
        // before this line.
        harness.RunFrames(1);
    }
    // Each picture is a blank sprite known only by its address. The picker's field keeps it alive;
    // the map stores just the raw pointer and the name.
    engine::SpritePtr Picture(const std::string& name) {
        auto sprite = std::make_shared<engine::Sprite>();
        pictures[sprite.get()] = name;
        return sprite;
    }
    std::string PictureName() const {
        const auto sprite = picker->modeImage->sprite();
        // No sprite reads as "none". A sprite that was not made by Picture makes at() throw, so a
        // stray image cannot pass for a known one.
        return sprite ? pictures.at(sprite.get()) : "none";
    }
    std::map<const engine::Sprite*, std::string> pictures;

    testkit::Harness harness;
    // Shared with the picker, so changes a test makes after Build are what the picker sees on its
    // next call.
    std::shared_ptr<PickerPorts> ports = std::make_shared<PickerPorts>();
    // Null until Build has run.
    ModeManager* picker = nullptr;
};

// One row of the table. Rows name only the fields that matter, and the rest become false or 0.
// Those defaults are still checked: the city1 row, for instance, also demands that addFriends,
// search and errorBadMode stay off.
struct ModeCase {
    const char* name;
    // Kept apart from the name because city1 is tried in three rows, and test names must differ.
    const char* mode;
    bool party;
    int members;
    const char* label;  // "scene": unchanged
    const char* fee;
    const char* picture;
    bool addFriends, search, errorBadMode;
    // The exact number of CloseParty calls expected from one SetMode, from 0 to 2 in this table.
    int closes;
};

// gtest uses this to print the parameter, so a failure shows the row's name instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ModeCase& c) {
    return os << c.name;
}

class MatchmakingModeTable : public MatchmakingModeTest,
                             public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MatchmakingModeTable, SetModeShowsTheTable) {
    const ModeCase& c = GetParam();
    // Starts from a finished city1 screen with no party yet. The lines below then wipe the calls,
    // labels and picture that start-up left behind, so the checks see only what SetMode does.
    Build("city1");
    ports->calls.clear();
    picker->modeNameText->SetText("scene");
    picker->feeTable->SetText("scene");
    picker->modeImage->SetSprite(nullptr);
    // Set after Build, so that start-up is not affected by the party and the guard meets it first
    // in SetMode.
    ports->party = c.party;
    ports->members = c.members;

    picker->SetMode(c.mode);
    // The picker's string is compared by content, not by pointer.
    EXPECT_EQ(picker->modeName, c.mode);
    EXPECT_EQ(picker->modeNameText->text(), c.label);
    EXPECT_EQ(picker->feeTable->text(), c.fee);
    EXPECT_EQ(PictureName(), c.picture);
    EXPECT_EQ(picker->addFriends->activeSelf(), c.addFriends);
    EXPECT_EQ(picker->search->activeSelf(), c.search);
    EXPECT_TRUE(picker->playButton->activeSelf());
    EXPECT_EQ(picker->errorBadMode->activeSelf(), c.errorBadMode);
    EXPECT_EQ(ports->Count("CloseParty"), c.closes);
    // These last three hold in every row, even for city3, which has no labels of its own: the
    // picker closes once, goes back once and stores the mode.
    EXPECT_EQ(ports->Count("HideMode"), 1);
    EXPECT_EQ(ports->Count("BackLate"), 1);
    EXPECT_EQ(engine::Prefs::GetString(ModeManager::kModeSaveKey), c.mode);
}

// The fees run through slots 0 to 6 in the order city1, city2, city4, city6, friends, duel1,
// duel2, giving 100 to 106. The party rows differ in size: two members choosing city1 get
// errorBadMode and one close, a single member gets no error and two closes, and friends leaves the
// party open. city3 changes no label or picture and closes nothing.
INSTANTIATE_TEST_SUITE_P(Modes, MatchmakingModeTable,
                         ::testing::Values(ModeCase{.name = "city1",
                                                    .mode = "city1",
                                                    .label = "جنگل ۲ نفره",
                                                    .fee = "ورودي : 100",
                                                    .picture = "player2",
                                                    .closes = 1},
                                           ModeCase{.name = "city2",
                                                    .mode = "city2",
                                                    .label = "جنگل ۲ نفره",
                                                    .fee = "ورودي : 101",
                                                    .picture = "player2",
                                                    .closes = 1},
                                           ModeCase{.name = "city4",
                                                    .mode = "city4",
                                                    .label = "جنگل ۴ نفره",
                                                    .fee = "ورودي : 102",
                                                    .picture = "player4",
                                                    .closes = 1},
                                           ModeCase{.name = "city6",
                                                    .mode = "city6",
                                                    .label = "جنگل ۶ نفره",
                                                    .fee = "ورودي : 103",
                                                    .picture = "player6",
                                                    .closes = 1},
                                           ModeCase{.name = "friendsKeepsTheParty",
                                                    .mode = "friends",
                                                    .party = true,
                                                    .members = 3,
                                                    .label = "بازی دوستانه",
                                                    .fee = "ورودي : 104",
                                                    .picture = "friendsPlay",
                                                    .addFriends = true,
                                                    .errorBadMode = true,
                                                    .closes = 0},
                                           ModeCase{.name = "duel1",
                                                    .mode = "duel1",
                                                    .label = "بازی گروهی ۲ به ۲",
                                                    .fee = "ورودي : 105",
                                                    .picture = "dualPlay",
                                                    .addFriends = true,
                                                    .search = true,
                                                    .closes = 1},
                                           ModeCase{.name = "duel2",
                                                    .mode = "duel2",
                                                    .label = "بازی گروهی ۳ به ۳",
                                                    .fee = "ورودي : 106",
                                                    .picture = "dualPlay",
                                                    .addFriends = true,
                                                    .search = true,
                                                    .closes = 1},
                                           ModeCase{.name = "bigPartyToCity1",
                                                    .mode = "city1",
                                                    .party = true,
                                                    .members = 2,
                                                    .label = "جنگل ۲ نفره",
                                                    .fee = "ورودي : 100",
                                                    .picture = "player2",
                                                    .errorBadMode = true,
                                                    .closes = 1},
                                           ModeCase{.name = "smallPartyToCity1",
                                                    .mode = "city1",
                                                    .party = true,
                                                    .members = 1,
                                                    .label = "جنگل ۲ نفره",
                                                    .fee = "ورودي : 100",
                                                    .picture = "player2",
                                                    .closes = 2},
                                           ModeCase{.name = "noPickerCase",
                                                    .mode = "city3",
                                                    .label = "scene",
                                                    .fee = "scene",
                                                    .picture = "none",
                                                    .closes = 0}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             // Becomes the last part of the test's name, so it may hold only
                             // letters and digits and must be unique in the table.
                             return std::string(info.param.name);
                         });

// A stored mode that the picker has no labels for is kept as it is, not swapped for a default, and
// Play stays available.
TEST_F(MatchmakingModeTest, SavedModeWithoutPickerCaseKeepsTheSceneLabels) {
    for (const char* saved : {"city3", "event1"}) {
        SCOPED_TRACE(saved);
        Build(saved);
        EXPECT_EQ(picker->modeName, saved);
        EXPECT_EQ(picker->modeNameText->text(), "scene");
        EXPECT_EQ(picker->feeTable->text(), "scene");
        EXPECT_EQ(PictureName(), "none");
        EXPECT_TRUE(picker->playButton->activeSelf());
        // The loop builds a second picker, so the first is switched off, destroyed and given a
        // frame before the next Build.
        picker->gameObject()->SetActive(false);
        engine::Object::Destroy(picker->gameObject());
        harness.RunFrames(1);
    }
}

TEST_F(MatchmakingModeTest, FriendsModeFromThePartyIsNotStored) {
    // city2 is the stored mode that has to survive the switch to friends.
    Build("city2");
    ports->party = true;
    ports->members = 2;
    // Drops whatever start-up recorded, so the empty list at the end speaks for
    // ChangeToFriendsMode alone.
    ports->calls.clear();
    picker->ChangeToFriendsMode();
    EXPECT_EQ(picker->modeName, "friends");
    EXPECT_EQ(picker->modeNameText->text(), "بازی دوستانه");
    EXPECT_EQ(picker->feeTable->text(), "ورودي : 104");
    EXPECT_TRUE(picker->addFriends->activeSelf());
    // This is the difference from SetMode("friends"), which does store the mode. The next start
    // therefore returns to city2.
    EXPECT_EQ(engine::Prefs::GetString(ModeManager::kModeSaveKey), "city2");
    // No call at all: the party is not closed, and the mode screen is neither hidden nor left.
    EXPECT_TRUE(ports->calls.empty());
}

TEST_F(MatchmakingModeTest, PlayHandsTheTableToTheHub) {
    auto* hubObject = engine::GameObject::Create("hub");
    // The test never hands the hub to the picker, so the hub has to exist before Play is pressed.
    auto* hub = hubObject->AddComponent<NakamaManager>();
    // Separate from the picker's ports, so a ShowLoading counted here can only have come from the
    // hub.
    auto hubPorts = std::make_shared<PickerPorts>();
    hub->SetMatchmakingPorts(hubPorts);
    std::vector<std::string> rpcs;
    // The reply is held back, which stops the hub at its status check; that is why only one
    // request is expected later.
    engine::TaskCompletionSource<nlohmann::json> statusReply;
    hub->server = {};
    hub->server.isConnected = [] { return true; };
    // Captures locals by reference, so the hub may call this only while the test body is running.
    hub->server.rpc = [&](std::string id, std::string) {
        rpcs.push_back(id);
        return statusReply.GetTask();
    };
    Build("friends");
    harness.RunFrames(1);

    // A party of one: told, nothing asked.
    ports->members = 1;
    // In friends mode with a single member, Play shows the notice and goes no further: no request
    // and no loading screen.
    picker->MatchMaker();
    EXPECT_TRUE(picker->noFriendsJoined->activeSelf());
    EXPECT_TRUE(rpcs.empty());
    EXPECT_EQ(hubPorts->Count("ShowLoading"), 0);

    picker->SetMode("city1");
    picker->MatchMaker();
    // No frame has run since Play, so the request goes out within the call itself.
    EXPECT_EQ(rpcs, (std::vector<std::string>{"getServerStatus"}));
    EXPECT_EQ(hubPorts->Count("ShowLoading"), 1);

    // The status check now fails. The frame lets the waiting hub take up the exception, after
    // which the search must no longer count as started.
    statusReply.SetException(std::make_exception_ptr(std::runtime_error("no answer")));
    harness.RunFrames(1);
    EXPECT_FALSE(hub->StartedMatchMaker);

    picker->HidePlayGame();
    EXPECT_FALSE(picker->playButton->activeSelf());
    picker->ShowPlayGame();
    EXPECT_TRUE(picker->playButton->activeSelf());
}

}  // namespace
}  // namespace forest
