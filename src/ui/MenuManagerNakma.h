#pragma once
// The panel stack: opens panels over one another, optionally hiding what is beneath, and closes
// the top one, showing again what it had hidden. Buttons bound in the scene open their panels.
// Main thread only.
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "ui/Menu.h"

namespace forest {

// A panel held past its lookup: reads empty once the component behind it is destroyed.
class MenuRef {
  public:
    MenuRef() = default;
    // Implicit: a panel converts to its reference wherever one is stored.
    MenuRef(IMenu* menu);
    IMenu* Get() const { return component_ ? menu_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

  private:
    IMenu* menu_ = nullptr;
    engine::Ref<engine::Component> component_;
};

// A panel of the scene, resolved from its object on first read.
class MenuModel {
  public:
    engine::Ref<engine::GameObject> menuObject;  // the scene object carrying the panel
    bool hideBeneath = false;
    MenuRef menu;  // empty until first read

    // A miss logs an error naming the object and is tried again on the next read.
    IMenu* Menu();
    bool HideBeneath() const { return hideBeneath; }
};

class MenuButtonModel : public MenuModel {
  public:
    engine::Ref<engine::Button> button;  // opens the panel

    engine::Button* Button() const { return button.TryGet(); }
};

struct MenuStackEntry {
    MenuRef menu;
    bool hideBeneath = false;
};

class MenuManagerNakma : public engine::Singleton<MenuManagerNakma> {
  public:
    std::vector<MenuModel> openOnAwake;
    std::vector<MenuButtonModel> menuPairs;
    std::vector<MenuStackEntry> menuStack;  // top at the back

    void ShowMenu(IMenu* menu, bool hideBeneath);
    // On an empty stack: logged, nothing changes.
    void HideTopMenu();

  protected:
    void Start() override;
};

}  // namespace forest
