// The table-unlock panel: targets and labels by language, the progress rule past the target,
// re-display by the panel's counter, and the buttons that open and scroll the shops.
#include "items/TableReward.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "items/DiceManager.h"
#include "items/ShopFixture.h"
#include "items/SkinFixture.h"
#include "items/SkinManager.h"
#include "testkit/Harness.h"
#include "ui/ScrollSanp.h"
#include "ui/ScrollSanpSkin.h"

namespace forest {
namespace {

using engine::GameObject;
using namespace shoptest;

struct Panel {
    testkit::Harness h{0.02};
    ShopWorld world;
    skintest::ScriptedSprites sprites;
    TableReward* panel = nullptr;

    explicit Panel(const char* language = "English") {
        engine::Localization::SetLanguage(language);
        auto* go = GameObject::Create("panel");
        // The panel is built inactive because being shown makes it redo its texts, and the labels
        // it writes to do not exist yet.
        go->SetActive(false);
        panel = go->AddComponent<TableReward>();
        for (auto* l : {&panel->diceName, &panel->yourWin, &panel->winInfo, &panel->text})
            *l = GameObject::Create("label", go->transform())->AddComponent<engine::RtlText>();
        panel->itemImage =
            GameObject::Create("image", go->transform())->AddComponent<engine::Image>();
        h.RunFrame();
    }
    std::string Text() const { return panel->text->text(); }
    std::string YourWin() const { return panel->yourWin->text(); }
    void Settle() { h.RunFrames(2); }
    // Switching off first makes the next line a real change from hidden to shown, whatever state
    // the panel was in; that change is what triggers the re-display.
    void Reshow() {
        panel->gameObject()->SetActive(false);
        panel->gameObject()->SetActive(true);
    }
};

// The dice's sum serves as the number of wins needed: TableDice(3) gives "bonus 3 wins".
Dice TableDice(int sum) {
    Dice d;
    d.diceName = "تاس";
    d.diceNameEn = "Table dice";
    d.diceTag = DiceCategory::Table;
    d.sum = sum;
    return d;
}

// Unlike the dice's sum, the price does not set the target: skins priced 40, 3 and 2 all ask for 5
// wins.
Skin TableSkin(int price) {
    Skin s;
    s.itemName = "کلاه";
    s.itemNameEn = "Champion hat";
    s.tag = SkinCategory::Table;
    s.price = price;
    s.imageNam1 = "Skin2";
    return s;
}

// Reaching the target is not enough: 3 wins of 3 still show as progress, and the fourth unlocks
// the item and blanks the progress text.
TEST(TableRewardProgress, DiceTargetThreeUnlockedOnlyPastIt) {
    const struct {
        int wins;
        const char* heading;
        const char* progress;
    } cases[] = {{2, "Your Wins:", "2 of 3"}, {3, "Your Wins:", "3 of 3"}, {4, "Unlocked", ""}};
    for (const auto& c : cases) {
        Panel p;
        p.world.stat->Win2 = c.wins;
        p.panel->SetValue(TableDice(3), "Dice4");
        EXPECT_EQ(p.Text(), c.heading) << c.wins;
        EXPECT_EQ(p.YourWin(), c.progress) << c.wins;
        EXPECT_EQ(p.panel->diceName->text(), "Table dice");
        EXPECT_EQ(p.panel->winInfo->text(), "bonus 3 wins in a 2 players game");
        EXPECT_EQ(p.panel->diceId, "Dice4");
        EXPECT_TRUE(p.panel->set);
    }
}

TEST(TableRewardProgress, SkinPanelsTargetFiveWithTheirOwnCounterInBothLanguages) {
    {
        Panel p;
        // The two counters fall on different sides of the rule, 5 and 9 against a target of 5, so
        // reading Win6 by mistake would show "Unlocked" instead of "5 of 5".
        p.world.stat->Win4 = 5;
        p.world.stat->Win6 = 9;
        p.panel->SetValueSkin4(TableSkin(40), "Skin4");
        EXPECT_EQ(p.panel->allWin, 5);
        EXPECT_EQ(p.panel->winInfo->text(), "bonus 5 wins in a 4 players game");
        EXPECT_EQ(p.YourWin(), "5 of 5");
        // The image is compared with imageNam1 after a wait, to give the sprite frames in which to
        // arrive.
        p.Settle();
        EXPECT_EQ(skintest::ScriptedSprites::Shows(p.panel->itemImage.TryGet()), "Skin2");
    }
    {
        Panel p("Persian");
        p.world.stat->Win6 = 6;
        p.panel->SetValueSkin6(TableSkin(3), "Skin5");
        EXPECT_EQ(p.panel->diceName->text(), "کلاه");
        EXPECT_EQ(p.panel->winInfo->text(), "جايزه 5 برد در بازي شش نفره");
        EXPECT_EQ(p.Text(), "آزاد شده است");
        EXPECT_EQ(p.YourWin(), "");
    }
    {
        Panel p("Persian");
        p.world.stat->Win4 = 1;
        p.panel->SetValueSkin4(TableSkin(2), "Skin4");
        EXPECT_EQ(p.Text(), "برد های شما:");
        EXPECT_EQ(p.YourWin(), "1 از 5");
    }
}

TEST(TableRewardShown, AFilledPanelRedoesItsProgressByItsCounterAnEmptyOneNothing) {
    Panel p;
    // A city flag alone does not count: until a SetValue call has filled the panel and raised set,
    // showing it writes nothing.
    p.panel->city6 = true;
    p.Reshow();
    EXPECT_EQ(p.Text(), "");
    EXPECT_FALSE(p.panel->set);

    p.world.stat->Win6 = 1;
    p.panel->SetValueSkin6(TableSkin(3), "Skin5");
    EXPECT_EQ(p.YourWin(), "1 of 5");
    // Win6 now gives the unlocked state and Win4 = 0 the locked one, so the heading tells which
    // counter was read. The name label is overwritten to show that the re-display leaves it alone.
    p.world.stat->Win6 = 6;
    p.world.stat->Win4 = 0;
    p.panel->diceName->SetText("kept");
    p.Reshow();
    EXPECT_EQ(p.Text(), "Unlocked");
    EXPECT_EQ(p.panel->diceName->text(), "kept");

    p.panel->city6 = false;
    p.panel->city2 = true;  // city2 is read first
    p.panel->city4 = true;
    // Win2 supplies the count and the target of 5 is left from the skin call, hence "2 of 5";
    // reading Win4 would give "0 of 5".
    p.world.stat->Win2 = 2;
    p.Reshow();
    EXPECT_EQ(p.YourWin(), "2 of 5");
}

TEST(TableRewardButtons, OpenTheShopAndScrollToTheCard) {
    Panel p;
    auto* shops = GameObject::Create("shops");
    p.world.menu->diceShop = Child(shops, "diceShop");
    p.world.menu->skinShop = Child(shops, "skinShop");
    auto* dice = shops->AddComponent<DiceManager>();
    auto* skins = shops->AddComponent<SkinManager>();
    dice->scrollDice = GameObject::Create("diceStrip")->AddComponent<ScrollSanp>();
    skins->scrollSkin = GameObject::Create("skinStrip")->AddComponent<ScrollSanpSkin>();
    for (const char* name : {"Dice3", "Dice4", "Dice5"}) {
        // The cards go straight into the strip's list and need just a name, as the search goes by
        // name and its result is an index.
        auto* card = GameObject::Create(name)->AddComponent<Item>();
        card->diceName = name;
        dice->scrollDice->_BttnItem.emplace_back(card);
    }
    for (const char* name : {"Skin4", "Skin0"}) {
        auto* card = GameObject::Create(name)->AddComponent<SkinItem>();
        card->itemName = name;
        skins->scrollSkin->_BttnItem.emplace_back(card);
    }
    p.h.RunFrame();
    p.panel->SetValue(TableDice(3), "Dice4");
    p.panel->ButtonFunction();
    EXPECT_TRUE(On(p.world.menu->diceShop));
    EXPECT_EQ(dice->scrollDice->minButtonNum, 1);
    // Skin0 stands second in its strip, so the 1 comes from its place in the list and not from the
    // digit in its name.
    p.panel->SetValueSkin4(TableSkin(2), "Skin0");
    p.panel->ButtonFunctionSkin();
    EXPECT_TRUE(On(p.world.menu->skinShop));
    EXPECT_EQ(skins->scrollSkin->minButtonNum, 1);
}

}  // namespace
}  // namespace forest
