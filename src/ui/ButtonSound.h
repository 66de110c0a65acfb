#pragma once
// A button's click: one play of its clip on its source, over whatever already plays there.
#include "engine/AudioSource.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace forest {

class ButtonSound : public engine::Behaviour {
  public:
    engine::AudioClipPtr soundButton;
    engine::Ref<engine::AudioSource> sourceSound;

    void ClickSound();
};

}  // namespace forest
