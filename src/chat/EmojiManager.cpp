/*
 * Turns taps on the in-match chat into local effects and network sends, and received records into
 * history rows. Outgoing texts and stickers are checked first, shown on the own seat at once, then
 * handed as JSON to InMatchChatLink, whose slots may be empty. Emoji taps are gathered into
 * counted batches by state that SendEmoji, SendToServer and SendBatch share. Incoming records are
 * parsed, checked against the catalogue where they carry indexes, and given a row by AddRow.
 * Bubbles and batches end on named timers, so code that replaces a bubble or flushes a batch early
 * cancels the timer first.
 */
#include "chat/EmojiManager.h"

#include <exception>
#include <stdexcept>

#include "chat/ChatButton.h"
#include "chat/HistoryMessage.h"
#include "chat/TextChatStringe.h"
#include "core/DirectMessageBody.h"
#include "core/NakamaSessionManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "match/MatchMessageEmoji.h"
#include "match/MatchMessageText.h"
#include "ui/PlayerText.h"

namespace forest {
namespace {

// A reference without a live object is passed over, so callers need no check for panels, pages or
// locks that a scene leaves out.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* go = o.TryGet()) go->SetActive(on);
}

// Switching off before on makes an object that is already showing go through enabling again, so a
// second bubble in a row starts over instead of just staying up.
void Restart(const engine::Ref<engine::GameObject>& o) {
    if (auto* go = o.TryGet()) {
        go->SetActive(false);
        go->SetActive(true);
    }
}

// The avatar a seat shows, when it names a catalogue picture; else the default one.
std::string SeatAvatar(const std::optional<std::string>& sender) {
    auto& link = InMatchChatLink::Current();
    std::string avatar;
    if (sender && link.seatOf && link.seatAvatar)
        if (const auto seat = link.seatOf(*sender)) avatar = link.seatAvatar(*seat);
    // The name comes from outside this class, so it must name a catalogue entry before a picture
    // is loaded from it. An unknown sender leaves it empty and gets the default as well.
    if (avatar.size() < 2 || !engine::AssetCatalogue::Contains(avatar)) avatar = "BoyJean";
    return avatar;
}

}  // namespace

