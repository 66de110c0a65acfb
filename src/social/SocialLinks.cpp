/*
 * Holds the one function slot that Current() calls, empty at first.
 */
#include "social/SocialLinks.h"

namespace forest {

std::function<SocialLinks*()>& SocialLinks::Slot() {
    static std::function<SocialLinks*()> slot;
    return slot;
}

}  // namespace forest
