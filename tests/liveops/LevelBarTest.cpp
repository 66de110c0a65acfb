// The level bar over its three tiers and the bar-edge marker.
#include "liveops/LevelBar.h"

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "engine/Transform.h"

namespace forest::eventtest {
namespace {

// Walks one bar through the tiers by setting level and xp and calling CalculateLevel directly, so
// no frame has to run between cases.
TEST(LevelBar, TiersAsATable) {
    struct Case {
        int level, xp;
        const char* text;
        float fill;
    };
    // The xp is a running total and the text shows the part above the level's start. Level 10
    // starts at 2250, so 2500 reads 250/500 and fills half. More than the level needs is capped:
    // 80 at level 1 reads 50/50.
    const Case cases[] = {
        {1, 30, "30/50", 0.6f},
        {1, 50, "50/50", 1},
        {1, 80, "50/50", 1},
        {10, 2500, "250/500", 0.5f},
        {200, static_cast<int>(XPManager::Base(200)), "0/10450", 0},
        {250, 2'000'000'000, "35450/35450", 1},
        {300, 0, "max", 1},
        {0, 0, "0/0", 1},
    };
    testkit::Harness h;
    auto* go = GameObject::Create("level");
    auto* bar = go->AddComponent<XPManager>();
    bar->Text_Level = Label(go);
    bar->Text_Xp = Label(go);
    bar->xpBar = Picture(go);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "L" << c.level << " xp " << c.xp);
        bar->level = c.level;
        XPManager::xp = c.xp;
        bar->CalculateLevel();
        EXPECT_EQ(Text(bar->Text_Level), std::to_string(c.level));
        EXPECT_EQ(Text(bar->Text_Xp), c.text);
        EXPECT_FLOAT_EQ(bar->xpBar->fillAmount(), c.fill);
    }
    // The xp is static, so it is put back to 0 for the tests that follow.
    XPManager::xp = 0;
}

TEST(LevelBar, ShownHalfASecondAfterEachEnable) {
    testkit::Harness h(0.02);
    auto* go = GameObject::Create("level");
    auto* bar = go->AddComponent<XPManager>();
    bar->Text_Level = Label(go);
    bar->Text_Xp = Label(go);
    bar->level = 2;
    XPManager::xp = 60;
    // At 0.4 seconds the label is still blank; the next 0.2 carry the time past the half second.
    h.RunFor(0.4);
    EXPECT_EQ(Text(bar->Text_Level), "");
    h.RunFor(0.2);
    EXPECT_EQ(Text(bar->Text_Level), "2");
    // Level 2 starts at 50, which leaves 10 of the 60.
    EXPECT_EQ(Text(bar->Text_Xp), "10/100");
    XPManager::xp = 0;
}

TEST(EdgeMarker, RidesTheFillEndOfAFilledBarOnly) {
    testkit::Harness h;
    auto make = [](engine::Image::Type type, float fill) {
        auto* go = GameObject::Create("bar");
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 20});
        auto* image = go->AddComponent<engine::Image>();
        image->type = type;
        image->SetFillAmount(fill);
        auto* marker = GameObject::Create("edge", go->transform());
        marker->AddComponent<engine::RectTransform>();
        marker->transform()->SetLocalPosition({7, 3, 0});
        // Added last, when the marker child is already in place.
        go->AddComponent<SetCorner>();
        return marker;
    };
    auto* half = make(engine::Image::Type::Filled, 0.5f);
    auto* empty = make(engine::Image::Type::Filled, 0);
    auto* simple = make(engine::Image::Type::Simple, 0.5f);
    h.RunFrame();
    // Half of the 400 width is 200 and the marker stands 20 short of it, at 180; its height stays
    // as set.
    EXPECT_FLOAT_EQ(half->transform()->localPosition().x, 180);
    EXPECT_FLOAT_EQ(half->transform()->localPosition().y, 3);
    EXPECT_TRUE(half->activeSelf());
    // An empty bar hides its marker, while a bar of the Simple type leaves it untouched at 7.
    EXPECT_FALSE(empty->activeSelf());
    EXPECT_FLOAT_EQ(simple->transform()->localPosition().x, 7);
    EXPECT_TRUE(simple->activeSelf());
}

}  // namespace
}  // namespace forest::eventtest
