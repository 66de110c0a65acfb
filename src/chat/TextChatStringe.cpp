/*
 * Keeps the chat catalogue, the prices and what the player owns, and runs the purchases.
 * LoadCatalogue has to come before GeneratePack, which reads ownership from the storage list and
 * builds the text pages from the loaded lists. HasText, HasSticker and HasEmoji are the bounds
 * checks to make before indexing those lists. A purchase runs from Buy through RunBuy to CallBuy,
 * and ownership changes only once the reply names the requested key. Where the emoji rows are
 * redrawn, SetBuyEmoji runs before SetEmoji, which then overrides the buttons of the selected row.
 */
#include "chat/TextChatStringe.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <stdexcept>

#include "chat/ChatButton.h"
#include "chat/EmojiManager.h"
#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace forest {
namespace {

using json = nlohmann::json;

bool Persian() {
    return engine::Localization::CurrentLanguage() == "Persian";
}

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* go = o.TryGet()) go->SetActive(on);
}

void Label(const engine::Ref<engine::RtlText>& label, const std::string& text) {
    if (auto* l = label.TryGet()) l->SetText(text);
}

// For key "Chat1", a node holding {"Chat1":{"price":200}} gives 200. A missing entry, a missing
// price or one that is not a number gives 0, and a fraction such as 9.7 is cut to 9.
int Price(const json& node, const std::string& key) {
    if (!node.is_object() || !node.contains(key) || !node[key].is_object()) return 0;
    const json& price = node[key].contains("price") ? node[key]["price"] : json();
    return price.is_number() ? price.get<int>() : 0;
}

// A bad item throws instead of being skipped: chat records name a line by its position, so leaving
// one out would shift the lines after it.
std::vector<std::string> Strings(const json& file, const char* member) {
    if (!file.contains(member) || !file[member].is_array())
        throw std::runtime_error(std::string("chat catalogue: ") + member + " is not a list");
    std::vector<std::string> out;
    for (const auto& item : file[member]) {
        if (!item.is_string())
            throw std::runtime_error(std::string("chat catalogue: ") + member +
                                     " holds a non-text item");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Reads a list of lists with the same strictness as Strings. An empty inner list is accepted and
// keeps its place, so the numbers of later packs do not move.
std::vector<emoji> Packs(const json& file, const char* member) {
    if (!file.contains(member) || !file[member].is_array())
        throw std::runtime_error(std::string("chat catalogue: ") + member + " is not a list");
    std::vector<emoji> out;
    for (const auto& pack : file[member]) {
        if (!pack.is_array())
            throw std::runtime_error(std::string("chat catalogue: ") + member +
                                     " holds a pack that is not a list");
        emoji e;
        for (const auto& sprite : pack) {
            if (!sprite.is_string())
                throw std::runtime_error(std::string("chat catalogue: ") + member +
                                         " holds a non-text sprite");
            e.emojis.push_back(sprite.get<std::string>());
        }
        out.push_back(std::move(e));
    }
    return out;
}

// The order of the tests matters: pack is proved valid before packs[pack] is read for the index
// test. With two packs, pack 1 passes and pack 2 stops at the size test.
bool InRange(const std::vector<emoji>& packs, int pack, int index) {
    return pack >= 0 && static_cast<size_t>(pack) < packs.size() && index >= 0 &&
           static_cast<size_t>(index) < packs[static_cast<size_t>(pack)].emojis.size();
}

// The first value of a reply: the first member of an object or the first item of an array.
std::optional<std::string> FirstValue(const std::string& payload) {
    // The ordered type keeps members as the reply wrote them; plain json sorts by name. For
    // {"b":"Chat1","a":"x"} the first value is "Chat1" here, but would be "x" after sorting.
    const auto reply = nlohmann::ordered_json::parse(payload, nullptr, false);
    if (reply.is_discarded()) return std::nullopt;
    const nlohmann::ordered_json* first = nullptr;
    if (reply.is_object() && !reply.empty()) first = &reply.begin().value();
    if (reply.is_array() && !reply.empty()) first = &reply.front();
    if (first == nullptr || !first->is_string()) return std::nullopt;
    return first->get<std::string>();
}

// "Chat2" becomes {"key":"Chat2"}; building it as JSON also takes care of escaping.
std::string KeyPayload(const std::string& key) {
    return nlohmann::ordered_json{{"key", key}}.dump();
}

}  // namespace

// Clearing _generate lets GeneratePack run again, and until it does the empty packs make HasText
// refuse all quick texts. The catalogue lists, the prices and the running purchases are left
// alone.
void TextChatStringe::ResetRun() {
    packs.clear();
    _generate = false;
    ChatStatus = {};
    EmojiStatus = {};
    typeStatus = false;
}

// The flag is set even when there is no panel; then just the hiding of the lock is skipped.
void TextChatStringe::UnlockTypedChat() {
    typeStatus = true;
    if (auto* panel = EmojiManager::Instance()) Show(panel->lockTyper, false);
}

json TextChatStringe::ReadCatalogueFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("chat catalogue: cannot read " + path);
    // With exceptions off, a syntax error gives a discarded value, so bad JSON and a non-object
    // top level end in the same error, which names the path.
    auto file = json::parse(in, nullptr, false);
    if (file.is_discarded() || !file.is_object())
        throw std::runtime_error("chat catalogue: " + path + " is not a JSON object");
    return file;
}

