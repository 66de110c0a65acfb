#pragma once
// How a rewarded-video stand-in answers: the tests script it, a play run keeps the defaults (an
// ad is always there and runs for `showSeconds` behind a placeholder panel, then pays).
#include <string>

namespace platform {

struct AdScript {
    bool fill = true;          // a request or cache finds an ad
    double delay = 0.5;        // game seconds before a request or cache answers
    std::string failure;       // non-empty: the request (or cache) fails with this message
    std::string showFailure;   // non-empty: the show fails with this message
    bool earlyClose = false;   // the player closes the ad before it pays
    double showSeconds = 3.0;  // game seconds the ad runs
    bool panel = true;         // a placeholder panel covers the screen while the ad runs
};

// The placeholder panel of a running stand-in ad; it removes itself after `seconds`.
void ShowAdPlaceholder(double seconds);

}  // namespace platform
