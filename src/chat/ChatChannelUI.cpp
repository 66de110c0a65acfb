/*
 * Shows one chat channel as rows in a window and turns clicks and typed text into ChatManager
 * requests. Sending, editing and removing do not touch the rows directly: the channel's events
 * come back through SetChatChannel's subscriptions and add, rewrite or blank them. Rows are found
 * by message id in `_messages`, and each row reports its edit and remove clicks to the window
 * through its own events. `editing_` and `_editedMessage` hold the input mode, which SendMode
 * resets. The clan variant adds a list of active usernames, fed by the channel's joined and left
 * events.
 */
#include "chat/ChatChannelUI.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "engine/Color.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/PlayerText.h"

namespace forest {
namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (auto* b = button.TryGet()) b->gameObject()->SetActive(shown);
}

void SetLabel(const engine::Ref<engine::RtlText>& label, const std::string& text) {
    if (auto* l = label.TryGet()) l->SetText(text);
}

// Out of the hierarchy at once (the destroy itself ends the frame), so sibling positions count
// only live rows.
void DestroyNow(engine::GameObject* go) {
    // Null is accepted, so callers can pass a failed copy or an expired reference without a check.
    if (!go) return;
    go->transform()->SetParent(nullptr);
    engine::Object::Destroy(go);
}

// Returns null when the parent is gone or the template is unknown; the callers test for that and
// log it.
engine::GameObject* Copy(const std::string& templateName, engine::Transform* parent) {
    if (!parent || !engine::Object::HasTemplate(templateName)) return nullptr;
    return engine::Object::Instantiate(templateName, parent);
}

// "YYYY-MM-DDTHH:MM:SS[.frac][Z|+HH:MM|-HH:MM]"; a zone converts to local time.
std::optional<std::chrono::sys_seconds> ParseLocal(const std::string& s) {
    // `used` gets its value from %n after all six fields have matched. Requiring 19 rejects
    // unpadded text: "2024-3-05T14:07:09" matches six fields but stops at 18.
    int y, mo, d, h, mi, sec, used = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%*1[Tt ]%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec,
                    &used) != 6 ||
        used != 19)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month(unsigned(mo)),
                                          std::chrono::day(unsigned(d))};
    // A second of 60 passes as a leap second, and the sum below carries it over: 23:59:60 becomes
    // 00:00:00 of the next day.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 60) return std::nullopt;
    // Index 19 is the first character after the seconds. Fraction digits are skipped, not rounded,
    // so 09.999 stays second 9.
    std::size_t i = 19;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    auto t = std::chrono::sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(mi) +
             std::chrono::seconds(sec);
    const std::string zone = s.substr(i);
    if (zone.empty()) return t;  // already local
    if (zone == "Z" || zone == "z") return t + engine::Time::LocalUtcOffset();
    int zh, zm, zused = 0;
    char sign;
    // `zused` must cover the whole rest of the string, so "+02:00" passes with 6 and "+02:00x" is
    // refused.
    if (std::sscanf(zone.c_str(), "%c%2d:%2d%n", &sign, &zh, &zm, &zused) != 3 ||
        std::size_t(zused) != zone.size() || (sign != '+' && sign != '-') || zh > 23 || zm > 59)
        return std::nullopt;
    const auto offset = std::chrono::hours(zh) + std::chrono::minutes(zm);
    // A positive offset is ahead of UTC and is therefore subtracted first. "10:00:00+02:00" is
    // 08:00 UTC, which a device at +03:30 shows as 11:30.
    return (sign == '+' ? t - offset : t + offset) + engine::Time::LocalUtcOffset();
}

}  // namespace

// ---- ChatMessageUI -------------------------------------------------------------------------

