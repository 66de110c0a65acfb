#pragma once
// Sizes its rectangle to the preferred (or minimum) size of its content along each axis.
#include <array>

#include "engine/ComponentRegistry.h"
#include "engine/UIBehaviour.h"

namespace engine {

class ContentSizeFitter : public UIBehaviour, private Registered<ContentSizeFitter> {
  public:
    ContentSizeFitter() : Registered<ContentSizeFitter>(this) {}
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal();
    void SetLayoutVertical();
    // Whether the public settings differ from the last call's (layout pass only).
    bool SettingsChanged();

  private:
    std::array<int, 2> seen_{};
};

}  // namespace engine
