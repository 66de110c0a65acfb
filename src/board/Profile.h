#pragma once
// A seat's player panel in a match: name, turn timer and pulse.
#include <string>

#include "engine/Behaviour.h"

namespace forest {

class Profile : public engine::Behaviour {
  public:
    // The shown name is the display name, or the user name when that is empty.
    void SetName(const std::string& displayName, const std::string& username,
                 const std::string& id) {
        shownName = displayName.empty() ? username : displayName;
        userId = id;
    }
    void StartTimer(int seconds) {
        timerSeconds = seconds;
        timerRunning = true;
    }
    void EndTimer() { timerRunning = false; }
    void ScaleUp() { pulsed = true; }
    void ScaleDown() { pulsed = false; }
    void SetTextInfo(const std::string& text) { infoText = text; }
    void ProfileManagerReset() {
        EndTimer();
        ScaleDown();
        infoText.clear();
    }

    std::string shownName;
    std::string userId;
    int timerSeconds = 0;  // the count the running timer started from
    bool timerRunning = false;
    bool pulsed = false;
    std::string infoText;
};

}  // namespace forest