std::string ChatMessageUI::FormatDate(const std::string& text) {
    // Text that does not parse gives a fixed placeholder, so a bad date still leaves a usable row.
    const auto t = ParseLocal(text);
    if (!t) return "?.?.?? ?:??";
    // Flooring to whole days splits the time into a calendar date and the time since midnight.
    const auto day = std::chrono::floor<std::chrono::days>(*t);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{*t - day};
    char out[32];
    // Month comes first, and the minutes and the two-digit year are zero-padded:
    // "2024-03-05T14:07:09" without a zone gives "3.5.24 14:07".
    std::snprintf(out, sizeof out, "%u.%u.%02d %d:%02d", unsigned(ymd.month()), unsigned(ymd.day()),
                  int(ymd.year()) % 100, int(hms.hours().count()), int(hms.minutes().count()));
    return out;
}

void ChatMessageUI::InitMessage(const std::string& messageId, const std::string& username,
                                const std::string& content, const std::string& date,
                                bool couldBeEdited, bool hideUsername) {
    _messageId = messageId;
    _couldBeEdited = couldBeEdited;
    // The cleaned text is kept apart from the label's version because editing starts from
    // `content_`, not from what the label displays.
    content_ = PlayerText::Clean(content, PlayerText::kLineLimit);
    if (auto* name = _usernameText.TryGet()) {
        // A hidden name is switched off without being set; the label keeps whatever text the
        // template gave it.
        if (hideUsername)
            name->SetEnabled(false);
        else
            name->SetText(PlayerText::ForLabel(username, PlayerText::kNameLimit));
    }
    SetLabel(_dateText, FormatDate(date));
    SetLabel(_contentText, PlayerText::ForLabel(content_, PlayerText::kLineLimit));
    if (auto* b = _removeButton.TryGet())
        b->onClick.AddListener(this, [this] { OnRemoveButtonClicked(); });
    if (auto* b = _editButton.TryGet())
        b->onClick.AddListener(this, [this] { OnEditButtonClicked(); });
}

// Stopping the coroutines first ends pending hide timers, so an old timer cannot cut short the
// buttons of a later click.
void ChatMessageUI::HideOffers() {
    StopAllCoroutines();
    Show(_removeButton, false);
    Show(_editButton, false);
}

void ChatMessageUI::UpdateMessage(const std::string& content) {
    content_ = PlayerText::Clean(content, PlayerText::kLineLimit);
    SetLabel(_contentText, PlayerText::ForLabel(content_, PlayerText::kLineLimit));
    HideOffers();
}

// The row stays in place with a substitute text. `_removed` then makes OnRowClicked ignore it, so
// it offers no further edit or removal.
void ChatMessageUI::RemoveMessage() {
    SetLabel(_contentText, "message removed");
    _removed = true;
    HideOffers();
}

void ChatMessageUI::SetSelectedState() {
    if (auto* image = _panelImage.TryGet()) image->SetColor(engine::Color(0.6f, 0.6f, 0.6f, 1.0f));
}

// Hiding the offers belongs to deselecting: a row that leaves edit mode returns to its plain look
// at once.
void ChatMessageUI::Deselect() {
    if (auto* image = _panelImage.TryGet()) image->SetColor(engine::Color::White());
    HideOffers();
}

// The row just reports its id; ChatChannelUI::OnEditMessageClicked does the selecting and fills
// the input field.
void ChatMessageUI::OnEditButtonClicked() {
    OnEditMessageClicked.Raise(_messageId);
}
void ChatMessageUI::OnRemoveButtonClicked() {
    OnRemoveMessageClicked.Raise(_messageId);
}

void ChatMessageUI::OnRowClicked() {
    // `_couldBeEdited` is set by AddMessage for the local user's own messages, so rows of other
    // users show no buttons.
    if (_removed || !_couldBeEdited) return;
    Show(_removeButton, true);
    Show(_editButton, true);
    // Every click runs its own timer and none cancels another: the earliest one hides them.
    std::vector<engine::Ref<engine::GameObject>> offers;
    if (auto* b = _removeButton.TryGet()) offers.emplace_back(b->gameObject());
    if (auto* b = _editButton.TryGet()) offers.emplace_back(b->gameObject());
    StartCoroutine(HideAfterSomeSeconds(kOfferSeconds, std::move(offers)));
}

