#pragma once
// The direct-message window (bubbles of both sides, the last-message line, the typed field, send
// and close) and the inbox rows the friends screen lists, with the ports that reach them: a
// friend row's chat button opens this window, an inbox row counts down the friends inbox.
#include "chat/GlobalChat.h"
#include "engine/Transform.h"

namespace forest::scenes {

// Points the friends screens' conversation and inbox-row ports at this window and its rows.
// Call after the friends links are wired; safe to call again.
void WireGlobalChat();

Chat::GlobalChat* BuildGlobalChatScreen(engine::Transform* root);

}  // namespace forest::scenes
