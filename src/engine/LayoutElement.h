#pragma once
// LayoutElement: overrides the sizes a layout group or fitter reads for its object (values
// below 0 are not set), or takes the object out of layout altogether.
#include <array>

#include "engine/ComponentRegistry.h"
#include "engine/UIBehaviour.h"

namespace engine {

class LayoutElement : public UIBehaviour, public ILayoutElement, private Registered<LayoutElement> {
  public:
    LayoutElement() : Registered<LayoutElement>(this) {}
    bool ignoreLayout = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;

    float minWidth() const override { return minWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return 1; }
    // Whether the public settings differ from the last call's (layout pass only).
    bool SettingsChanged();

  private:
    std::array<float, 7> seen_{};
};

}  // namespace engine