// The list is taken by value so that it lives in the coroutine across the wait. Its references are
// resolved again afterwards, since the row may have been destroyed meanwhile.
engine::Routine ChatMessageUI::HideAfterSomeSeconds(
    double seconds, std::vector<engine::Ref<engine::GameObject>> objects) {
    co_await engine::WaitForSeconds(seconds);
    for (const auto& o : objects)
        if (auto* go = o.TryGet()) go->SetActive(false);
}

// ---- ChatChannelUI -------------------------------------------------------------------------

ChatManager* ChatChannelUI::Manager() const {
    // An assigned manager takes precedence over the singleton. The result can still be null, which
    // callers must check.
    if (auto* m = chatManager.TryGet()) return m;
    return ChatManager::Instance();
}

// Null for an unknown id or a destroyed row, so updates and removals of messages not on display
// are ignored.
ChatMessageUI* ChatChannelUI::Row(const std::string& messageId) const {
    const auto it = _messages.find(messageId);
    return it == _messages.end() ? nullptr : it->second.TryGet();
}

void ChatChannelUI::SetChatChannel(std::shared_ptr<ChatChannel> channel) {
    // Setting the same channel again must stop here, or every handler would be subscribed twice
    // and the history requested again.
    if (_chatChannel && _chatChannel == channel) return;
    if (_chatChannel) {
        // The old channel is released before the pointer is replaced; afterwards its events could
        // no longer be reached to detach this window.
        _chatChannel->OnChatMessage.Remove<&ChatChannelUI::AddMessage>(this);
        _chatChannel->OnChatRemove.Remove<&ChatChannelUI::RemoveMessage>(this);
        _chatChannel->OnChatUpdate.Remove<&ChatChannelUI::UpdateMessage>(this);
        _chatChannel->OnServerMessage.Remove<&ChatChannelUI::AddServerMessage>(this);
    }
    _chatChannel = std::move(channel);
    // A null channel just disconnects the window.
    if (!_chatChannel) return;
    _chatChannel->OnChatMessage.Add<&ChatChannelUI::AddMessage>(this);
    _chatChannel->OnChatRemove.Add<&ChatChannelUI::RemoveMessage>(this);
    _chatChannel->OnChatUpdate.Add<&ChatChannelUI::UpdateMessage>(this);
    _chatChannel->OnServerMessage.Add<&ChatChannelUI::AddServerMessage>(this);
    SetLabel(_chatNameText,
             PlayerText::ForLabel(_chatChannel->ChannelName, PlayerText::kNameLimit));
    // Forgetting the last author makes the first live message of the new channel show its name.
    _lastMessageUsername.clear();
    engine::Forget(LoadHistoryAsync());
}

engine::Task<void> ChatChannelUI::LoadHistoryAsync() {
    auto* button = _loadMoreHistoryButton.TryGet();
    // Disabled before the first wait, so a second click cannot start a parallel load. It stays
    // disabled when the manager or channel is missing or no further history remains.
    if (button) button->SetInteractable(false);
    auto* manager = Manager();
    if (!manager || !_chatChannel) co_return;
    const bool more = co_await manager->LoadChannelHistoryAsync(_chatChannel);
    // The button is looked up again because it may have been destroyed during the wait.
    if (more)
        if (auto* b = _loadMoreHistoryButton.TryGet()) b->SetInteractable(true);
}

void ChatChannelUI::AddMessage(const std::string& messageId, const std::string& userId,
                               const std::string& username, const std::string& content,
                               const std::string& date, bool historical) {
    // One row per message id: a message that came live and again in a page is shown once.
    if (_messages.count(messageId)) return;
    auto* manager = Manager();
    const std::string own = manager ? manager->OwnUserId() : std::string();
    // Without a known own id no message counts as the user's own; otherwise an empty id would
    // match a message with an empty sender.
    const bool mine = !own.empty() && userId == own;
    auto* go = Copy(mine ? _thisUserMessageTemplate : _otherUserMessageTemplate, _content.TryGet());
    auto* row = go ? go->GetComponent<ChatMessageUI>() : nullptr;
    // A missing template and a template without the component end the same way: an error is
    // logged, any copy is destroyed and the id stays free for another try.
    if (!row) {
        engine::log().error("Chat row templates \"{}\" and \"{}\" must carry a ChatMessageUI",
                            _thisUserMessageTemplate, _otherUserMessageTemplate);
        DestroyNow(go);
        return;
    }
    // The name is hidden on a live message whose author also wrote the one added before it: live
    // messages by A, A, B show A, nothing, B. Historical rows always carry their name.
    row->InitMessage(messageId, username, content, date, mine,
                     username == _lastMessageUsername && !historical);
    row->OnEditMessageClicked.Add<&ChatChannelUI::OnEditMessageClicked>(this);
    row->OnRemoveMessageClicked.Add<&ChatChannelUI::OnRemoveMessageClicked>(this);
    _messages[messageId] = row;
    _lastMessageUsername = username;
    // Each historical row goes to position 1, behind the panel's first child. Adding messages 5,
    // 4, 3 in that order leaves them as 3, 4, 5, so a page must arrive newest first to read in
    // time order.
    if (historical) go->transform()->SetSiblingIndex(1);
}

