#include "match/MatchMakerHandler.h"

#include "engine/GameObject.h"

namespace forest {

void MatchMakerHandler::Show() {
    gameObject()->SetActive(true);
    for (std::size_t i = 0; i < UserName.size(); ++i) PlaySlot(i, kSearching);
}

void MatchMakerHandler::Hide() {
    gameObject()->SetActive(false);
}

std::optional<std::size_t> MatchMakerHandler::FirstFreeSlot() const {
    for (std::size_t i = 0; i < UserName.size(); ++i) {
        if (UserName[i].empty()) return i;
    }
    return std::nullopt;
}

void MatchMakerHandler::FreeSlot(std::size_t i) {
    if (i >= UserName.size()) return;
    if (i < playerRomeName.size()) {
        if (auto* label = playerRomeName[i].TryGet()) label->SetText("");
    }
    UserName[i].clear();
    PlaySlot(i, kSearching);
}

void MatchMakerHandler::ResetSlots() {
    for (std::size_t i = 0; i < UserName.size(); ++i) {
        if (i < playerRomeName.size()) {
            if (auto* label = playerRomeName[i].TryGet()) label->SetText("");
        }
        UserName[i].clear();
        if (i < playerRomeAnimation.size()) {
            if (auto* anim = playerRomeAnimation[i].TryGet()) anim->Stop();
        }
    }
}

void MatchMakerHandler::PlaySlot(std::size_t i, const char* clip) {
    if (i >= playerRomeAnimation.size()) return;
    if (auto* anim = playerRomeAnimation[i].TryGet()) anim->Play(clip);
}

}  // namespace forest
