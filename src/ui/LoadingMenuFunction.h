#pragma once
// The animated overlay beside the menu: a loading veil, a one-line notice and the purchase
// confirmation, reached through the first live instance. Main thread only.
#include <string>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/CanvasGroup.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Text.h"

namespace forest {

class LoadingMenuFunction : public engine::Behaviour {
  public:
    // The first instance to start; never cleared (a destroyed one reads null through the Ref).
    static inline engine::Ref<LoadingMenuFunction> instance;

    // `m_loadingAnim` and `m_Text` are established names, kept as they are (README, conventions).
    engine::Ref<engine::Animator>
        m_loadingAnim;                 // bools "LoadingShow", "ShowBuy"; trigger "NotiShow"
    engine::Ref<engine::Text> m_Text;  // the notice text
    engine::Ref<engine::CanvasGroup> canvas;
    bool newAcount = false;  // consumed by the paged panel to open the profile editor once

    void ShowHideLoading(bool show);
    void ShowNotification(const std::string& newText);
    // Hiding the connection-failure notice (its text is the failure's) retries.
    void HideNotification();
    virtual engine::Task<void> Retry();
    void ShowSureBuyPanel(bool show);
    void CloseShowPanelBuy() { ShowSureBuyPanel(false); }
    void AwaitConnection();
    void ConnectionSuccess();
    void NewAccountCreated();
    void ConnectionFailed();

  protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace forest