namespace chatops {

std::optional<MatchMessageEmoji> ReadEmoji(const std::string& record) {
    // Records come from other clients. A parse failure ends here as an empty optional, so the
    // receiving methods test the result instead of catching.
    try {
        return MatchMessageEmoji::Parse(record);
    } catch (const std::exception& e) {
        engine::log().warn("in-match chat: record dropped: {}", e.what());
        return std::nullopt;
    }
}

std::optional<MatchMessageText> ReadText(const std::string& record) {
    try {
        return MatchMessageText::Parse(record);
    } catch (const std::exception& e) {
        engine::log().warn("in-match chat: record dropped: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace chatops

InMatchChatLink& InMatchChatLink::Current() {
    // Built on the first call and shared from then on. Callers get a reference, so slots filled
    // through it are seen by every later caller.
    static InMatchChatLink link;
    return link;
}

// Nothing clears the parents first, so a second call would add a second set of text and sticker
// buttons.
void EmojiManager::SetChat() {
    auto* catalogue = TextChatStringe::Instance();
    if (catalogue == nullptr) {
        engine::log().warn("in-match chat: no catalogue in the scene");
        return;
    }
    const engine::Ref<engine::Transform>* parents[] = {&parentChat, &parentChat2, &parentChat3,
                                                       &parentChat4};
    const auto& packs = TextChatStringe::packs;
    if (!textTemplate.empty()) {
        // There are four parents, so packs beyond the fourth get no buttons. A missing parent
        // skips its own pack and leaves the numbering of the others unchanged.
        for (size_t p = 0; p < packs.size() && p < 4; ++p) {
            auto* parent = parents[p]->TryGet();
            if (parent == nullptr) continue;
            for (size_t i = 0; i < packs[p].size(); ++i) {
                auto* go = engine::Object::Instantiate(textTemplate, parent);
                if (auto* label = go->GetComponentInChildren<engine::RtlText>(true))
                    label->SetText(packs[p][i]);
                if (auto* button = go->GetComponentInChildren<ChatButton>(true)) {
                    // The pair indexes TextChatStringe::packs from zero: the third line of the
                    // second pack gets pack 1, index 2.
                    button->pack = static_cast<int>(p);
                    button->index = static_cast<int>(i);
                }
            }
        }
    }
    // Buttons are made for the first sticker pack alone, which is why each of them gets pack 0.
    if (!stickerTemplate.empty() && parentSticker && !catalogue->stickerPack.empty()) {
        const auto& stickers = catalogue->stickerPack[0].emojis;
        for (size_t i = 0; i < stickers.size(); ++i) {
            auto* go = engine::Object::Instantiate(stickerTemplate, parentSticker.Get());
            if (auto* button = go->GetComponentInChildren<ChatButton>(true)) {
                button->pack = 0;
                button->index = static_cast<int>(i);
                if (auto* image = button->image.TryGet())
                    image->SetSprite(engine::AssetCatalogue::LoadSprite(stickers[i]));
            }
        }
    }
    // These preview images already exist in the scene and just receive sprites. Both loops stop at
    // the shorter list, so 10 previews with 8 sprites fill 8 and leave 2 as they were.
    for (size_t j = 0; j < catalogue->packList.size() && j < catalogue->emojiPacks.size(); ++j) {
        const auto& sprites = catalogue->emojiPacks[j].emojis;
        const auto& previews = catalogue->packList[j].emojis;
        for (size_t i = 0; i < previews.size() && i < sprites.size(); ++i)
            if (auto* image = previews[i].TryGet())
                image->SetSprite(engine::AssetCatalogue::LoadSprite(sprites[i]));
    }
    Show(lockTyper, !TextChatStringe::typeStatus);
}

void EmojiManager::ShowChatPanel() {
    // The wanted panel is switched off along with the others and then on, so it is enabled afresh
    // even if it was already open. The two methods below do the same.
    Show(chatPanel, false);
    Show(stickerPanel, false);
    Show(historyPanel, false);
    Show(chatPanel, true);
}

void EmojiManager::ShowStickerPanel() {
    Show(chatPanel, false);
    Show(stickerPanel, false);
    Show(historyPanel, false);
    Show(stickerPanel, true);
}

void EmojiManager::ShowHistoryPanel() {
    Show(chatPanel, false);
    Show(stickerPanel, false);
    Show(historyPanel, false);
    Show(historyPanel, true);
}

// Pages count from 1 while packs count from 0. ShowPack(3) shows chatPage3, and lockChat3 as well
// unless OwnsText(2) holds. A number outside 1 to 4 leaves all pages and locks hidden.
void EmojiManager::ShowPack(int n) {
    const engine::Ref<engine::GameObject>* pages[] = {&chatPage1, &chatPage2, &chatPage3,
                                                      &chatPage4};
    const engine::Ref<engine::GameObject>* locks[] = {nullptr, &lockChat2, &lockChat3, &lockChat4};
    for (auto* page : pages) Show(*page, false);
    // Starts at 1 because the first page has no lock and its entry is a null pointer that must not
    // be dereferenced.
    for (int k = 1; k < 4; ++k) Show(*locks[k], false);
    if (n < 1 || n > 4) return;
    Show(*pages[n - 1], true);
    if (n >= 2) Show(*locks[n - 1], !TextChatStringe::OwnsText(n - 1));
}

void EmojiManager::ShowTypeBuy() {
    if (TextChatStringe::typeStatus) return;
    if (auto* catalogue = TextChatStringe::Instance()) Show(catalogue->buyTypeChat, true);
}

void EmojiManager::ShowEmojiShop() {
    Show(emojiShop, true);
    if (auto& event = InMatchChatLink::Current().designEvent) event("ButtonInGame:EmojiShop");
}

void EmojiManager::RestartBubbles(const std::string& label) {
    // Text replaces a sticker still on show. Its timer goes too, since it has nothing left to
    // hide.
    Show(sticker, false);
    CancelInvoke("hideSticker");
    Restart(chat);
    Restart(chat2);
    if (auto* t = text.TryGet()) t->SetText(label);
    if (auto* t = text2.TryGet()) t->SetText(label);
    // Without this the timer of an earlier line would cut the new one short: with lines at 0 s and
    // 2 s, the first timer would hide the second line at 3 s instead of 5 s.
    CancelInvoke("hideChat");
    Invoke(
        "hideChat", [this] { HideBubbles(); }, kBubbleSeconds);
}

void EmojiManager::HideBubbles() {
    Show(chat, false);
    Show(chat2, false);
}

void EmojiManager::Send(int opCode, std::string body) {
    auto& link = InMatchChatLink::Current();
    if (!link.send) {
        engine::log().warn("Error while sending match state: no match hub");
        return;
    }
    // Nobody waits for the result. The local bubble or burst is already on screen and stays there
    // whether or not the send succeeds.
    engine::Forget(link.send(opCode, std::move(body)));
}

void EmojiManager::SendText(int pack, int index) {
    auto* catalogue = TextChatStringe::Instance();
    // The check must come before the subscripts below, which do no bounds checking of their own.
    // Owning the pack is tested here too, whatever the page's lock shows.
    if (catalogue == nullptr || !catalogue->HasText(pack, index) ||
        !TextChatStringe::OwnsText(pack))
        return;
    if (panel) panel();
    RestartBubbles(TextChatStringe::packs[static_cast<size_t>(pack)][static_cast<size_t>(index)]);
    // The third value is the tap count that emoji batches use. Quick texts and stickers send 0
    // there.
    Send(chatops::kQuickText, MatchMessageEmoji::ToJson(MatchMessageEmoji(pack, index, 0)));
}

void EmojiManager::SendSticker(int pack, int index) {
    auto* catalogue = TextChatStringe::Instance();
    if (catalogue == nullptr || !catalogue->HasSticker(pack, index)) return;
    if (panel) panel();
    Restart(sticker);
    Show(chat2, false);
    if (auto* image = stickerImage.TryGet())
        image->SetSprite(engine::AssetCatalogue::LoadSprite(
            catalogue->stickerPack[static_cast<size_t>(pack)].emojis[static_cast<size_t>(index)]));
    // As with the text bubbles, a timer left from the previous sticker would hide this one too
    // early.
    CancelInvoke("hideSticker");
    Invoke(
        "hideSticker", [this] { Show(sticker, false); }, kBubbleSeconds);
    Send(chatops::kSticker, MatchMessageEmoji::ToJson(MatchMessageEmoji(pack, index, 0)));
}

void EmojiManager::SendTextInput() {
    auto* field = input.TryGet();
    if (field == nullptr || !TextChatStringe::typeStatus) return;
    // Cut to the line limit here: a longer line would pass the socket's frame limit.
    const std::string line = PlayerText::Clean(field->text(), PlayerText::kLineLimit);
    if (line.empty()) return;
    if (panel) panel();
    // The bubble gets the label form of the line, while the message below carries the cleaned line
    // itself.
    RestartBubbles(PlayerText::ForLabel(line, PlayerText::kLineLimit));
    auto& link = InMatchChatLink::Current();
    if (!link.send) {
        engine::log().warn("Error while sending match state: no match hub");
        field->SetText("");
        return;
    }
    auto sent = link.send(chatops::kTypedText, MatchMessageText::ToJson(MatchMessageText(line)));
    engine::Ref<engine::InputField> target = input;
    // The lambda captures nothing and takes the task and field as parameters. Parameters are kept
    // in the coroutine's own frame, while captures would die with the temporary lambda at its
    // first suspension. The field is held by Ref because it may be destroyed before the send
    // finishes.
    engine::Forget(
        [](engine::Task<bool> task, engine::Ref<engine::InputField> f) -> engine::Task<void> {
            co_await task;
            if (auto* live = f.TryGet()) live->SetText("");
        }(std::move(sent), target));
}

// Collects quick taps on one emoji into a single message with a count. Five taps on pack 0, index
// 2 within a second go out as one record (0, 2, 5), sent one second after the first of them. Each
// counted tap also shows a sprite from the pool at once.
void EmojiManager::SendEmoji(int pack, int index) {
    auto* catalogue = TextChatStringe::Instance();
    if (catalogue == nullptr || !catalogue->HasEmoji(pack, index) ||
        !TextChatStringe::OwnsEmoji(pack))
        return;
    const double now = engine::Time::time();
    // Another emoji while a batch is open: the open batch goes out at once with its own emoji
    // and count, and this tap opens the next one.
    if (_counter > 0 && (index != _lastIndex || pack != batchPack_)) {
        // The pending timer belongs to the batch being flushed. If it stayed, IsInvoking below
        // would see it and the new batch would go out on the old, shorter delay.
        CancelInvoke("send");
        SendBatch(batchPack_, _lastIndex, _counter);
    }
    _lastPack = pack;
    // The emoji and pack are fixed when a batch opens. SendBatch has just set _counter to 0 if the
    // emoji changed, so a new emoji always passes through here.
    if (_counter == 0) {
        _lastIndex = index;
        batchPack_ = pack;
    }
    // _counter2 runs on across batches and starts again after more than three seconds without a
    // counted tap. It sets the depth of the sprites, not the count that is sent.
    if (now - _time > kIdleReset) {
        _counter2 = 0;
        _time = now;
    }
    if (_counter < kBatch) {
        ++_counter;
        ++_counter2;
        // Slot numbers start at 1 because _counter has already been raised. With a smaller pool
        // the tap still counts but draws no sprite.
        if (static_cast<size_t>(_counter) < emojis.size()) {
            auto& slot = emojis[static_cast<size_t>(_counter)];
            Restart(slot);
            if (auto* go = slot.TryGet()) {
                auto* own = transform();
                auto* anchor = own->childCount() > 0 ? own->GetChild(0) : own;
                const engine::Vector3 at = anchor->position();
                const float dx = engine::Random::Range(-0.15f, 0.15f);
                // A random sideways shift spreads the burst, and z falls by 0.01 per tap, so the
                // third sprite sits at -0.03. The different depths keep overlapping sprites in a
                // fixed order.
                go->transform()->SetPosition({at.x + dx, at.y + 1.5f, _counter2 * -0.01f});
                if (auto* sprite = go->GetComponent<engine::SpriteRenderer>())
                    sprite->SetSprite(engine::AssetCatalogue::LoadSprite(
                        catalogue->emojiPacks[static_cast<size_t>(pack)]
                            .emojis[static_cast<size_t>(index)]));
            }
        }
        _time = now;
        _lastCounter = _counter;
        // The timer is set by the first tap and not moved by later ones, so steady tapping cannot
        // put off the send.
        if (!IsInvoking("send"))
            Invoke(
                "send", [this] { SendToServer(); }, kSendDelay);
        return;
    }
    // Reached when 16 taps are already counted before the timer has fired. The index equals
    // _lastIndex here, since another emoji would have flushed the batch above. The timer is
    // cancelled so that the same batch is not sent twice.
    CancelInvoke("send");
    SendBatch(batchPack_, index, kBatch);
}

void EmojiManager::SendToServer() {
    // _lastCounter was stored with the last counted tap, so it holds the size of the open batch
    // when the timer fires.
    SendBatch(batchPack_, _lastIndex, _lastCounter);
}

void EmojiManager::SendBatch(int pack, int index, int count) {
    // Closes the batch. The next tap sees 0 and opens a new one with its own emoji and pack.
    _counter = 0;
    Send(chatops::kEmoji, MatchMessageEmoji::ToJson(MatchMessageEmoji(pack, index, count)));
}

// Returns null when the template, the parent or the row component is missing, so callers must test
// the result. The row belongs to the scene under parentHistory.
HistoryMessage* EmojiManager::AddRow(bool own, const std::optional<std::string>& sender) {
    const std::string& name = own ? myTextHistoryTemplate : oppTextHistoryTemplate;
    if (name.empty() || !parentHistory) return nullptr;
    auto* row = engine::Object::Instantiate<HistoryMessage>(name, parentHistory.Get());
    if (row == nullptr) return nullptr;
    auto& link = InMatchChatLink::Current();
    if (auto* widget = row->avatar.TryGet(); widget && link.setAvatar)
        link.setAvatar(*widget, SeatAvatar(sender));
    return row;
}

void EmojiManager::HistoryMessageReceivedText(const std::string& record) {
    auto* catalogue = TextChatStringe::Instance();
    const auto r = chatops::ReadEmoji(record);
    // The indexes come from another client and are checked before they reach a subscript. The
    // empty record is tested first because the later terms dereference it.
    if (!r || !catalogue || !catalogue->HasText(r->Pack, r->index)) {
        engine::log().warn("in-match chat: quick text outside the catalogue dropped");
        return;
    }
    if (auto* row = AddRow(false, r->Sender))
        row->SetLine(
            TextChatStringe::packs[static_cast<size_t>(r->Pack)][static_cast<size_t>(r->index)]);
}

void EmojiManager::HistoryMessageReceivedTextMy(const std::string& record) {
    auto* catalogue = TextChatStringe::Instance();
    const auto r = chatops::ReadEmoji(record);
    if (!r || !catalogue || !catalogue->HasText(r->Pack, r->index)) return;
    if (auto* row = AddRow(true, r->Sender))
        row->SetLine(
            TextChatStringe::packs[static_cast<size_t>(r->Pack)][static_cast<size_t>(r->index)]);
}

void EmojiManager::HistoryMessageReceivedTextInput(const std::string& record) {
    const auto r = chatops::ReadText(record);
    if (!r) return;
    auto* row = AddRow(false, r->Sender);
    if (row == nullptr) return;
    // Cleaned on arrival as well as before sending, so the limit holds whatever the sender's
    // client did. The row also keeps the sender's name, which own rows leave unset.
    row->SetLine(PlayerText::Clean(r->Text.value_or(""), PlayerText::kLineLimit));
    row->username = PlayerText::Clean(r->Sender.value_or(""), PlayerText::kNameLimit);
}

void EmojiManager::HistoryMessageReceivedTextInputMy(const std::string& record) {
    const auto r = chatops::ReadText(record);
    if (!r) return;
    if (auto* row = AddRow(true, r->Sender))
        row->SetLine(PlayerText::Clean(r->Text.value_or(""), PlayerText::kLineLimit));
}

namespace {
// Expects indexes that HasSticker has accepted, since the subscripts are unchecked. A null row
// from AddRow is allowed and ends the call.
void StickerRow(HistoryMessage* row, const TextChatStringe& catalogue, int pack, int index) {
    if (row == nullptr) return;
    if (auto* image = row->sticker.TryGet()) {
        image->gameObject()->SetActive(true);
        image->SetSprite(engine::AssetCatalogue::LoadSprite(
            catalogue.stickerPack[static_cast<size_t>(pack)].emojis[static_cast<size_t>(index)]));
    }
}
}  // namespace

void EmojiManager::HistoryMessageReceivedSticker(const std::string& record) {
    auto* catalogue = TextChatStringe::Instance();
    const auto r = chatops::ReadEmoji(record);
    if (!r || !catalogue || !catalogue->HasSticker(r->Pack, r->index)) {
        engine::log().warn("in-match chat: sticker outside the catalogue dropped");
        return;
    }
    StickerRow(AddRow(false, r->Sender), *catalogue, r->Pack, r->index);
}

void EmojiManager::HistoryMessageReceivedStickerMy(const std::string& record) {
    auto* catalogue = TextChatStringe::Instance();
    const auto r = chatops::ReadEmoji(record);
    if (!r || !catalogue || !catalogue->HasSticker(r->Pack, r->index)) return;
    StickerRow(AddRow(true, r->Sender), *catalogue, r->Pack, r->index);
}

// Children without a HistoryMessage are left out, so positions in the result can differ from child
// indexes. The pointers do not own the rows.
std::vector<HistoryMessage*> EmojiManager::Rows() const {
    std::vector<HistoryMessage*> rows;
    auto* parent = parentHistory.TryGet();
    if (parent == nullptr) return rows;
    for (int i = 0; i < parent->childCount(); ++i)
        if (auto* row = parent->GetChild(i)->gameObject()->GetComponent<HistoryMessage>())
            rows.push_back(row);
    return rows;
}

void EmojiManager::ShowReport(float x, float y, const std::string& line,
                              const std::string& username) {
    // Both values stay after the box is hidden. SendReport relies on that: it closes the box first
    // and builds the message afterwards.
    textReport = line;
    idUsername = username;
    if (auto* box = reportObj.TryGet()) {
        box->transform()->SetPosition({x, y, 0});
        box->SetActive(true);
    }
}

void EmojiManager::HideReport() {
    Show(reportObj, false);
}

std::string EmojiManager::ReportMessage() const {
    // For username Ann and line hi this gives "username : Ann" and, on a second line with a
    // leading space, " text reported : hi".
    return "username : " + idUsername + "\n" + " text reported : " + textReport;
}

void EmojiManager::SendReport() {
    HideReport();
    // While one report is under way, another press closes the box and sends nothing. DeliverReport
    // lowers the flag when it ends.
    if (reporting_) return;
    DirectMessageBody body;
    if (auto* session = NakamaSessionManager::Instance(); session && session->Account) {
        body.avatar = session->Account->user.avatarUrl;
        body.name = session->Account->user.displayName;
    }
    body.message = ReportMessage();
    reporting_ = true;
    engine::Forget(DeliverReport(body.ToJson()));
}

engine::Task<void> EmojiManager::DeliverReport(std::string body) {
    engine::Ref<EmojiManager> self(this);
    auto& link = InMatchChatLink::Current();
    bool delivered = false;
    try {
        // Throwing into the catch below gives a missing channel the same log line and error panel
        // as a failed delivery.
        if (!link.report) throw std::runtime_error("no report channel");
        co_await link.report(std::move(body));
        delivered = true;
    } catch (const std::exception& e) {
        engine::log().warn("in-match report not sent: {}", e.what());
    }
    if (!delivered && link.showError) link.showError();
    // The panel may have been destroyed during the wait, so the flag is reached through the Ref.
    // It is lowered after a failure too, which lets the player try again.
    if (auto* live = self.TryGet()) live->reporting_ = false;
}

void EmojiManager::OnDisable() {
    for (auto& slot : emojis) Show(slot, false);
}

}  // namespace forest
