/*
 * Assembles the conversation window and connects it to the friends screens. WireGlobalChat fills
 * the shared port slots with static objects, and BuildGlobalChatScreen registers the bubble
 * templates, then creates the GlobalChat component and gives it its panel, bubble list and typed
 * field. A friend's chat request passes through Links to GlobalChat::Instance(), while a tap on an
 * inbox row goes to that row's NewChatObj. Handlers and row methods look their target up through
 * engine::Ref at call time and do nothing, or return an empty value, once it is gone.
 */
#include "app/scenes/GlobalChatScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/FriendsLinks.h"
#include "app/scenes/SceneKit.h"
#include "chat/NewChatObj.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Text.h"
#include "social/FriendsChatList.h"
#include "social/SocialLinks.h"

namespace forest::scenes {
namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::UiObject;

// Template keys: RegisterTemplates registers the bubbles under these strings and
// BuildGlobalChatScreen hands the same strings to GlobalChat, so both places have to use the
// constants.
constexpr const char* kOwnBubble = "GlobalChat.Own";
constexpr const char* kOtherBubble = "GlobalChat.Other";

using scenekit::Say;

void RegisterTemplates() {
    // Returns a builder for one side. `own` is captured by value because the builder is stored by
    // the registry and runs long after this call has returned.
    const auto bubble = [](bool own) {
        return [own](GameObject& root) {
            root.AddComponent<engine::RectTransform>()->SetSizeDelta({460, 140});
            auto* b = root.AddComponent<Chat::GlobalMessage>();
            // Mirrors the layout. For an own bubble the avatar sits at x = 190 and the name and
            // background at -30; for the other side they sit at -190 and 30.
            const float side = own ? 1.f : -1.f;
            GameObject* avatar = UiObject("Avatar", root.transform(), {side * 190, 20}, {64, 64});
            b->avatar = avatar->AddComponent<engine::Image>();
            b->playerName = Label(root.transform(), "Name", "", {-side * 30, 45}, {340, 34}, 18,
                                  {0.9f, 0.85f, 0.5f, 1});
            GameObject* back = UiObject("Back", root.transform(), {-side * 30, -15}, {360, 80});
            back->AddComponent<engine::Image>()->SetColor(own ? engine::Color{0.85f, 1, 0.85f, 1}
                                                              : engine::Color{1, 1, 1, 1});
            b->text =
                Label(back->transform(), "Text", "", {0, 0}, {350, 76}, 18, engine::Color::Black());
        };
    };
    GameObject::RegisterTemplate(kOwnBubble, bubble(true));
    GameObject::RegisterTemplate(kOtherBubble, bubble(false));
}

// An inbox row as the friends screen uses it, drawn by NewChatObj.
class InboxRow final : public FriendsChatRow {
  public:
    explicit InboxRow(engine::Transform* parent) {
        GameObject* go = UiObject("NewChatObj", parent, {0, 0}, {460, 56});
        row_ = go->AddComponent<Chat::NewChatObj>();
        row_->textName = Label(go->transform(), "Name", "", {-10, 0}, {260, 44}, 20);
        row_->avatar =
            UiObject("Avatar", go->transform(), {170, 0}, {48, 48})->AddComponent<engine::Image>();
        GameObject* mark = UiObject("NewMessage", go->transform(), {215, 18}, {16, 16});
        mark->AddComponent<engine::Image>()->SetColor({0.95f, 0.3f, 0.3f, 1});
        row_->newMessage = mark;
        // The click handlers capture this Ref and not `this`, so they do not depend on how long
        // the InboxRow wrapper lives.
        engine::Ref<Chat::NewChatObj> ref(row_);
        row_->deleteButton = ButtonObject(go->transform(), "Delete", "X", {-200, 0},
                                          [ref] {
                                              if (auto* r = ref.TryGet()) r->DeleteMessageHistory();
                                          },
                                          {44, 44});
        // The whole row is a button that opens the conversation; engine::Forget starts the task
        // without waiting for it, as a click handler cannot await.
        go->AddComponent<engine::Button>()->onClick.AddListener([ref] {
            if (auto* r = ref.TryGet()) engine::Forget(r->ShowMessage());
        });
    }
    // An empty string also stands for a row whose component is gone, so a caller matching by name
    // should not treat it as a user.
    std::string username() const override {
        auto* r = row_.TryGet();
        return r ? r->username : std::string();
    }
    void SetName(const std::string& username, const std::vector<std::string>& ids) override {
        if (auto* r = row_.TryGet()) engine::Forget(r->SetName(username, ids));
    }
    void SetNotIds(const std::vector<std::string>& ids) override {
        if (auto* r = row_.TryGet()) r->notId = ids;
    }
    // Turns the dot on and the delete button off. The two are looked up separately, so one being
    // gone does not stop the other from changing; this class has no call that reverses the swap.
    void MarkNewMessage() override {
        auto* r = row_.TryGet();
        if (!r) return;
        if (auto* m = r->newMessage.TryGet()) m->SetActive(true);
        if (auto* d = r->deleteButton.TryGet()) d->SetActive(false);
    }
    GameObject* object() const override {
        auto* r = row_.TryGet();
        return r ? r->gameObject() : nullptr;
    }