void TextChatStringe::LoadCatalogue(const json& file) {
    if (!file.is_object()) throw std::runtime_error("chat catalogue: not an object");
    auto page2 = Strings(file, "chatPack2");
    auto page3 = Strings(file, "chatPack3");
    auto page4 = Strings(file, "chatPack4");
    auto stickers = Packs(file, "stickerPack");
    auto emojis = Packs(file, "emojiPacks");
    // Emoji pack numbers run from 0 to kPacks - 1 in the status and price tables too, so another
    // count is refused. Sticker packs may be of any number.
    if (emojis.size() != kPacks)
        throw std::runtime_error("chat catalogue: there must be four emoji packs");
    // Members change only from here on, after each list has been read and checked. A throw above
    // therefore leaves the previous catalogue whole.
    chatPack2 = std::move(page2);
    chatPack3 = std::move(page3);
    chatPack4 = std::move(page4);
    stickerPack = std::move(stickers);
    emojiPacks = std::move(emojis);
}

void TextChatStringe::SetConfig(const json& node) {
    // Only a warning: Price then returns 0 for each key, and the labels are still written.
    if (!node.is_object()) engine::log().warn("chat prices: the node is not an object");
    // Pack 0 has no price entry, and BuyText and BuyEmoji refuse it as well.
    for (int k = 1; k < kPacks; ++k) {
        ChatPrice[k] = Price(node, "Chat" + std::to_string(k));
        EmojiPrice[k] = Price(node, "Emoji" + std::to_string(k));
    }
    typeChatPrice = Price(node, "TypeChat");
    const bool fa = Persian();
    // Bounded by both the labels present and kPacks, so a scene with fewer labels works. A price
    // of 500 reads "500 coins" outside Persian.
    for (size_t k = 1; k < ChatPriceText.size() && k < kPacks; ++k) {
        const std::string n = std::to_string(ChatPrice[k]);
        Label(ChatPriceText[k], fa ? "خرید با " + n + " سکه" : n + " coins");
    }
    for (size_t k = 1; k < EmojiPriceText.size() && k < kPacks; ++k) {
        const std::string n = std::to_string(EmojiPrice[k]);
        Label(EmojiPriceText[k], fa ? n + " سکه" : n + " coins");
    }
    const std::string n = std::to_string(typeChatPrice);
    Label(typeChatPriceText,
          fa ? "آيا مايل هستيد براي مدت 24 ساعت چت آزاد را به قيمت " + n + " سکه خريداري کنيد"
             : "Would you like to buy chat for 24 hours for " + n + " coins?");
}

