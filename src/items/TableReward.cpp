/*
 * Fills and refreshes a panel that compares the player's win count with the number needed to
 * unlock an item. The SetValue methods store the item's name and target and then call Progress,
 * which writes the result; OnEnable repeats only that last step with fresh counts. Counts come
 * from the player panel held by MenuManager. The stored diceId serves dice and skins alike and
 * tells the buttons where to scroll.
 */
#include "items/TableReward.h"

#include "core/PlayerStatPanel.h"
#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "items/DiceManager.h"
#include "items/SkinManager.h"
#include "ui/MenuManager.h"

namespace forest {

namespace {

PlayerStatPanel* Stat() {
    auto* menu = MenuManager::Instance();
    return menu ? menu->myGetPlayerStat.TryGet() : nullptr;
}

// The member pointer selects which counter to read, so one helper serves the three table sizes.
// With no menu or player panel the count is 0.
int Wins(int PlayerStatPanel::*counter) {
    auto* stat = Stat();
    return stat ? stat->*counter : 0;
}

void Put(const engine::Ref<engine::RtlText>& label, const std::string& value) {
    if (auto* l = label.TryGet()) l->SetText(value);
}

// An empty name or a sprite that cannot be found leaves the present picture in place.
void PutTexture(const engine::Ref<engine::Image>& die, const std::string& name) {
    auto* target = die.TryGet();
    if (target == nullptr || name.empty()) return;
    if (auto sprite = engine::AssetCatalogue::LoadSprite(name)) target->SetSprite(sprite);
}

}  // namespace

void TableReward::SetValue(const Dice& record, const std::string& cardName) {
    const bool persian = engine::Localization::IsPersian();
    diceId = cardName;
    Put(diceName, persian ? record.diceName : record.diceNameEn);
    dice1Texture = record.diceTexture1;
    dice2Texture = record.diceTexture2;
    PutTexture(dice1, dice1Texture);
    PutTexture(dice2, dice2Texture);
    // Must be set before Progress, which compares the wins with this field. Dice bring their own
    // target, while skins share kSkinTarget.
    allWin = record.sum;
    const std::string target = std::to_string(allWin);
    Put(winInfo, persian ? "جايزه " + target + " برد در بازي دو نفره"
                         : "bonus " + target + " wins in a 2 players game");
    Progress(Wins(&PlayerStatPanel::Win2));
    set = true;
}

void TableReward::SetValueSkin4(const Skin& record, const std::string& cardName) {
    SetSkin(record, cardName, " برد در بازي چهار نفره", " wins in a 4 players game",
            Wins(&PlayerStatPanel::Win4));
}

void TableReward::SetValueSkin6(const Skin& record, const std::string& cardName) {
    SetSkin(record, cardName, " برد در بازي شش نفره", " wins in a 6 players game",
            Wins(&PlayerStatPanel::Win6));
}

// Common part of the two skin panels, which differ only in the table wording and the win counter.
// The picture loads in the background, so the texts may appear before it.
void TableReward::SetSkin(const Skin& record, const std::string& cardName, const char* tableFa,
                          const char* tableEn, int wins) {
    const bool persian = engine::Localization::IsPersian();
    diceId = cardName;
    Put(diceName, persian ? record.itemName : record.itemNameEn);
    texture = record.imageNam1;
    engine::Forget(SkinManager::Load(itemImage, texture));
    allWin = kSkinTarget;
    const std::string target = std::to_string(allWin);
    Put(winInfo, persian ? "جايزه " + target + tableFa : "bonus " + target + tableEn);
    Progress(wins);
    set = true;
}

// "Unlocked" only past the target; at the target the panel still shows t of t.
void TableReward::Progress(int wins) {
    const bool persian = engine::Localization::IsPersian();
    // With a target of 5, 5 wins still read "5 of 5" and 6 wins read "Unlocked" with the count
    // cleared.
    if (allWin < wins) {
        Put(text, persian ? "آزاد شده است" : "Unlocked");
        Put(yourWin, "");
        return;
    }
    const std::string target = std::to_string(allWin);
    Put(yourWin, std::to_string(wins) + (persian ? " از " + target : " of " + target));
    Put(text, persian ? "برد های شما:" : "Your Wins:");
}

void TableReward::OnEnable() {
    // Before the first fill the target is 0, so a single win would already read as unlocked.
    if (!set) return;
    // The first flag set decides, in this order; with none set the panel keeps the progress text
    // from its last fill.
    if (city2)
        Progress(Wins(&PlayerStatPanel::Win2));
    else if (city4)
        Progress(Wins(&PlayerStatPanel::Win4));
    else if (city6)
        Progress(Wins(&PlayerStatPanel::Win6));
}

void TableReward::ButtonFunction() {
    // The shop is opened before the scroll, so the card is sought in a shop already on screen.
    // With no shop or scroll the player just stays at the top level of that call.
    if (auto* menu = MenuManager::Instance()) menu->ShowDiceShop();
    auto* shop = DiceManager::Instance();
    if (auto* scroll = shop ? shop->scrollDice.TryGet() : nullptr) scroll->GotoPosition(diceId);
}

void TableReward::ButtonFunctionSkin() {
    if (auto* menu = MenuManager::Instance()) menu->ShowSkinShop();
    auto* shop = SkinManager::Instance();
    // Looks for the same diceId in the skin list, so this button belongs on a panel filled by one
    // of the skin setters.
    if (auto* scroll = shop ? shop->scrollSkin.TryGet() : nullptr) scroll->GotoPosition(diceId);
}

}  // namespace forest
