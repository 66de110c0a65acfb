#pragma once
// RtlChange: aligns a right-to-left text component to the right for Persian and to the left
// otherwise, once, when its object comes alive.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"

namespace forest {

class RtlChange : public engine::Behaviour {
  public:
    // Unset: the component on the same object.
    engine::Ref<engine::RtlText> rtl;

    void Start() override;

    // Middle-right for Persian, middle-left otherwise, then a refresh.
    static void Align(engine::RtlText& text);
};

}  // namespace forest