void ChatChannelUI::UpdateMessage(const std::string& messageId, const std::string& content) {
    if (auto* row = Row(messageId)) row->UpdateMessage(content);
}

// The entry stays in `_messages`, so the same id arriving again does not bring the removed message
// back.
void ChatChannelUI::RemoveMessage(const std::string& messageId) {
    if (auto* row = Row(messageId)) row->RemoveMessage();
}

// Server lines live in their own list instead of `_messages`, so edits and removals by id do not
// reach them.
void ChatChannelUI::AddServerMessage(const std::string&, const std::string& content,
                                     bool historical) {
    auto* go = Copy(_serverMessageTemplate, _content.TryGet());
    auto* line = go ? go->GetComponent<ChatServerMessageUI>() : nullptr;
    if (!line) {
        engine::log().error("Chat line template \"{}\" must carry a ChatServerMessageUI",
                            _serverMessageTemplate);
        DestroyNow(go);
        return;
    }
    SetLabel(line->_contentText, PlayerText::ForLabel(content, PlayerText::kLineLimit));
    // A server line breaks a run of messages: the next live one shows its author again, even if
    // the same user wrote before the line.
    _lastMessageUsername.clear();
    serverLines_.emplace_back(go);
    if (historical) go->transform()->SetSiblingIndex(1);
}

void ChatChannelUI::OnEditMessageClicked(const std::string& messageId) {
    // The previous row is released first, so at most one row is highlighted when the user switches
    // from one edit to another.
    if (auto* previous = _editedMessage.TryGet()) previous->Deselect();
    auto* row = Row(messageId);
    if (!row) return;
    _editedMessage = row;
    row->SetSelectedState();
    // Loading the stored text without notifying keeps the field's listeners from treating it as
    // user input.
    if (auto* input = _chatInputField.TryGet()) input->SetTextWithoutNotify(row->content());
    Show(_sendMessageButton, false);
    Show(_editMessageButton, true);
    Show(_cancelEditMessageButton, true);
    // From here Return submits an edit instead of a new message, until SendMode clears the flag.
    editing_ = true;
}

void ChatChannelUI::OnRemoveMessageClicked(const std::string& messageId) {
    auto* manager = Manager();
    if (!manager || !_chatChannel) return;
    // This just asks for the removal; the row changes when the channel raises OnChatRemove.
    engine::Forget(manager->RemoveMessageAsync(_chatChannel->Id, messageId));
}

// Restores buttons, highlight, input text and flag together. An accepted edit, a cancel and each
// opening of the window all end here, and any draft is discarded.
void ChatChannelUI::SendMode() {
    Show(_sendMessageButton, true);
    Show(_editMessageButton, false);
    Show(_cancelEditMessageButton, false);
    if (auto* row = _editedMessage.TryGet()) row->Deselect();
    if (auto* input = _chatInputField.TryGet()) input->SetTextWithoutNotify("");
    editing_ = false;
}

