#pragma once
// The gift screen of the main menu: the coins tab with the daily and video claims, the wheel
// tab with the free and the paid wheels, their lock pages and prize pop-ups, and the badges;
// the gift-code panel with its four result panels; the seven-day calendar page. Texts follow
// the current language.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class DailyGiftManager;
class Gift;
class GiftCode;
class SpinWheel;

struct GiftScreenObjects {
    engine::GameObject* page = nullptr;  // hidden; the menu hub shows it
    Gift* gift = nullptr;
    SpinWheel* free = nullptr;
    SpinWheel* paid = nullptr;
};

// Builds the gift screen under `parent` and fills `gift` (created when null) with its parts.
// The mission and event wheels are built hidden beside it.
GiftScreenObjects BuildGiftScreen(engine::Transform* parent, Gift* gift = nullptr);

// The gift-code panel under `parent`, hidden.
GiftCode* BuildGiftCodePanel(engine::Transform* parent);

// The calendar page and its received panel under `parent`, hidden; the manager is created.
DailyGiftManager* BuildCalendarPage(engine::Transform* parent);

}  // namespace forest
