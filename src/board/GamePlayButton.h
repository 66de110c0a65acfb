#pragma once
// The match view's chat toggle (slides the chat panel) and chat mute toggle: only the panel's
// animator flag and the buttons' faces change here. Main thread only.
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Toggle.h"

namespace forest {

class GamePlayButton : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> chatOn, chatOff, chatPanelOn, chatPanelOff;
    engine::Ref<engine::Toggle> chatButton, muteChatButton;
    engine::Ref<engine::Button> menuButton;
    engine::Ref<engine::Animator> m_canvasAnim;

    void ChatPanelOpen();
    void MuteChat();
};

}  // namespace forest
