/*
 * Each handler reads its toggle and shows one object of a pair, hiding the other; an unset toggle
 * counts as off, and unset objects are skipped.
 */
#include "board/GamePlayButton.h"

namespace forest {
namespace {

void Show(engine::Ref<engine::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

}  // namespace

void GamePlayButton::ChatPanelOpen() {
    const bool open = chatButton && chatButton->isOn();
    Show(chatPanelOn, !open);
    Show(chatPanelOff, open);
    if (m_canvasAnim) m_canvasAnim->SetBool("EmojiChatPanel", open);
}

void GamePlayButton::MuteChat() {
    const bool muted = muteChatButton && muteChatButton->isOn();
    Show(chatOn, !muted);
    Show(chatOff, muted);
}

}  // namespace forest
