#pragma once
// Toggle: an on/off switch; a click flips it. Its graphic shows while on. Toggles in a group
// are exclusive (one may be switched off only when the group allows it).
#include <vector>

#include "engine/Selectable.h"
#include "engine/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const;

    void OnPointerClick(const PointerEventData& e) override;
    void OnEnable() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public UIBehaviour {
  public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const;
    void Register(Toggle* t);
    void Unregister(Toggle* t);

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
