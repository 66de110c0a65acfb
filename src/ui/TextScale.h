#pragma once
// TextScale: 0.3 s after its object comes alive, aligns its right-to-left text like RtlChange
// and caps the object's width at 650 units, switching the fitter's width sizing off.
#include "engine/Behaviour.h"
#include "engine/ContentSizeFitter.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"

namespace forest {

class TextScale : public engine::Behaviour {
  public:
    static constexpr float kMaxWidth = 650.0f;
    static constexpr double kDelay = 0.3;

    // Both or neither: when `rtl` is unset, both are taken from the same object.
    engine::Ref<engine::RtlText> rtl;
    engine::Ref<engine::ContentSizeFitter> size;

    void Start() override;

  private:
    engine::Routine ScaleLater();
};

}  // namespace forest
