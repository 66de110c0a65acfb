/*
 * Turns relayed records into what a seat shows. The Received methods parse a record and, except
 * for typed text, check its pack and index with TextChatStringe before reading the catalogue. Both
 * kinds of text end in ShowLine; emojis go through the Burst coroutine, which calls ShowNext once
 * per sprite. Bubbles and stickers are hidden by named timers, and each timer is cancelled before
 * it is set again, so that a newer item keeps its full time.
 */
#include "chat/OhterPlayerChat.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "chat/EmojiManager.h"
#include "chat/TextChatStringe.h"
#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "match/MatchMessageEmoji.h"
#include "match/MatchMessageText.h"
#include "ui/PlayerText.h"

namespace forest {
namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* go = o.TryGet()) go->SetActive(on);
}

// Switching off first gives an object that is already visible a fresh activation; SetActive(true)
// alone would leave it as it was.
void Restart(const engine::Ref<engine::GameObject>& o) {
    if (auto* go = o.TryGet()) {
        go->SetActive(false);
        go->SetActive(true);
    }
}

}  // namespace

void OhterPlayerChat::ReceivedText(const std::string& record) {
    auto* catalogue = TextChatStringe::Instance();
    const auto r = chatops::ReadEmoji(record);
    // HasText looks in packs, which ResetRun empties and GeneratePack fills, so between the two a
    // quick text is dropped here.
    if (!r || !catalogue || !catalogue->HasText(r->Pack, r->index)) {
        engine::log().warn("in-match chat: quick text outside the catalogue dropped");
        return;
    }
    ShowLine(TextChatStringe::packs[static_cast<size_t>(r->Pack)][static_cast<size_t>(r->index)]);
}

void OhterPlayerChat::ReceivedTextInput(const std::string& record) {
    const auto r = chatops::ReadText(record);
    if (!r) return;
    // A typed line replaces a sticker at once, and the sticker's timer goes with it. A quick text
    // leaves the sticker showing.
    Show(sticker, false);
    CancelInvoke("hideSticker");
    ShowLine(PlayerText::ForLabel(r->Text.value_or(""), PlayerText::kLineLimit));
}

void OhterPlayerChat::ShowLine(const std::string& line) {
    Restart(chat);
    Restart(chat2);
    if (auto* t = text.TryGet()) t->SetText(line);
    if (auto* t = text2.TryGet()) t->SetText(line);
    // Without this, the timer of an earlier line would hide the new one too soon.
    CancelInvoke("hideChat");
    Invoke(
        "hideChat", [this] { Show(chat, false), Show(chat2, false); },
        EmojiManager::kBubbleSeconds);
}

void OhterPlayerChat::ReceivedSticker(const std::string& record) {
    auto* catalogue = TextChatStringe::Instance();
    const auto r = chatops::ReadEmoji(record);
    if (!r || !catalogue || !catalogue->HasSticker(r->Pack, r->index)) {
        engine::log().warn("in-match chat: sticker outside the catalogue dropped");
        return;
    }
    Restart(sticker);
    Show(chat2, false);
    if (auto* image = stickerImage.TryGet())
        image->SetSprite(
            engine::AssetCatalogue::LoadSprite(catalogue->stickerPack[static_cast<size_t>(r->Pack)]
                                                   .emojis[static_cast<size_t>(r->index)]));
    CancelInvoke("hideSticker");
    Invoke(
        "hideSticker", [this] { Show(sticker, false); }, EmojiManager::kBubbleSeconds);
}

void OhterPlayerChat::ReceivedEmoji(const std::string& record) {
    auto* catalogue = TextChatStringe::Instance();
    const auto r = chatops::ReadEmoji(record);
    if (!r || !catalogue || !catalogue->HasEmoji(r->Pack, r->index)) {
        engine::log().warn("in-match chat: emoji outside the catalogue dropped");
        return;
    }
    // The count comes from the record: -3 becomes 0 and shows nothing, and a count above kBatch is
    // cut to kBatch.
    const int count = std::clamp(r->Counter, 0, EmojiManager::kBatch);
    if (count == 0) return;
    // The sprites rise from the pawn, and a hidden pawn runs no burst: say so, not silently.
    if (!gameObject()->activeInHierarchy()) {
        engine::log().warn("in-match chat: emoji burst for a hidden seat dropped");
        return;
    }
    StartCoroutine(Burst(r->Pack, r->index, count));
}

// A count of 3 shows sprites about 1.0, 1.5 and 2.0 seconds after the start. The arguments are
// plain values, so nothing from the record has to outlive the waits.
engine::Routine OhterPlayerChat::Burst(int pack, int index, int count) {
    co_await engine::WaitForSeconds(kFirstDelay);
    for (int i = 0; i < count; ++i) {
        if (i > 0) co_await engine::WaitForSeconds(kBetween);
        ShowNext(pack, index);
    }
}

// The counter is raised before use and wraps after kSlots: from 14 it gives slot 15 and returns to
// 0, so the next sprite takes slot 1. Overlapping bursts share it and so take successive slots. A
// pool shorter than 16 entries skips the slots it lacks.
void OhterPlayerChat::ShowNext(int pack, int index) {
    ++counter;
    const int slot = counter;
    if (counter >= kSlots) counter = 0;
    if (static_cast<size_t>(slot) >= emojis.size()) return;
    auto* go = emojis[static_cast<size_t>(slot)].TryGet();
    if (go == nullptr) return;
    go->SetActive(false);
    go->SetActive(true);
    auto* own = transform();
    auto* anchor = own->childCount() > 0 ? own->GetChild(0) : own;
    const engine::Vector3 at = anchor->position();
    const float dx = engine::Random::Range(-0.15f, 0.15f);
    // Each slot gets its own depth, from -0.01 for slot 1 to -0.15 for slot 15, so overlapping
    // sprites do not share a plane.
    go->transform()->SetPosition({at.x + dx, at.y + 1.5f, slot * -0.01f});
    if (auto* catalogue = TextChatStringe::Instance())
        if (auto* sprite = go->GetComponent<engine::SpriteRenderer>())
            sprite->SetSprite(
                engine::AssetCatalogue::LoadSprite(catalogue->emojiPacks[static_cast<size_t>(pack)]
                                                       .emojis[static_cast<size_t>(index)]));
}

// Ends bursts that are still waiting and hides sprites already shown. The counter is kept, so a
// later burst goes on with the next slot.
void OhterPlayerChat::OnDisable() {
    StopAllCoroutines();
    for (auto& slot : emojis) Show(slot, false);
}

}  // namespace forest