// Does its work once until ResetRun clears the flag. Entries only switch ownership on; a key
// absent from the list changes nothing.
void TextChatStringe::GeneratePack(const json& list) {
    if (_generate) return;
    const double nowTime = NowTime();
    if (!list.is_array()) engine::log().warn("chat packs: the storage list is not a list");
    // Anything but a list is read as an empty one, so the pages and emoji rows below are still set
    // up.
    for (const auto& entry : list.is_array() ? list : json::array()) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) continue;
        const std::string key = entry["key"].get<std::string>();
        if (key == "TypeChat") {
            // Typed chat is owned for a time, not for good: a time of 5000 unlocks it at clock
            // 4000 but not at 5000. The object test comes first because value() throws on other
            // types, and a missing time stays null and unlocks nothing.
            const json data = entry.value("customData", json::object());
            const json time = data.is_object() ? data.value("time", json()) : json();
            if (time.is_number() && time.get<double>() > nowTime) typeStatus = true;
            continue;
        }
        // "Emoji2" sets EmojiStatus[2]; a key that matches no pack number is passed over.
        for (int k = 1; k < kPacks; ++k) {
            if (key == "Chat" + std::to_string(k)) ChatStatus[k] = true;
            if (key == "Emoji" + std::to_string(k)) EmojiStatus[k] = true;
        }
    }
    // The position here is the pack number that chat records carry, so the order must stay. The
    // pages are copied, so a later LoadCatalogue does not reach them until they are generated
    // again.
    packs = {chatPack, chatPack2, chatPack3, chatPack4};
    SetBuyEmoji();
    SetEmoji();
    _generate = true;
}

void TextChatStringe::SetBuyEmoji() {
    // Rows of packs not owned offer only their buy button: selecting one would put an unbought
    // pack on the bar.
    for (size_t k = 0; k < packList.size(); ++k) {
        const bool owned = OwnsEmoji(static_cast<int>(k));
        Show(packList[k].buyButton, !owned);
        Show(packList[k].useButton, owned);
    }
}

// The saved number may name a pack this player does not own, so it is checked on each read. A
// saved 3 without pack 3 gives -1, and SetEmoji then marks no row and leaves the bar unchanged.
int TextChatStringe::SelectedPack() {
    const int s = engine::Prefs::GetInt("emojiPack", 0);
    return s >= 0 && s < kPacks && OwnsEmoji(s) ? s : -1;
}

void TextChatStringe::SetEmoji() {
    // The mark is cleared on each row first, so the earlier selection loses it. The use button of
    // that row comes back through SetBuyEmoji, not here.
    for (auto& row : packList) Show(row.backUsed, false);
    const int s = SelectedPack();
    if (s < 0) return;
    if (static_cast<size_t>(s) < packList.size()) {
        Show(packList[static_cast<size_t>(s)].useButton, false);
        Show(packList[static_cast<size_t>(s)].buyButton, false);
        Show(packList[static_cast<size_t>(s)].backUsed, true);
    }
    if (static_cast<size_t>(s) >= emojiPacks.size()) return;
    const auto& sprites = emojiPacks[static_cast<size_t>(s)].emojis;
    for (size_t i = 0; i < emojiButton.size(); ++i) {
        auto* button = emojiButton[i].TryGet();
        if (!button) continue;
        button->pack = s;
        button->index = static_cast<int>(i);
        // The bar may have more buttons than the pack has sprites, so i is tested before
        // sprites[i] is read.
        if (auto* image = button->image.TryGet(); image && i < sprites.size())
            image->SetSprite(engine::AssetCatalogue::LoadSprite(sprites[i]));
    }
}

void TextChatStringe::SetEmojiUse(int Pack) {
    if (!OwnsEmoji(Pack)) {
        engine::log().warn("emoji pack {} is not owned; not selected", Pack);
        return;
    }
    // Saved before the redraw, because SetEmoji learns the selection from the saved number.
    engine::Prefs::SetInt("emojiPack", Pack);
    SetBuyEmoji();
    SetEmoji();
}

// The range test guards the ChatPrice lookup in the call as well as the key.
void TextChatStringe::BuyText(int Pack) {
    if (Pack < 1 || Pack >= kPacks) return;
    Buy(Kind::Text, Pack, "Chat" + std::to_string(Pack), ChatPrice[Pack]);
}

void TextChatStringe::BuyEmoji(int Pack) {
    if (Pack < 1 || Pack >= kPacks) return;
    Buy(Kind::Emoji, Pack, "Emoji" + std::to_string(Pack), EmojiPrice[Pack]);
}

// The 0 merely fills the pack argument; the Type branches of RunBuy and HideLock do not read it.
void TextChatStringe::BuyTypeChat() {
    Buy(Kind::Type, 0, "TypeChat", typeChatPrice);
}

void TextChatStringe::CloseNoCoin() {
    Show(noCoinInGame, false);
}

bool TextChatStringe::Buying(const std::string& key) const {
    return std::find(buying_.begin(), buying_.end(), key) != buying_.end();
}

