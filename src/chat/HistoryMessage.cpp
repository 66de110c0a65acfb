/*
 * Keeps the raw line next to the label's escaped, limited form, so that ShowReport hands the panel
 * the full text instead of the shortened one.
 */
#include "chat/HistoryMessage.h"

#include "chat/EmojiManager.h"
#include "ui/PlayerText.h"

namespace forest {

void HistoryMessage::SetLine(const std::string& plain) {
    line = plain;
    if (auto* label = text.TryGet())
        label->SetText(PlayerText::ForLabel(plain, PlayerText::kLineLimit));
}

void HistoryMessage::ShowReport() {
    auto* panel = EmojiManager::Instance();
    if (panel == nullptr) return;
    const auto at = transform()->position();
    panel->ShowReport(at.x, at.y, line, username);
}

}  // namespace forest
