/*
 * Resolves panels from scene objects and runs the stack of open ones. Start empties the stack
 * before it binds the buttons and opens the initial panels; clicks and initial panels both go
 * through ShowMenu. The stack is updated before the new panel's Show and before the closed panel's
 * Hide, so a panel that opens or closes others from those calls works on the current stack.
 */
#include "ui/MenuManagerNakma.h"

#include <vector>

#include "engine/Log.h"

namespace forest {

// A panel that is not an engine component is dropped, since its destruction could not be noticed.
MenuRef::MenuRef(IMenu* menu) : menu_(menu), component_(dynamic_cast<engine::Component*>(menu)) {
    if (!component_) menu_ = nullptr;
}

IMenu* MenuModel::Menu() {
    if (menu) return menu.Get();
    auto* object = menuObject.TryGet();
    if (!object) return nullptr;
    menu = MenuRef(object->GetComponent<IMenu>());
    if (!menu) engine::log().error("{} carries no panel", object->name());
    return menu.Get();
}

void MenuManagerNakma::Start() {
    menuStack.clear();
    for (MenuButtonModel& pair : menuPairs) {
        IMenu* panel = pair.Menu();
        engine::Button* button = pair.Button();
        if (!panel) {
            if (button) button->SetInteractable(false);
            continue;
        }
        if (!button) continue;
        // The handler keeps a MenuRef, not the pointer, so a click after the panel is destroyed
        // does nothing.
        button->onClick.AddListener(this,
                                    [this, target = MenuRef(panel), hide = pair.HideBeneath()] {
                                        if (IMenu* m = target.Get()) ShowMenu(m, hide);
                                    });
    }
    for (MenuModel& entry : openOnAwake) {
        if (IMenu* panel = entry.Menu()) ShowMenu(panel, entry.HideBeneath());
    }
}

void MenuManagerNakma::ShowMenu(IMenu* menu, bool hideBeneath) {
    if (!menu) {
        engine::log().error("{}: no panel to show", name());
        return;
    }
    if (hideBeneath) {
        // A panel's own Hide or Show may open or close panels: walk a copy.
        const std::vector<MenuStackEntry> beneath = menuStack;
        for (auto it = beneath.rbegin(); it != beneath.rend(); ++it) {
            if (IMenu* m = it->menu.Get(); m && m->IsShown()) m->Hide();
        }
    }
    menuStack.push_back({MenuRef(menu), hideBeneath});
    menu->Show();
}

void MenuManagerNakma::HideTopMenu() {
    if (menuStack.empty()) {
        engine::log().error("{}: no panel open to close", name());
        return;
    }
    const MenuStackEntry top = menuStack.back();
    menuStack.pop_back();
    if (IMenu* m = top.menu.Get()) m->Hide();
    if (!top.hideBeneath) return;
    const std::vector<MenuStackEntry> beneath = menuStack;
    for (auto it = beneath.rbegin(); it != beneath.rend(); ++it) {
        if (IMenu* m = it->menu.Get()) m->Show();
        // With A at the bottom, then B and C each opened hiding what is beneath, closing C shows B
        // and stops: A stays hidden until B closes.
        if (it->hideBeneath) break;
    }
}

}  // namespace forest
