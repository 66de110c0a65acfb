#pragma once
// The profile editor as far as the paged panel needs it: preparing it with or without its back
// button. Only the argument is kept.
#include <vector>

#include "ui/Menu.h"

namespace forest {

class ProfileUpdatePanel : public SingletonMenu<ProfileUpdatePanel> {
  public:
    std::vector<bool> prepared;  // canTerminate of each call, in order

    void ShowUpdatePanel(bool canTerminate) { prepared.push_back(canTerminate); }
};

}  // namespace forest
