#include "app/scenes/LobbyObjects.h"

#include "core/CurancyManager.h"
#include "core/FireBaseManager.h"
#include "core/LoadServices.h"
#include "core/LocalNotification.h"
#include "core/NotificationManager.h"
#include "engine/GameObject.h"

namespace forest {

void BuildLobbyManagers() {
    engine::GameObject::Create("LoadServices")->AddComponent<LoadStandIns>();
    engine::GameObject::Create("CurancyManager")->AddComponent<CurancyManager>();
    engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    engine::GameObject::Create("FireBaseManager")->AddComponent<FireBaseManager>();
    engine::GameObject::Create("LocalNotification")->AddComponent<LocalNotification>();
}

}  // namespace forest
