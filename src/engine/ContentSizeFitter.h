#pragma once
// Sizes its rectangle to the preferred (or minimum) size of its content along each axis.
#include "engine/UIBehaviour.h"

namespace engine {

class ContentSizeFitter : public UIBehaviour {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal();
    void SetLayoutVertical();
};

}  // namespace engine
