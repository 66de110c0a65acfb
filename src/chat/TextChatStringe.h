#pragma once
// The in-match chat's catalogue and what the player may use of it: quick-text pages, stickers and
// emoji packs (read from assets/chat/catalogue.json, the same ordered file on every client, since
// items travel as indices), the coin prices from the start-up configuration, the owned packs from
// the "ChatPack" storage list, the selected emoji pack ("emojiPack") and the purchases.
// Ownership and the built pages are kept for the whole run: the load fills them once, and a
// reloaded scene finds them again. Main thread only.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"

namespace forest {

class ChatButton;

// One sticker or emoji pack: sprite addresses, index = the item's index in match messages.
struct emoji {
    std::vector<std::string> emojis;
};

// One row of the chat-pack shop (row k shows emoji pack k).
struct EmojiPack {
    std::vector<engine::Ref<engine::Image>> emojis;
    engine::Ref<engine::GameObject> useButton;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> backUsed;
};

class TextChatStringe : public engine::Singleton<TextChatStringe> {
  public:
    static constexpr int kPacks = 4;

    std::vector<std::string> chatPack{
        "سلام",     "خوبی؟؟",          "بجنب دیگه",         "نزن بی مرام", "اخ اخ اون زیر بود",
        "ها ها ها", "این زیر نبودااا", "نزار بره حدس بزنه", "بزنش",        "دیگه بسه"};
    std::vector<std::string> chatPack2, chatPack3, chatPack4;
    std::vector<emoji> stickerPack;
    std::vector<emoji> emojiPacks;
    // The four quick-text pages, filled once per run by GeneratePack.
    static inline std::vector<std::vector<std::string>> packs;
    std::vector<engine::Ref<ChatButton>> emojiButton;
    std::vector<EmojiPack> packList;
    engine::Ref<engine::GameObject> noCoinInGame;
    engine::Ref<engine::GameObject> buyTypeChat;
    static inline bool _generate = false;
    static inline std::array<bool, kPacks> ChatStatus{};
    static inline std::array<bool, kPacks> EmojiStatus{};
    std::array<int, kPacks> ChatPrice{};
    std::array<int, kPacks> EmojiPrice{};
    int typeChatPrice = 0;
    static inline bool typeStatus = false;
    std::vector<engine::Ref<engine::RtlText>> ChatPriceText;
    std::vector<engine::Ref<engine::RtlText>> EmojiPriceText;
    engine::Ref<engine::RtlText> typeChatPriceText;

    // Reads the quick-text pages 2-4, the stickers and the emoji packs; throws std::runtime_error
    // on a malformed file, before changing anything.
    void LoadCatalogue(const nlohmann::json& file);
    static nlohmann::json ReadCatalogueFile(const std::string& path);

    void SetConfig(const nlohmann::json& node);
    void GeneratePack(const nlohmann::json& list);
    void SetBuyEmoji();
    void SetEmoji();
    void SetEmojiUse(int Pack);
    void BuyText(int Pack);
    void BuyEmoji(int Pack);
    void BuyTypeChat();
    void CloseNoCoin();

    // Whether an item a match message names exists here.
    bool HasText(int pack, int index) const;
    bool HasSticker(int pack, int index) const;
    bool HasEmoji(int pack, int index) const;
    // Whether the player may send from that quick-text page or emoji pack.
    static bool OwnsText(int pack) {
        return pack == 0 || (pack > 0 && pack < kPacks && ChatStatus[pack]);
    }
    static bool OwnsEmoji(int pack) {
        return pack == 0 || (pack > 0 && pack < kPacks && EmojiStatus[pack]);
    }
    // The selected emoji pack when it is a catalogue pack the player owns, else -1.
    static int SelectedPack();
    // A purchase of that key is waiting for its reply.
    bool Buying(const std::string& key) const;

    // Forgets the run's ownership and pages (a new run; tests).
    static void ResetRun();
    // Typed chat granted from elsewhere (a VIP pack with free chat): held for the run, and the
    // in-match panel's typing lock follows at once.
    static void UnlockTypedChat();

  protected:
    // The server call of a purchase: the raw reply payload; throws on failure.
    virtual engine::Task<std::string> CallBuy(std::string payload);
    // The server time of the configuration reply, epoch milliseconds.
    virtual double NowTime() const;

  private:
    enum class Kind { Text, Emoji, Type };
    void Buy(Kind kind, int pack, const std::string& key, int price);
    engine::Task<void> RunBuy(Kind kind, int pack, std::string key, int price);
    void HideLock(Kind kind, int pack);
    std::vector<std::string> buying_;
};

}  // namespace forest
