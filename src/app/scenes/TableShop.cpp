/*
 * Lays out the table rows in two columns, hands them to a TableConfig grouped by player count, and
 * fills that configuration's last four fee slots. Row makes the text labels empty, and the
 * language decides which column is on the left.
 */
#include "app/scenes/TableShop.h"

#include <string>

#include "app/scenes/SceneKit.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/Transform.h"
#include "shop/TableConfig.h"
#include "shop/TableItem.h"

namespace forest {

namespace {

using scenekit::Say;

TableItem* Row(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
               bool active) {
    // The labels stack inside the 96-high row: the fee reaches up to 43 and the third reward down
    // to -47, so a further line needs a taller row.
    engine::GameObject* go = scenekit::UiObject(name, parent, pos, {360, 96});
    go->AddComponent<engine::Image>()->SetColor(engine::Color{0.12f, 0.2f, 0.16f, 0.9f});
    auto* item = go->AddComponent<TableItem>();
    engine::Transform* t = go->transform();
    item->cityFee = scenekit::Label(t, "Fee", "", {0, 30}, {340, 26}, 18, {1, 0.84f, 0.3f, 1});
    item->reward1 = scenekit::Label(t, "Reward1", "", {0, 8}, {340, 22}, 15);
    item->reward2 = scenekit::Label(t, "Reward2", "", {0, -14}, {340, 22}, 15);
    item->reward3 = scenekit::Label(t, "Reward3", "", {0, -36}, {340, 22}, 15);
    go->SetActive(active);
    return item;
}

}  // namespace

TableShopScreen BuildTableShop(engine::Transform* parent) {
    TableShopScreen screen;
    const bool persian = engine::Localization::IsPersian();
    screen.root =
        scenekit::Panel(parent, "Tables", Say("میزها", "Tables"), {0, -10}, {780, 540}, true);
    engine::Transform* t = screen.root->transform();
    // On an object of its own that stays active, so the load can fill it while the panel is shut.
    auto* tables = engine::GameObject::Create("TableConfig")->AddComponent<TableConfig>();
    screen.tables = tables;
    // Two-player tables are on the right in Persian and on the left otherwise. Rows of 360 centred
    // on 190 leave 20 free between the columns.
    const float side = persian ? 1.f : -1.f;
    // The English layout's four-player table is its second row; its first stays hidden.
    tables->twoPlayer = {Row(t, "City1", {side * 190.f, 150}, true),
                         Row(t, "City2", {side * 190.f, 40}, true)};
    // Both four-player rows occupy the same place, so they must not be shown together.
    tables->fourPlayer = {Row(t, "City4", {-side * 190.f, 150}, persian),
                          Row(t, "City4En", {-side * 190.f, 150}, false)};
    tables->sixPlayer = {Row(t, "City6", {-side * 190.f, 40}, true)};
    // Writes by index, so coinFee must already have eight slots: slot 4 gets 250 and slot 7 gets
    // 1000. Slots 0 to 3 are left alone.
    for (int i = 0; i < 4; ++i) tables->coinFee[static_cast<std::size_t>(4 + i)] = kSceneFees[i];
    return screen;
}

}  // namespace forest
