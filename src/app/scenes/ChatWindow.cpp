/*
 * Builds the chat window's object tree and registers the templates for its message rows and user
 * labels. RegisterTemplates ties each template key to a function that dresses an empty root, and
 * BuildChatWindow hands the same keys to the window component, so both must use the same
 * constants. Plain and clan windows share one path; the clan one is wider and gains a column of
 * names. Buttons are created with empty click handlers and passed on through the window's fields.
 */
#include "app/scenes/ChatWindow.h"

#include "app/scenes/SceneKit.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"

namespace forest::chatscene {
namespace {

using engine::Color;
using engine::GameObject;
using namespace scenekit;

using scenekit::Say;

// The click handler passed here does nothing; the caller gets the Button component, to which
// listeners can be added. `active` sets only whether it shows at first.
engine::Button* SmallButton(engine::Transform* parent, const char* name, const char* text,
                            engine::Vector2 pos, engine::Vector2 size, bool active) {
    GameObject* go = ButtonObject(
        parent, name, text, pos, [] {}, size);
    go->SetActive(active);
    return go->GetComponent<engine::Button>();
}

// One message row: background, name, date, text and the own row's edit and remove offers.
void MessageRow(GameObject& root, bool own) {
    // The template root arrives without a RectTransform, so each template adds one and sets its
    // own row size.
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({480, 72});
    auto* row = root.AddComponent<ChatMessageUI>();
    row->_panelImage = root.AddComponent<engine::Image>();
    row->_panelImage->SetSpriteAddress("ui/panel");
    row->_panelImage->type = engine::Image::Type::Sliced;
    // `own` changes only this offset: own rows shift their texts 20 to the right and others 20 to
    // the left, so the name is centred at -100 or -140.
    const float x = own ? 20.0f : -20.0f;
    const Color ink{0.96f, 0.93f, 0.84f, 1};
    row->_usernameText = Label(root.transform(), "Username", "", {x - 120, 18}, {200, 26}, 18, ink);
    row->_dateText = Label(root.transform(), "Date", "", {x + 150, 18}, {150, 26}, 16, ink);
    row->_contentText = Label(root.transform(), "Content", "", {x, -14}, {440, 30}, 20, ink);
    // Both kinds of row get the edit and remove buttons, and both start them inactive. Showing
    // them is left to whoever holds the row.
    row->_editButton =
        SmallButton(root.transform(), "Edit", Say("ویرایش", "Edit"), {150, -14}, {80, 30}, false);
    row->_removeButton =
        SmallButton(root.transform(), "Remove", Say("حذف", "Remove"), {60, -14}, {80, 30}, false);
}

}  // namespace

void RegisterTemplates() {
    engine::Object::RegisterTemplate(kOwnRow, [](GameObject& root) { MessageRow(root, true); });
    engine::Object::RegisterTemplate(kOtherRow, [](GameObject& root) { MessageRow(root, false); });
    // System lines have no background, name, date or buttons, and are 32 high where a message row
    // is 72.
    engine::Object::RegisterTemplate(kSystemRow, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta({480, 32});
        auto* line = root.AddComponent<ChatServerMessageUI>();
        line->_contentText =
            Label(root.transform(), "Content", "", {0, 0}, {460, 30}, 18, {0.9f, 0.85f, 0.5f, 1});
    });
    engine::Object::RegisterTemplate(kUserLabel, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta({140, 28});
        root.AddComponent<engine::RtlText>()->SetFontSize(18);
    });
}

ChatChannelUI* BuildChatWindow(engine::Transform* parent, bool clan) {
    // Registering comes first, so the keys given to the window below already have their templates.
    RegisterTemplates();
    const engine::Vector2 size = clan ? engine::Vector2{700, 640} : engine::Vector2{540, 640};
    GameObject* go =
        Panel(parent, clan ? "ChatChannelClanUI" : "ChatChannelUI", "", {0, 0}, size, false);
    ChatChannelUI* window =
        clan ? go->AddComponent<ChatChannelClanUI>() : go->AddComponent<ChatChannelUI>();
    window->_thisUserMessageTemplate = kOwnRow;
    window->_otherUserMessageTemplate = kOtherRow;
    window->_serverMessageTemplate = kSystemRow;
    // The shift makes room for the clan's names: the 500-wide content then spans -330 to 170, and
    // the 160-wide column centred at 250 starts at 170.
    const float left = clan ? -80.0f : 0.0f;
    window->_chatNameText =
        Label(go->transform(), "ChatName", "", {left, size.y / 2 - 36}, {400, 40}, 26);
    GameObject* content = UiObject("Content", go->transform(), {left, 10}, {500, 440});
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // With forced expansion off, the layout does not stretch rows to fill the content area.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    window->_content = content->transform();
    // The fixed first child: older pages go in below it, above every shown row.
    window->_loadMoreHistoryButton =
        SmallButton(content->transform(), "LoadMore",
                    Say("پیام‌های قبلی", "Older messages"), {0, 0}, {220, 36}, true);
    GameObject* field =
        UiObject("Input", go->transform(), {left - 60, -size.y / 2 + 110}, {360, 50});
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent = AddLabel(UiObject("Text", field->transform(), {0, 0}, {340, 44}), "", 20,
                                    Color::Black(), engine::TextAnchor::MiddleLeft);
    window->_chatInputField = input;
    // Send and the edit button share this spot, and only Send starts active; whatever switches to
    // editing has to swap the two, or they overlap.
    const engine::Vector2 send{left + 190, -size.y / 2 + 110};
    window->_sendMessageButton =
        SmallButton(go->transform(), "Send", Say("ارسال", "Send"), send, {110, 46}, true);
    window->_editMessageButton =
        SmallButton(go->transform(), "Edit", Say("ویرایش", "Edit"), send, {110, 46}, false);
    // Cancel and Close are 110 wide and centred 120 apart, which leaves a gap of 10 between them.
    window->_cancelEditMessageButton =
        SmallButton(go->transform(), "CancelEdit", Say("لغو", "Cancel"),
                    {left + 60, -size.y / 2 + 50}, {110, 40}, false);
    window->_closeButton = SmallButton(go->transform(), "Close", Say("بستن", "Close"),
                                       {left - 60, -size.y / 2 + 50}, {110, 40}, true);
    // The cast gives null for a plain window, so only a clan window gets the names column and its
    // label template.
    if (auto* clanWindow = dynamic_cast<ChatChannelClanUI*>(window)) {
        clanWindow->_activeUserTextTemplate = kUserLabel;
        GameObject* list = UiObject("ActiveUsers", go->transform(), {250, 10}, {160, 440});
        auto* names = list->AddComponent<engine::VerticalLayoutGroup>();
        names->spacing = 4;
        names->childForceExpandWidth = false;
        names->childForceExpandHeight = false;
        clanWindow->_activeUsersListPanel = list->transform();
    }
    // Activation comes after the fields are filled, so code that runs on it finds them set.
    go->SetActive(true);
    return window;
}

}  // namespace forest::chatscene
