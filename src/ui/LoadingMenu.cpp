/*
 * Turns an icon while connecting and swaps in the retry panel on failure. Show makes the panel
 * visible, then AwaitConnection subscribes to three session events. Success or a new account
 * unsubscribes and closes the panel, while a failure keeps the subscriptions, so a later success
 * still closes it.
 */
#include "ui/LoadingMenu.h"

#include "core/NakamaSessionManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "ui/MenuManagerNakma.h"

namespace forest {

void LoadingMenu::Update() {
    if (!IsShown()) return;
    auto* icon = loadingIcon.TryGet();
    if (!icon) return;
    engine::Transform* t = icon->transform();
    engine::Vector3 euler = t->localEulerAngles();
    // Scaling by frame time keeps the speed independent of the frame rate: at -90 degrees per
    // second, a 0.1 s frame takes 9 degrees off.
    euler.z += rotationSpeed * static_cast<float>(engine::Time::deltaTime());
    t->SetLocalEulerAngles(euler);
}

void LoadingMenu::Show() {
    SingletonMenu<LoadingMenu>::Show();
    if (auto* button = retryButton.TryGet())
        button->onClick.AddListener(this, [this] { engine::Forget(Retry()); });
    AwaitConnection();
}

void LoadingMenu::ShowConnecting(bool connecting) {
    if (auto* go = connectingPanel.TryGet()) go->SetActive(connecting);
    if (auto* go = retryPanel.TryGet()) go->SetActive(!connecting);
}

void LoadingMenu::AwaitConnection() {
    ShowConnecting(true);
    if (auto* session = NakamaSessionManager::Instance()) {
        // A second show must not subscribe twice: one success would close two panels.
        Unsubscribe();
        session->OnConnectionSuccess.Add(this, [this] { ConnectionSuccess(); });
        session->OnNewAccountCreated.Add(this, [this] { NewAccountCreated(); });
        session->OnConnectionFailure.Add(this, [this] { ConnectionFailed(); });
    }
    engine::Forget(Retry());
}

engine::Task<void> LoadingMenu::Retry() {
    ShowConnecting(true);
    co_return;
}

void LoadingMenu::Unsubscribe() {
    if (auto* session = NakamaSessionManager::Instance()) {
        session->OnConnectionSuccess.RemoveAll(this);
        session->OnNewAccountCreated.RemoveAll(this);
        session->OnConnectionFailure.RemoveAll(this);
    }
}

void LoadingMenu::ConnectionSuccess() {
    // Unsubscribing comes first, so no later session event can make this panel hide another one.
    Unsubscribe();
    if (auto* stack = MenuManagerNakma::Instance()) {
        // The call names no panel, so it relies on this one being on top of the stack when the
        // event arrives.
        stack->HideTopMenu();
    } else {
        engine::log().error("{}: no panel stack to close the connecting panel", name());
    }
}

void LoadingMenu::NewAccountCreated() {
    ConnectionSuccess();
}

void LoadingMenu::ConnectionFailed() {
    ShowConnecting(false);
}

void LoadingMenu::OnDestroy() {
    // The session's handlers capture `this`, so they go before the base class tears down.
    Unsubscribe();
    SingletonMenu<LoadingMenu>::OnDestroy();
}

}  // namespace forest