engine::Task<void> ChatChannelUI::SendEditRequestAsync() {
    auto* input = _chatInputField.TryGet();
    auto* row = _editedMessage.TryGet();
    auto* manager = Manager();
    if (!input || input->text().empty() || !row || !manager || !_chatChannel) co_return;
    const bool accepted =
        co_await manager->EditMessageAsync(_chatChannel->Id, row->messageId(), input->text());
    // A refused edit keeps edit mode and the typed text, so the user can try again. The row's text
    // is updated through OnChatUpdate, not here.
    if (accepted) SendMode();
}

void ChatChannelUI::CancelEditing() {
    SendMode();
}

void ChatChannelUI::SendMessage() {
    auto* input = _chatInputField.TryGet();
    auto* manager = Manager();
    if (!input || input->text().empty() || !manager || !_chatChannel) return;
    const std::string text = input->text();
    engine::log().info("Sending message: {}", text);
    // No row is created here: the message appears when the channel raises OnChatMessage. The field
    // is emptied right away, without waiting for that.
    manager->SendNewMessage(_chatChannel->Id, text);
    input->SetTextWithoutNotify("");
}

void ChatChannelUI::SendMessageIfReturnButton(const std::string& text) {
    // The handler runs whenever editing of the field ends, so the Return check keeps a mere end of
    // input from sending the draft.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Return) || text.empty()) return;
    // Return in edit mode submits the edit, as the edit button does.
    if (editing_)
        engine::Forget(SendEditRequestAsync());
    else
        SendMessage();
}

engine::Task<void> ChatChannelUI::CloseChannelUI() {
    auto* manager = Manager();
    bool left = false;
    // `left` also stays false when there is no manager or channel, so that case logs the same
    // error. The window is emptied and hidden whatever the outcome.
    if (manager && _chatChannel) left = co_await manager->LeaveChatChannelAsync(_chatChannel->Id);
    if (!left) engine::log().error("Error occurred when leaving chat.");
    ClearMessages();
    ClearServerLines();
    gameObject()->SetActive(false);
}

// Objects go before the map, which holds the references needed to find them. Once it is empty, the
// same message ids can be shown again.
void ChatChannelUI::ClearMessages() {
    for (auto& [id, row] : _messages)
        if (auto* r = row.TryGet()) DestroyNow(r->gameObject());
    _messages.clear();
}

void ChatChannelUI::ClearServerLines() {
    for (auto& line : serverLines_) DestroyNow(line.TryGet());
    serverLines_.clear();
}

void ChatChannelUI::OnEnable() {
    // Listeners are registered under `this`, which lets OnDisable drop them by owner. The pairing
    // keeps repeated opening from making one click act several times.
    const std::pair<engine::Ref<engine::Button>*, std::function<void()>> actions[] = {
        {&_sendMessageButton, [this] { SendMessage(); }},
        {&_editMessageButton, [this] { engine::Forget(SendEditRequestAsync()); }},
        {&_cancelEditMessageButton, [this] { CancelEditing(); }},
        {&_closeButton, [this] { engine::Forget(CloseChannelUI()); }},
        {&_loadMoreHistoryButton, [this] { engine::Forget(LoadHistoryAsync()); }},
    };
    for (const auto& [button, action] : actions)
        if (auto* b = button->TryGet()) b->onClick.AddListener(this, action);
    if (auto* input = _chatInputField.TryGet()) {
        // The field's limit is the one InitMessage and UpdateMessage clean with.
        input->characterLimit = int(PlayerText::kLineLimit);
        input->onEndEdit.AddListener(
            this, [this](const std::string& text) { SendMessageIfReturnButton(text); });
    }
    // Opening always starts in send mode, whatever mode the window was closed in.
    SendMode();
}

void ChatChannelUI::OnDisable() {
    // This list must match the table in OnEnable: a button missing here would gain another
    // listener with each opening.
    for (auto* button : {&_sendMessageButton, &_editMessageButton, &_cancelEditMessageButton,
                         &_closeButton, &_loadMoreHistoryButton})
        if (auto* b = button->TryGet()) b->onClick.RemoveListeners(this);
    if (auto* input = _chatInputField.TryGet()) input->onEndEdit.RemoveListeners(this);
}

