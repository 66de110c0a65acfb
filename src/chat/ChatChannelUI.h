#pragma once
// The chat window: one ChatChannel at a time as rows (the player's own, other users', system
// lines), an input with send and edit, older pages on demand, and a close that leaves the
// channel. Every row change comes from an event of the bound channel. The clan variant adds the
// names of the present users. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chat/ChatManager.h"
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "engine/Transform.h"

namespace forest {

class ChatMessageUI : public engine::Behaviour, public engine::IPointerClickHandler {
  public:
    static constexpr const char* DATE_FORMAT = "M.d.yy H:mm";
    static constexpr double kOfferSeconds = 5;

    engine::Event<const std::string&> OnEditMessageClicked;
    engine::Event<const std::string&> OnRemoveMessageClicked;
    engine::Ref<engine::RtlText> _usernameText;
    engine::Ref<engine::RtlText> _dateText;
    engine::Ref<engine::RtlText> _contentText;
    engine::Ref<engine::Button> _editButton;
    engine::Ref<engine::Button> _removeButton;
    engine::Ref<engine::Image> _panelImage;

    void InitMessage(const std::string& messageId, const std::string& username,
                     const std::string& content, const std::string& date, bool couldBeEdited,
                     bool hideUsername);
    void UpdateMessage(const std::string& content);
    void RemoveMessage();
    void SetSelectedState();
    void Deselect();
    void OnEditButtonClicked();
    void OnRemoveButtonClicked();
    void OnPointerClick(const engine::PointerEventData&) override { OnRowClicked(); }
    // A click on the row: an own, unremoved row offers edit and remove for five seconds.
    void OnRowClicked();
    engine::Routine HideAfterSomeSeconds(double seconds,
                                         std::vector<engine::Ref<engine::GameObject>> objects);

    const std::string& messageId() const { return _messageId; }
    bool removed() const { return _removed; }
    // The cleaned text, as the input takes it back for an edit.
    const std::string& content() const { return content_; }
    // The create time in local time as DATE_FORMAT, or "?.?.?? ?:??" when it does not parse.
    static std::string FormatDate(const std::string& rfc3339);

  private:
    void HideOffers();
    std::string _messageId;
    std::string content_;
    bool _couldBeEdited = false;
    bool _removed = false;
};

class ChatServerMessageUI : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> _contentText;
};

class ChatChannelUI : public engine::Behaviour {
  public:
    // Names of the registered row templates.
    std::string _thisUserMessageTemplate;
    std::string _otherUserMessageTemplate;
    std::string _serverMessageTemplate;
    engine::Ref<engine::RtlText> _chatNameText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _loadMoreHistoryButton;
    engine::Ref<engine::Button> _sendMessageButton;
    engine::Ref<engine::Button> _editMessageButton;
    engine::Ref<engine::Button> _cancelEditMessageButton;
    engine::Ref<engine::InputField> _chatInputField;
    engine::Ref<engine::Transform> _content;  // its first child stays above every row
    // The layer the window talks to; the scene's ChatManager when empty.
    engine::Ref<ChatManager> chatManager;

    virtual void SetChatChannel(std::shared_ptr<ChatChannel> channel);

    void SendMessage();
    engine::Task<void> SendEditRequestAsync();
    void CancelEditing();
    engine::Task<void> CloseChannelUI();
    engine::Task<void> LoadHistoryAsync();
    void SendMessageIfReturnButton(const std::string& text);

    void AddMessage(const std::string& messageId, const std::string& userId,
                    const std::string& username, const std::string& content,
                    const std::string& date, bool historical);
    void UpdateMessage(const std::string& messageId, const std::string& content);
    void RemoveMessage(const std::string& messageId);
    void AddServerMessage(const std::string& messageId, const std::string& content,
                          bool historical);
    void OnEditMessageClicked(const std::string& messageId);
    void OnRemoveMessageClicked(const std::string& messageId);
    void ClearMessages();

    const std::shared_ptr<ChatChannel>& chatChannel() const { return _chatChannel; }
    ChatMessageUI* Row(const std::string& messageId) const;
    bool editing() const { return editing_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ChatManager* Manager() const;
    std::shared_ptr<ChatChannel> _chatChannel;

  private:
    void SendMode();
    void ClearServerLines();
    std::map<std::string, engine::Ref<ChatMessageUI>> _messages;
    std::vector<engine::Ref<engine::GameObject>> serverLines_;
    std::string _lastMessageUsername;
    engine::Ref<ChatMessageUI> _editedMessage;
    bool editing_ = false;
};

class ChatChannelClanUI : public ChatChannelUI {
  public:
    std::string _activeUserTextTemplate;  // a registered template carrying an RtlText
    engine::Ref<engine::Transform> _activeUsersListPanel;

    void SetChatChannel(std::shared_ptr<ChatChannel> channel) override;
    void AddUserToList(const ChatUser& user);
    void DeleteUserFromList(const ChatUser& user);
    void ClearAllActiveUsersTexts();
    void PopulateActiveUsersList(const std::vector<std::string>& usernames);
    engine::RtlText* InstantiateUsernameText(const std::string& username);

    // The names listed, top to bottom.
    std::vector<std::string> ListedUsernames() const;

  private:
    std::map<std::string, engine::Ref<engine::RtlText>> _userTexts;
};

}  // namespace forest
