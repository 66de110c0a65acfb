#pragma once
// The chat window's scene: title, the message list with its fixed first child, the three row
// templates, the input with send, edit and cancel, load-more and close; the clan variant adds the
// list of present users. Main thread only.
#include "chat/ChatChannelUI.h"

namespace engine {
class Transform;
}

namespace forest::chatscene {

constexpr const char* kOwnRow = "chat own message row";
constexpr const char* kOtherRow = "chat other message row";
constexpr const char* kSystemRow = "chat system line";
constexpr const char* kUserLabel = "chat present user label";

// Registers the row templates (again is harmless).
void RegisterTemplates();

// The window under `parent`, active; a ChatChannelClanUI when `clan`.
ChatChannelUI* BuildChatWindow(engine::Transform* parent, bool clan);

}  // namespace forest::chatscene
