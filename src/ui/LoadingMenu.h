#pragma once
// The connecting panel of the panel stack: a turning icon while it waits for the session's
// login events, a retry panel after a failure, closed through the stack on success.
// Main thread only.
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "ui/Menu.h"

namespace forest {

class LoadingMenu : public SingletonMenu<LoadingMenu> {
  public:
    engine::Ref<engine::GameObject> connectingPanel, loadingIcon, retryPanel;
    float rotationSpeed = -90;  // degrees per second
    engine::Ref<engine::Button> retryButton;

    // Each show adds one more Retry listener to the retry button.
    void Show() override;
    void AwaitConnection();
    // Only switches back to the connecting look: it starts no connection attempt.
    engine::Task<void> Retry();
    void ConnectionSuccess();
    void NewAccountCreated();
    void ConnectionFailed();

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void Unsubscribe();
    void ShowConnecting(bool connecting);
};

}  // namespace forest
