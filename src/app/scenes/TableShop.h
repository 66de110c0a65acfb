#pragma once
// The table buttons of the mode picker's tables with their fee and prize texts, and the table
// configuration with the scene's fee slots 4 to 7. The server's configuration fills it through
// TableConfig.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class TableConfig;

struct TableShopScreen {
    engine::GameObject* root = nullptr;
    TableConfig* tables = nullptr;
};

// Slots 4 to 7: the friends table, the two team tables, and "city8".
inline constexpr int kSceneFees[4] = {250, 500, 750, 1000};

TableShopScreen BuildTableShop(engine::Transform* parent);

}  // namespace forest
