#include "match/NakamaManager.h"

#include <stdexcept>

#include "board/PlayerFace.h"
#include "board/Profile.h"
#include "core/AvatarAddress.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "match/SeatAvatar.h"

namespace forest {

void NakamaManager::ShowDisconectPage() {
    try {
        if (error) error->SetActive(true);
    } catch (const std::exception& e) {
        engine::log().error("{}", e.what());
        engine::log().error("this is bad error");
    }
}

engine::Task<void> NakamaManager::ConnectSocketAgain() {
    auto* session = NakamaSessionManager::Instance();
    if (!session) co_return;
    // Bound to this object: it resumes only while the hub lives.
    SocketReconnectResult answer = co_await session->ConnectSocketAsyncPing();
    if (wifiStatus && answer != SocketReconnectResult::Failed) wifiStatus->SetActive(false);
}

void NakamaManager::ConectedAgin() {}

void NakamaManager::ShowWifiStatus() {
    if (wifiStatus) wifiStatus->SetActive(true);
}

void NakamaManager::ShowHubError() {
    if (error) error->SetActive(true);
}

void NakamaManager::PlayMenuMusic() {
    if (auto* music = menuMusic.TryGet()) music->Play();
}

void NakamaManager::PlaceSeats(const backend::Users& users) {
    for (const auto& user : users.users) {
        auto seat = Pos.find(user.username);
        if (seat == Pos.end()) throw std::runtime_error("no seat for user " + user.username);
        std::size_t index = static_cast<std::size_t>(seat->second);
        if (index < avatarInGame.size() && avatarInGame[index]) {
            if (auto* profile = avatarInGame[index]->GetComponent<Profile>()) {
                profile->SetName(user.displayName, user.username, user.id);
                if (auto* avatar = profile->gameObject()->GetComponentInChildren<SeatAvatar>(true))
                    avatar->SetString(AvatarBodyAddress(user.avatarUrl));
            }
        }
        if (index < allPlayer.size() && allPlayer[index]) {
            if (auto* face = allPlayer[index]->GetComponentInChildren<PlayerFace>(true))
                face->SetPic(user.avatarUrl);
        }
    }
}

}  // namespace forest
