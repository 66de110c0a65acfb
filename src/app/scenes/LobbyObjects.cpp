#include "app/scenes/LobbyObjects.h"

#include "core/CurancyManager.h"
#include "core/LoadServices.h"
#include "core/NotificationManager.h"
#include "engine/GameObject.h"

namespace forest {

void BuildLobbyManagers() {
    engine::GameObject::Create("LoadServices")->AddComponent<LoadStandIns>();
    engine::GameObject::Create("CurancyManager")->AddComponent<CurancyManager>();
    engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
}

}  // namespace forest