  private:
    engine::Ref<Chat::NewChatObj> row_;
};

class InboxRows final : public FriendsChatRows {
  public:
    std::shared_ptr<FriendsChatRow> Create(engine::Transform* parent) override {
        return std::make_shared<InboxRow>(parent);
    }
};

// The friends screens' links: the conversation opens this window, the rest as wired before.
class Links final : public SocialLinks {
  public:
    // Not owned. While it is null the forwarding calls do nothing, and JoinChatWithUserAsync
    // yields a null channel.
    SocialLinks* rest = nullptr;
    void StartParty(const std::string& userId) override {
        if (rest) rest->StartParty(userId);
    }
    // The one call not passed to `rest`: it goes to the window that exists at that moment, and is
    // dropped when there is none.
    void JoinTheGlobalChat(const std::string& userId) override {
        if (auto* window = Chat::GlobalChat::Instance())
            engine::Forget(window->JoinTheGlobalChat(userId));
    }
    engine::Task<std::shared_ptr<SocialChatChannel>> JoinChatWithUserAsync(
        const std::string& userId) override {
        if (rest) return rest->JoinChatWithUserAsync(userId);
        // An already finished task keeps the call awaitable without `rest`; the awaiting code
        // receives a null channel and has to check for it.
        return engine::FromResult(std::shared_ptr<SocialChatChannel>());
    }
    void SetChatChannel(std::shared_ptr<SocialChatChannel> channel) override {
        if (rest) rest->SetChatChannel(std::move(channel));
    }
};

}  // namespace

void WireGlobalChat() {
    // Both objects are static because the slots hand out raw pointers to them for the rest of the
    // run. A repeated call stores the same values again, but a later assignment to
    // SocialLinks::Slot() by other wiring would cut this window off.
    static FriendsLinksStandIn standIn;
    static Links links;
    links.rest = &standIn;
    SocialLinks::Slot() = []() -> SocialLinks* { return &links; };
    FriendsChatRows::Slot() = []() -> FriendsChatRows* {
        static InboxRows rows;
        return &rows;
    };
    Chat::InboxLink::Current().decDM = [](const std::string& username) {
        if (auto* inbox = FriendsChatList::Instance()) inbox->DecDM(username);
    };
}

Chat::GlobalChat* BuildGlobalChatScreen(engine::Transform* root) {
    RegisterTemplates();
    GameObject* panel = scenekit::Panel(root, "GlobalChat", Say("گفتگو", "Conversation"), {0, 0},
                                        {540, 680}, false);
    // The component's object is a sibling of the panel, not its child, so hiding the panel does
    // not deactivate GlobalChat.
    GameObject* holder = UiObject("GlobalChatManager", root, {0, 0}, {10, 10});
    auto* chat = holder->AddComponent<Chat::GlobalChat>();
    chat->chatPanel = panel;
    chat->chatMessage = kOwnBubble;
    chat->chatMessageOpp = kOtherBubble;
    chat->lastMessage = Label(panel->transform(), "LastMessage", "", {0, 250}, {480, 34}, 18);
    GameObject* list = UiObject("Bubbles", panel->transform(), {0, 0}, {500, 440});
    auto* layout = list->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // Without forced expansion bubbles keep their template height of 140: three need 3 * 140 + 2 *
    // 6 = 432 of the list's 440, and a fourth goes past it.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    chat->chatParent = list->GetComponent<engine::RectTransform>();
    GameObject* field = UiObject("Input", panel->transform(), {-60, -270}, {360, 50});
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent =
        scenekit::AddLabel(UiObject("Text", field->transform(), {0, 0}, {340, 44}), "", 20,
                           engine::Color::Black(), engine::TextAnchor::MiddleLeft);
    chat->input = input;
    engine::Ref<Chat::GlobalChat> ref(chat);
    ButtonObject(panel->transform(), "Send", Say("ارسال", "Send"), {190, -270},
                 [ref] {
                     if (auto* c = ref.TryGet()) engine::Forget(c->SendMessageToChat());
                 },
                 {110, 46});
    engine::Ref<GameObject> panelRef(panel);
    // Closing starts Leave and hides the panel in the same click, without waiting for the leave to
    // finish.
    ButtonObject(panel->transform(), "Close", Say("بستن", "Close"), {0, -320},
                 [ref, panelRef] {
                     if (auto* c = ref.TryGet()) engine::Forget(c->Leave());
                     if (auto* p = panelRef.TryGet()) p->SetActive(false);
                 },
                 {140, 40});
    return chat;
}

}  // namespace forest::scenes
