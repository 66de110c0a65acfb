/*
 * Plays the button's clip once, or nothing when source or clip is unset.
 */
#include "ui/ButtonSound.h"

namespace forest {

void ButtonSound::ClickSound() {
    if (auto* source = sourceSound.TryGet(); source && soundButton)
        source->PlayOneShot(soundButton);
}

}  // namespace forest
