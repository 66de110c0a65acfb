/*
 * Drives the overlay's animator and input blocking, and follows the session's connection events.
 * AwaitConnection raises the veil and subscribes; success or a new account unsubscribes and lowers
 * it, while a failure puts up a notice and keeps the subscriptions. The veil and the notice share
 * the blocksRaycasts flag of `canvas`, so the last call decides whether the overlay takes input.
 */
#include "ui/LoadingMenuFunction.h"

#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace forest {

namespace {
// The connection-failure notice; hiding a notice with this text retries.
constexpr const char* kConnectionFailed = "conection fiald";
}  // namespace

void LoadingMenuFunction::Start() {
    // A later instance leaves a live first one in place, and takes over only when the Ref reads
    // null.
    if (!instance) instance = engine::Ref<LoadingMenuFunction>(this);
}

void LoadingMenuFunction::OnDestroy() {
    if (auto* session = NakamaSessionManager::Instance()) {
        session->OnConnectionSuccess.RemoveAll(this);
        session->OnNewAccountCreated.RemoveAll(this);
        session->OnConnectionFailure.RemoveAll(this);
    }
}

void LoadingMenuFunction::ShowHideLoading(bool show) {
    if (auto* anim = m_loadingAnim.TryGet()) anim->SetBool("LoadingShow", show);
    if (auto* group = canvas.TryGet()) group->blocksRaycasts = show;
    engine::log().info("Loading Active : {}", show);
}

void LoadingMenuFunction::ShowNotification(const std::string& newText) {
    if (auto* text = m_Text.TryGet()) text->SetText(newText);
    if (auto* anim = m_loadingAnim.TryGet()) anim->SetTrigger("NotiShow");
    if (auto* group = canvas.TryGet()) group->blocksRaycasts = true;
}

void LoadingMenuFunction::HideNotification() {
    if (auto* anim = m_loadingAnim.TryGet()) anim->SetTrigger("NotiShow");
    if (auto* group = canvas.TryGet()) group->blocksRaycasts = false;
    // The text on display tells which notice is being closed, so if another notice has replaced
    // the failure text, Retry is not called.
    if (auto* text = m_Text.TryGet(); text != nullptr && text->text() == kConnectionFailed)
        engine::Forget(Retry());
}

engine::Task<void> LoadingMenuFunction::Retry() {
    co_return;
}

void LoadingMenuFunction::ShowSureBuyPanel(bool show) {
    if (auto* anim = m_loadingAnim.TryGet()) anim->SetBool("ShowBuy", show);
    // Input is blocked here through the canvas group on this same object, looked up on each call,
    // and not through `canvas`.
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>())
        group->blocksRaycasts = show;
}

void LoadingMenuFunction::AwaitConnection() {
    ShowHideLoading(true);
    if (auto* session = NakamaSessionManager::Instance()) {
        session->OnConnectionSuccess.Add(this, [this] { ConnectionSuccess(); });
        session->OnNewAccountCreated.Add(this, [this] { NewAccountCreated(); });
        session->OnConnectionFailure.Add(this, [this] { ConnectionFailed(); });
    }
    engine::Forget(Retry());
}

void LoadingMenuFunction::ConnectionSuccess() {
    // Called directly for its unsubscribing; the component itself lives on and can await a
    // connection again.
    OnDestroy();
    ShowHideLoading(false);
}

void LoadingMenuFunction::NewAccountCreated() {
    ConnectionSuccess();
    newAcount = true;
}

void LoadingMenuFunction::ConnectionFailed() {
    ShowNotification(kConnectionFailed);
}

}  // namespace forest
