#pragma once
// TutorialProgress: the player's way through the first-run tutorial, kept in the stored setting
// "Tutorial" (default 0). Every reader and writer goes through these names.
#include "engine/Prefs.h"

namespace forest {

enum class TutorialProgress : int {
    NotStarted = 0,   // nobody writes it: the default
    FirstDice = 1,    // the match reached its first dice (also written again on a resume)
    MatchDone = 2,    // the match finished or was skipped, or the server reported "step2"
    ServerStep3 = 3,  // the server reported "step3"
    HintsDone = 4,    // the lobby hints ended
    Finished = 5,     // the name prompt was confirmed, or the server reported "finished"
};

inline constexpr const char* kTutorialKey = "Tutorial";

inline int TutorialValue() {
    return engine::Prefs::GetInt(kTutorialKey, static_cast<int>(TutorialProgress::NotStarted));
}
inline void SetTutorialProgress(TutorialProgress progress) {
    engine::Prefs::SetInt(kTutorialKey, static_cast<int>(progress));
}
inline bool TutorialAtLeast(TutorialProgress progress) {
    return TutorialValue() >= static_cast<int>(progress);
}

}  // namespace forest