void ChatChannelUI::OnDestroy() {
    if (!_chatChannel) return;
    // The channel may outlive the window: nothing of it may call back into a destroyed one.
    _chatChannel->OnChatMessage.RemoveAll(this);
    _chatChannel->OnChatRemove.RemoveAll(this);
    _chatChannel->OnChatUpdate.RemoveAll(this);
    _chatChannel->OnServerMessage.RemoveAll(this);
    // The joined and left events are subscribed by ChatChannelClanUI and are released here with
    // the others.
    _chatChannel->OnJoinedChannel.RemoveAll(this);
    _chatChannel->OnLeftChannel.RemoveAll(this);
}

// ---- ChatChannelClanUI ---------------------------------------------------------------------

void ChatChannelClanUI::SetChatChannel(std::shared_ptr<ChatChannel> channel) {
    // The base class makes the same check, but its early return would not stop the code below from
    // subscribing the user events a second time.
    if (_chatChannel && _chatChannel == channel) return;
    if (_chatChannel) {
        // Must run before the base call, which replaces `_chatChannel`.
        _chatChannel->OnJoinedChannel.Remove<&ChatChannelClanUI::AddUserToList>(this);
        _chatChannel->OnLeftChannel.Remove<&ChatChannelClanUI::DeleteUserFromList>(this);
    }
    ChatChannelUI::SetChatChannel(channel);
    // Cleared before the null check, so disconnecting also empties the user list.
    ClearAllActiveUsersTexts();
    if (!_chatChannel) return;
    PopulateActiveUsersList(_chatChannel->ActiveUsersUsernames());
    _chatChannel->OnJoinedChannel.Add<&ChatChannelClanUI::AddUserToList>(this);
    _chatChannel->OnLeftChannel.Add<&ChatChannelClanUI::DeleteUserFromList>(this);
}

void ChatChannelClanUI::AddUserToList(const ChatUser& user) {
    // Going through the list function reuses its duplicate check, so a user who is already listed
    // gets no second label.
    PopulateActiveUsersList({user.Username});
}

void ChatChannelClanUI::DeleteUserFromList(const ChatUser& user) {
    const auto it = _userTexts.find(user.Username);
    if (it == _userTexts.end()) return;
    if (auto* label = it->second.TryGet()) DestroyNow(label->gameObject());
    _userTexts.erase(it);
}

void ChatChannelClanUI::ClearAllActiveUsersTexts() {
    for (auto& [name, label] : _userTexts)
        if (auto* l = label.TryGet()) DestroyNow(l->gameObject());
    _userTexts.clear();
}

void ChatChannelClanUI::PopulateActiveUsersList(const std::vector<std::string>& usernames) {
    for (const auto& name : usernames) {
        if (_userTexts.count(name)) continue;  // one label per username
        // A failed label is not stored, so a later join with that name tries again.
        if (auto* label = InstantiateUsernameText(name)) _userTexts[name] = label;
    }
}

engine::RtlText* ChatChannelClanUI::InstantiateUsernameText(const std::string& username) {
    auto* go = Copy(_activeUserTextTemplate, _activeUsersListPanel.TryGet());
    auto* label = go ? go->GetComponent<engine::RtlText>() : nullptr;
    if (!label) {
        engine::log().error("Active user template \"{}\" has no text label",
                            _activeUserTextTemplate);
        return nullptr;
    }
    // The label shows a cleaned form while `_userTexts` is keyed by the raw name, so the two texts
    // may differ.
    label->SetText(PlayerText::ForLabel(username, PlayerText::kNameLimit));
    return label;
}

std::vector<std::string> ChatChannelClanUI::ListedUsernames() const {
    // In the panel's order, by the name each label was made for.
    std::vector<std::string> names;
    auto* panel = _activeUsersListPanel.TryGet();
    if (!panel) return names;
    for (int i = 0; i < panel->childCount(); ++i) {
        auto* label = panel->GetChild(i)->gameObject()->GetComponent<engine::RtlText>();
        // Labels are matched by identity, not by their text, which gives back the raw names.
        // Children that are not in `_userTexts` are skipped.
        for (const auto& [name, ref] : _userTexts)
            if (label && ref.TryGet() == label) names.push_back(name);
    }
    return names;
}

}  // namespace forest
