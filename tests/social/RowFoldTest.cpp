// The expandable rows of the tabbed friends screen and of the clan member list on the virtual
// clock: "Open" unfolds the row's action part over a quarter second, "Close" folds it away (its
// buttons then take no taps), and a row collapsed by hand opens to its full size again.
#include "app/scenes/RowClips.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/scenes/ClanScreen.h"
#include "app/scenes/FriendsScreens.h"
#include "app/scenes/SceneKit.h"
#include "backend/ApiTypes.h"
#include "chat/ClanPanel.h"
#include "engine/GameObject.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "social/FriendsListUI.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;

struct Row {
    GameObject* root = nullptr;
    GameObject* part = nullptr;    // what folds
    GameObject* button = nullptr;  // a button inside it
    std::function<void()> open, close;
};

struct Stage {
    testkit::Harness h;
    GameObject* canvas = nullptr;
    Stage() {
        engine::Presentation::EnsureInstalled();
        canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), 800, 600);
        BuildFriendsScreens(canvas->transform());
        clanscene::RegisterTemplates();
    }
    Row Friend() {
        GameObject* go = engine::Object::Instantiate("FriendPanelRow", canvas->transform());
        auto* row = go->GetComponent<FriendPanel>();
        backend::Friend record;
        record.user.username = "sara";
        row->Init(record);  // binds the row's own button
        return {go, go->transform()->Find("Bottom")->gameObject(),
                go->transform()->Find("Bottom/Block")->gameObject(),
                [row] { row->_friendButton->Press(); }, [row] { row->_friendButton->Press(); }};
    }
    Row Member() {
        GameObject* go = engine::Object::Instantiate(clanscene::kMemberRow, canvas->transform());
        auto* row = go->GetComponent<ClanUserEntry>();
        return {go, go->transform()->Find("Actions")->gameObject(),
                go->transform()->Find("Actions/Profile")->gameObject(),
                [row] { row->ShowInteractionPanel(); }, [row] { row->HideInteractionPanel(); }};
    }
};

float ScaleY(GameObject* go) {
    return go->transform()->localScale().y;
}

class RowFoldByKind : public ::testing::TestWithParam<const char*> {};

TEST_P(RowFoldByKind, OpensAndClosesOverAQuarterSecond) {
    Stage s;
    const Row row = std::string(GetParam()) == "friend" ? s.Friend() : s.Member();
    s.h.RunFrames(1);
    EXPECT_FALSE(row.part->activeSelf()) << "a new row starts folded";
    EXPECT_FALSE(row.button->activeInHierarchy());

    row.open();
    s.h.RunFor(scenes::kRowFoldSeconds / 2);
    EXPECT_TRUE(row.part->activeSelf());
    EXPECT_GT(ScaleY(row.part), 0.2f);
    EXPECT_LT(ScaleY(row.part), 0.8f);
    s.h.RunFor(scenes::kRowFoldSeconds);
    EXPECT_FLOAT_EQ(ScaleY(row.part), 1);
    EXPECT_TRUE(row.button->activeInHierarchy());

    row.close();
    s.h.RunFor(scenes::kRowFoldSeconds / 2);
    EXPECT_TRUE(row.part->activeSelf()) << "still folding";
    s.h.RunFor(scenes::kRowFoldSeconds);
    EXPECT_FALSE(row.part->activeSelf());
    EXPECT_FLOAT_EQ(ScaleY(row.part), 0);

    // Hidden while open and shown again: folded, as a new row.
    row.open();
    s.h.RunFor(scenes::kRowFoldSeconds * 2);
    row.root->SetActive(false);
    row.root->SetActive(true);
    s.h.RunFrames(1);
    EXPECT_FALSE(row.part->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Rows, RowFoldByKind, ::testing::Values("friend", "member"),
                         [](const auto& info) { return std::string(info.param); });

TEST(RowFold, AFriendRowCollapsedByHandOpensToItsFullSize) {
    Stage s;
    const Row row = s.Friend();
    auto* panel = row.root->GetComponent<FriendPanel>();
    auto* bottom = row.part->GetComponent<engine::RectTransform>();
    const engine::Vector2 full = bottom->sizeDelta();
    s.h.RunFrames(1);
    panel->_friendButton->Press();
    s.h.RunFor(scenes::kRowFoldSeconds * 2);

    // Tapping another row collapses this one at once, then folds it.
    panel->Deselect(true);
    EXPECT_EQ(bottom->sizeDelta().y, 0);
    EXPECT_EQ(bottom->sizeDelta().x, full.x);
    EXPECT_FALSE(panel->_panelOpened);
    s.h.RunFor(scenes::kRowFoldSeconds * 2);
    EXPECT_FALSE(row.part->activeSelf());

    panel->_friendButton->Press();
    s.h.RunFor(scenes::kRowFoldSeconds * 2);
    EXPECT_TRUE(panel->_panelOpened);
    EXPECT_EQ(bottom->sizeDelta().y, full.y);
    EXPECT_FLOAT_EQ(ScaleY(row.part), 1);

    // Three taps within one frame: the last one decides the look, as it decides the flag.
    panel->_friendButton->Press();
    panel->_friendButton->Press();
    panel->_friendButton->Press();
    s.h.RunFor(scenes::kRowFoldSeconds * 3);
    EXPECT_FALSE(panel->_panelOpened);
    EXPECT_FALSE(row.part->activeSelf());
}

TEST(RowFold, AMemberRowFollowsTheLastOfQuickShowsAndHides) {
    Stage s;
    const Row row = s.Member();
    auto* entry = row.root->GetComponent<ClanUserEntry>();
    s.h.RunFrames(1);
    entry->ShowInteractionPanel();
    entry->HideInteractionPanel();
    s.h.RunFor(scenes::kRowFoldSeconds * 3);
    EXPECT_FALSE(entry->_isShown);
    EXPECT_FALSE(row.part->activeSelf());
    entry->ShowInteractionPanel();
    s.h.RunFor(scenes::kRowFoldSeconds * 2);
    entry->HideInteractionPanel();
    entry->ShowInteractionPanel();
    s.h.RunFor(scenes::kRowFoldSeconds * 3);
    EXPECT_TRUE(entry->_isShown);
    EXPECT_TRUE(row.part->activeSelf());
    EXPECT_FLOAT_EQ(ScaleY(row.part), 1);
}

}  // namespace
}  // namespace forest
