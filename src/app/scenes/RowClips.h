#pragma once
// The expandable rows' look behind the triggers "Open" and "Close": the row's child at a path
// unfolds (scale Y 0 to 1) over kRowFoldSeconds and folds back the same way. Folded, the child
// is inactive, so its buttons take no taps; a row starts folded whenever it is enabled.
#include <functional>
#include <string>

#include "engine/Animator.h"

namespace forest::scenes {

inline constexpr float kRowFoldSeconds = 0.25f;

// States "Closed" (default), "Open" and "Close". `onOpen`, when set, runs in the first frame of
// every unfolding (a row that was collapsed by hand gets its size back there).
engine::AnimatorControllerPtr RowFoldController(const std::string& path,
                                                std::function<void()> onOpen = {});

}  // namespace forest::scenes
