/*
 * Keeps what an offline bot remembers as a list of pictures that shrinks as it lands on trees. A
 * picture missing from the list counts as seen, and only a found sought picture makes its guess
 * certain.
 */
#include "offline/OfflineBot.h"

#include <algorithm>

#include "engine/Random.h"

namespace forest::Ai {

namespace {
// The blind guess names one of the pictures 0..10 only (11 and 12 are never drawn blindly).
constexpr int kBlindGuessEnd = 11;
}  // namespace

void AiManagerOflline::SetMemories(const std::vector<int>& treePictures) {
    // A table that still holds pictures is kept, so a repeated call does not undo landings.
    if (memories.empty()) memories = treePictures;
}

void AiManagerOflline::CheckForCurrentSee(int soughtPicture) {
    seeCurrentImage = std::find(memories.begin(), memories.end(), soughtPicture) == memories.end();
}

void AiManagerOflline::CheckDiamond() {
    std::erase(memories, currentDiamond);
    seeCurrentImage = true;
}

void AiManagerOflline::Landed(int picture, int soughtPicture) {
    std::erase(memories, picture);
    if (picture == soughtPicture) {
        currentDiamond = picture;
        seeCurrentImage = true;
    }
}

int AiManagerOflline::Guess(int soughtPicture) const {
    // The test against -1 keeps "none found" from being returned as a guess.
    if (currentDiamond >= 0 && currentDiamond == soughtPicture) return currentDiamond;
    return engine::Random::Range(0, kBlindGuessEnd);
}

void AiManagerOflline::Reset() {
    memories.clear();
    seeCurrentImage = false;
    currentDiamond = -1;
    anyMovment = true;
}

}  // namespace forest::Ai
