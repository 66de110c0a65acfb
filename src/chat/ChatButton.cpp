/*
 * Passes the button's pack and index on to the EmojiManager instance; while there is no instance,
 * a tap does nothing.
 */
#include "chat/ChatButton.h"

#include "chat/EmojiManager.h"

namespace forest {

void ChatButton::SendChat() {
    if (auto* panel = EmojiManager::Instance()) panel->SendText(pack, index);
}

void ChatButton::SendEmoji() {
    if (auto* panel = EmojiManager::Instance()) panel->SendEmoji(pack, index);
}

void ChatButton::SendSticker() {
    if (auto* panel = EmojiManager::Instance()) panel->SendSticker(pack, index);
}

}  // namespace forest
