#pragma once
// The in-match chat panel: tabs and quick-text pages with their locks, the own seat's bubbles,
// sticker and emoji bursts, the sends of ops 20-23, the history of quick texts, stickers and typed
// lines, and the report of a line to the moderation account. What it needs of the match hub and
// the items beside it comes through InMatchChatLink, wired by the scenes. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

namespace forest {

class HistoryMessage;
class MatchMessageEmoji;
class MatchMessageText;

// The in-match chat's reach into the match hub and the avatar widgets; an empty slot reads as
// the hub missing (sends report false, lookups find nothing).
struct InMatchChatLink {
    // Sends a chat state (ops 20-23) with a body already in its wire text.
    std::function<engine::Task<bool>(int opCode, std::string body)> send;
    // The seat of a username in the match (`Pos`), if any.
    std::function<std::optional<int>(const std::string& username)> seatOf;
    // The avatar picture name the seat's player panel shows.
    std::function<std::string(int seat)> seatAvatar;
    // Draws an avatar picture name on a history row's avatar widget.
    std::function<void(engine::GameObject& widget, const std::string& avatar)> setAvatar;
    std::function<void(const std::string& id)> designEvent;
    // Writes one direct message to the moderation account and leaves the channel; throws when
    // any step fails (the channel is left whenever it was joined).
    std::function<engine::Task<void>(std::string body)> report;
    // The hub's `error` panel.
    std::function<void()> showError;

    static InMatchChatLink& Current();
};

namespace chatops {
constexpr int kEmoji = 20;
constexpr int kQuickText = 21;
constexpr int kTypedText = 22;
constexpr int kSticker = 23;

// A received chat record, or none (logged) when it does not read.
std::optional<MatchMessageEmoji> ReadEmoji(const std::string& record);
std::optional<MatchMessageText> ReadText(const std::string& record);
}  // namespace chatops

class EmojiManager : public engine::Singleton<EmojiManager> {
  public:
    static constexpr int kBatch = 16;
    static constexpr double kIdleReset = 3.0;
    static constexpr double kSendDelay = 1.0;
    static constexpr double kBubbleSeconds = 3.0;

    std::string textTemplate;
    std::string myTextHistoryTemplate;
    std::string oppTextHistoryTemplate;
    std::string stickerTemplate;
    engine::Ref<engine::GameObject> chat;
    engine::Ref<engine::GameObject> chat2;
    engine::Ref<engine::GameObject> sticker;
    engine::Ref<engine::Transform> parentSticker;
    engine::Ref<engine::Transform> parentHistory;
    engine::Ref<engine::GameObject> chatPage1, chatPage2, chatPage3, chatPage4;
    engine::Ref<engine::Transform> parentChat, parentChat2, parentChat3, parentChat4;
    engine::Ref<engine::GameObject> lockChat2, lockChat3, lockChat4;
    // The open/close toggle of the panel.
    std::function<void()> panel;
    engine::Ref<engine::RtlText> text;
    engine::Ref<engine::RtlText> text2;
    engine::Ref<engine::GameObject> chatPanel, stickerPanel, historyPanel;
    engine::Ref<engine::GameObject> emojiShop;
    engine::Ref<engine::GameObject> lockTyper;
    engine::Ref<engine::Image> stickerImage;
    engine::Ref<engine::InputField> input;
    engine::Ref<engine::GameObject> reportObj;
    std::string idUsername;
    std::string textReport;
    // Own seat's sprite pool; slots 1..16 are used, slot 0 never.
    std::vector<engine::Ref<engine::GameObject>> emojis;
    double _time = 0;
    int _counter = 0;
    int _lastCounter = 0;
    int _counter2 = 0;
    int _lastIndex = -1;
    int _lastPack = -1;

    void SetChat();
    void ShowChatPanel();
    void ShowStickerPanel();
    void ShowHistoryPanel();
    void ShowPack1() { ShowPack(1); }
    void ShowPack2() { ShowPack(2); }
    void ShowPack3() { ShowPack(3); }
    void ShowPack4() { ShowPack(4); }
    void ShowTypeBuy();
    void ShowEmojiShop();

    void SendText(int pack, int index);
    void SendSticker(int pack, int index);
    void SendTextInput();
    void SendEmoji(int pack, int index);
    void SendToServer();

    // Records as JSON text, as the match hub hands them over.
    void HistoryMessageReceivedText(const std::string& record);
    void HistoryMessageReceivedTextInput(const std::string& record);
    void HistoryMessageReceivedSticker(const std::string& record);
    void HistoryMessageReceivedTextMy(const std::string& record);
    void HistoryMessageReceivedTextInputMy(const std::string& record);
    void HistoryMessageReceivedStickerMy(const std::string& record);

    void ShowReport(float x, float y, const std::string& line, const std::string& username);
    void HideReport();
    void SendReport();
    // The report's message text for the line and username in the box.
    std::string ReportMessage() const;

    // The history rows, oldest first.
    std::vector<HistoryMessage*> Rows() const;

  protected:
    // The panel's buttons are built when it first starts: after the load built the catalogue.
    void Start() override { SetChat(); }
    void OnDisable() override;

  private:
    void ShowPack(int n);
    void RestartBubbles(const std::string& label);
    void HideBubbles();
    void Send(int opCode, std::string body);
    void SendBatch(int pack, int index, int count);
    // The pack the open batch's emoji belongs to.
    int batchPack_ = -1;
    bool reporting_ = false;
    HistoryMessage* AddRow(bool own, const std::optional<std::string>& sender);
    engine::Task<void> DeliverReport(std::string body);
};

}  // namespace forest