bool TextChatStringe::HasText(int pack, int index) const {
    return pack >= 0 && static_cast<size_t>(pack) < packs.size() && index >= 0 &&
           static_cast<size_t>(index) < packs[static_cast<size_t>(pack)].size();
}

bool TextChatStringe::HasSticker(int pack, int index) const {
    return InRange(stickerPack, pack, index);
}

bool TextChatStringe::HasEmoji(int pack, int index) const {
    return InRange(emojiPacks, pack, index);
}

void TextChatStringe::Buy(Kind kind, int pack, const std::string& key, int price) {
    if (Buying(key)) return;  // one request per pack at a time
    auto* wallet = CurancyManager::Instance();
    // Having exactly the price is enough: 200 coins buy a pack for 200. A missing wallet is
    // treated like too few coins. Nothing is subtracted yet; RunBuy does that after the grant.
    if (wallet == nullptr || wallet->coin < price) {
        Show(noCoinInGame, true);
        return;
    }
    // Added before the task starts, since RunBuy is what takes the key out again; added
    // afterwards, it could outlast a purchase that had already ended.
    buying_.push_back(key);
    engine::Forget(RunBuy(kind, pack, key, price));
}

double TextChatStringe::NowTime() const {
    const auto* session = NakamaSessionManager::Instance();
    return session ? session->nowTime : 0;
}

// Logs in again when the connection is down, then tests the session separately, as it may still be
// absent. What is thrown here ends in RunBuy's catch block.
engine::Task<std::string> TextChatStringe::CallBuy(std::string payload) {
    auto* session = NakamaSessionManager::Instance();
    if (session == nullptr) throw std::runtime_error("buyChatPack: no session manager");
    if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    if (!session->Session) throw std::runtime_error("buyChatPack: no session");
    const std::string id = "buyChatPack";
    const auto rpc = co_await session->Client().RpcAsync(*session->Session, id, payload);
    co_return rpc.payload;
}

// The key is taken by value because the task outlives the call: the string Buy refers to is a
// temporary of BuyText or BuyEmoji and is gone after the first wait.
engine::Task<void> TextChatStringe::RunBuy(Kind kind, int pack, std::string key, int price) {
    engine::Ref<TextChatStringe> self(this);
    std::optional<std::string> reply;
    try {
        reply = co_await CallBuy(KeyPayload(key));
    } catch (const std::exception& e) {
        engine::log().warn("buyChatPack {} failed: {}", key, e.what());
        // The key is released on failure too, or the pack could not be bought again. The menu is
        // told even if this object has gone.
        if (auto* live = self.TryGet()) std::erase(live->buying_, key);
        if (auto* menu = GamePorts::Menu()) {
            menu->HideLoading();
            menu->ShowErrorNakama();
        }
        co_return;
    }
    auto* live = self.TryGet();
    if (live == nullptr) co_return;
    std::erase(live->buying_, key);
    // An unreadable or empty reply gives nullopt, which differs from the key and so counts as not
    // granted. No coins are taken then.
    if (FirstValue(*reply) != key) {
        engine::log().info("buyChatPack {}: not granted", key);
        co_return;
    }
    // The price is the one passed in at the tap, so a SetConfig during the wait does not change
    // the amount.
    if (auto* wallet = CurancyManager::Instance()) wallet->SubCurancy(price, "chat", key);
    switch (kind) {
        case Kind::Text:
            ChatStatus[pack] = true;
            break;
        case Kind::Emoji:
            EmojiStatus[pack] = true;
            // A bought emoji pack is selected straight away, and the number must be saved before
            // SetEmoji reads it.
            engine::Prefs::SetInt("emojiPack", pack);
            live->SetBuyEmoji();
            live->SetEmoji();
            break;
        case Kind::Type:
            typeStatus = true;
            break;
    }
    live->HideLock(kind, pack);
}

// Packs count from 0 and the locks from 1, so pack 1 opens lockChat2 and pack 3 opens lockChat4.
// Emoji packs have no lock here; RunBuy has already redrawn their rows.
void TextChatStringe::HideLock(Kind kind, int pack) {
    auto* panel = EmojiManager::Instance();
    if (panel == nullptr) return;
    if (kind == Kind::Type) Show(panel->lockTyper, false);
    if (kind != Kind::Text) return;
    if (pack == 1) Show(panel->lockChat2, false);
    if (pack == 2) Show(panel->lockChat3, false);
    if (pack == 3) Show(panel->lockChat4, false);
}

}  // namespace forest
