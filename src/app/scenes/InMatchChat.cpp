/*
 * Builds the chat used during a match and connects it to the match hub, the session and the pack
 * load. WireInMatchChat installs the callbacks that chat code uses to send text, find seats and
 * avatars, and report a message; each looks up its hub or menu when called. BuildInMatchChat
 * creates the objects of one scene: a TextChatStringe catalogue holding packs and prices, an
 * EmojiManager for the own seat, and an OhterPlayerChat on each existing pawn. Buttons reach these
 * through engine::Ref, so a click after the target is gone does nothing. The templates are
 * registered first, and the build reads the hub's avatar and pawns once, so the hub must have them
 * by then.
 */
#include "app/scenes/InMatchChat.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/scenes/SceneKit.h"
#include "chat/ChatButton.h"
#include "chat/EmojiManager.h"
#include "chat/HistoryMessage.h"
#include "chat/OhterPlayerChat.h"
#include "chat/TextChatStringe.h"
#include "core/GameSettings.h"
#include "core/LoadServices.h"
#include "core/NakamaSessionManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "items/AvatarSet.h"
#include "platform/Analytics.h"
#include "shop/VipPorts.h"
#include "ui/MenuManager.h"

namespace forest::scenes {
namespace {

using engine::GameObject;
using engine::Vector2;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::UiObject;

// Keys shared by RegisterTemplates and the EmojiManager template fields set in BuildInMatchChat; a
// key changed in only one of the two places would no longer find its template.
constexpr const char* kTextButton = "InMatchChat.Text";
constexpr const char* kStickerButton = "InMatchChat.Sticker";
constexpr const char* kOwnRow = "InMatchChat.OwnRow";
constexpr const char* kOtherRow = "InMatchChat.OtherRow";
// Nakama's channel type for a direct message, for which the join target is a user id and not a
// room name.
constexpr int kDirectMessage = 2;

using scenekit::Say;

// A pooled emoji sprite: rises for a moment, then ends its own display.
class PooledEmoji : public engine::Behaviour {
  public:
    // Seconds on screen. At the 0.8 units per second used in Update, a sprite climbs 0.8 * 1.2 =
    // 0.96 units before it is hidden.
    static constexpr double kLife = 1.2;
    void OnEnable() override {
        // A sprite can be shown again before its last timer has fired. Without the cancel, one
        // hidden early and shown again 0.5 s after its first start would vanish at 1.2 s, not at
        // 1.7 s.
        CancelInvoke("end");
        Invoke(
            "end", [this] { gameObject()->SetActive(false); }, kLife);
    }
    void Update() override {
        // Scaling by the frame time makes the climb independent of the frame rate. The height
        // gained is not undone here, so whatever shows a sprite also has to place it.
        transform()->Translate({0, static_cast<float>(0.8 * engine::Time::deltaTime()), 0});
    }
};

// Creates `n` hidden sprites that are reused and not created per emoji. Activating one is enough
// to play it, because PooledEmoji starts its timer in OnEnable and hides the object again by
// itself.
std::vector<engine::Ref<GameObject>> SpritePool(engine::Transform* parent, int n) {
    std::vector<engine::Ref<GameObject>> pool;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Emoji" + std::to_string(i), parent);
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        sprite->size = {0.5f, 0.5f};
        sprite->sortingOrder = 20;
        go->AddComponent<PooledEmoji>();
        go->SetActive(false);
        pool.emplace_back(go);
    }
    return pool;
}

void RegisterTemplates() {
    GameObject::RegisterTemplate(kTextButton, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta({200, 34});
        // Has to come before the listener is added below, where the Button is fetched and used
        // without a null check.
        scenekit::AddButton(&root);
        Label(root.transform(), "Text", "", {0, 0}, {190, 32}, 17, engine::Color::Black());
        auto* button = root.AddComponent<ChatButton>();
        engine::Ref<ChatButton> ref(button);
        root.GetComponent<engine::Button>()->onClick.AddListener([ref] {
            if (auto* b = ref.TryGet()) b->SendChat();
        });
    });
    GameObject::RegisterTemplate(kStickerButton, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta({80, 80});
        auto* image = root.AddComponent<engine::Image>();
        auto* tap = root.AddComponent<engine::Button>();
        auto* button = root.AddComponent<ChatButton>();
        button->image = image;
        engine::Ref<ChatButton> ref(button);
        tap->onClick.AddListener([ref] {
            if (auto* b = ref.TryGet()) b->SendSticker();
        });
    });
    // Builds the row for one side: the other player's avatar is at x = -200 and the own one at
    // 200. The place left free at 200 in the other player's row takes the report button, which own
    // rows do not get.
    const auto row = [](bool other) {
        return [other](GameObject& root) {
            root.AddComponent<engine::RectTransform>()->SetSizeDelta({460, 56});
            auto* history = root.AddComponent<HistoryMessage>();
            GameObject* avatar =
                UiObject("Avatar", root.transform(), {other ? -200.f : 200.f, 0}, {48, 48});
            auto* picture = avatar->AddComponent<engine::Image>();
            avatar->AddComponent<AvatarSet>()->body = picture;
            history->avatar = avatar;
            history->text = Label(root.transform(), "Text", "", {0, 0}, {300, 50}, 18);
            GameObject* sticker = UiObject("Sticker", root.transform(), {0, 0}, {50, 50});
            history->sticker = sticker->AddComponent<engine::Image>();
            // Text and sticker share the middle of the row, so the sticker starts hidden and a
            // plain text row needs no further change.
            sticker->SetActive(false);
            if (other) {
                engine::Ref<HistoryMessage> ref(history);
                ButtonObject(root.transform(), "Report", "!", {200, 0},
                             [ref] {
                                 if (auto* h = ref.TryGet()) h->ShowReport();
                             },
                             {44, 44});
            }
        };
    };
    GameObject::RegisterTemplate(kOwnRow, row(false));
    GameObject::RegisterTemplate(kOtherRow, row(true));
}

// Joins the moderation account's direct channel, writes the body and always leaves a channel
// it joined; the first failure is raised.
engine::Task<void> Report(std::string body) {
    // These checks throw before any channel is joined, so there is nothing to leave. As this is a
    // coroutine, the exception reaches the caller when the task is awaited. `body` is taken by
    // value so that it outlives the suspensions.
    auto* session = NakamaSessionManager::Instance();
    if (!session || !session->Session) throw std::runtime_error("no session");
    const std::string moderator = GameSettings::Current().moderationUserId;
    if (moderator.empty()) throw std::runtime_error("no moderation account is set");
    auto socket = session->SocketNakama();
    if (!socket) throw std::runtime_error("no socket");
    std::string channelId;
    // C++ does not allow co_await inside a catch block, so the failure is stored here, the channel
    // is left afterwards, and the exception is raised again at the end.
    std::exception_ptr failure;
    try {
        // The last two arguments are Nakama's persistence and hidden flags: the message is kept in
        // the channel's history, so the moderator need not be online to receive it.
        const auto channel = co_await socket->JoinChatAsync(moderator, kDirectMessage, true, false);
        channelId = channel.id;
        co_await socket->WriteChatMessageAsync(channelId, body);
    } catch (...) {
        failure = std::current_exception();
    }
    // An id that is still empty means the join itself failed. If the join worked and the write
    // threw, the id is set and the channel is still left before the write's exception is raised.
    if (!channelId.empty()) {
        // A failed leave is only logged. Raising it would hide the first failure, or make a report
        // that was delivered look like an error.
        try {
            co_await socket->LeaveChatAsync(channelId);
        } catch (const std::exception& e) {
            engine::log().warn("leaving the report channel failed: {}", e.what());
        }
    }
    if (failure) std::rethrow_exception(failure);
}

// The load's chat steps reach the scene's catalogue.
class SceneChatPacks final : public ChatLoadOwner {
  public:
    // Looks the catalogue up on each call, since this object is static and outlives the scene
    // whose catalogue it serves.
    void SetConfig(const nlohmann::json& chat) override {
        if (auto* c = TextChatStringe::Instance()) c->SetConfig(chat);
    }
    void GeneratePack(const nlohmann::json& reply) override {
        if (auto* c = TextChatStringe::Instance()) c->GeneratePack(reply);
    }
};

// The chat button follows the match screen.
class ShowWhileActive : public engine::Behaviour {
  public:
    // The object that is shown and hidden with the one carrying this component. It is checked on
    // each use because it may be destroyed first when the scene is torn down.
    engine::Ref<GameObject> target;
    void OnEnable() override {
        if (auto* t = target.TryGet()) t->SetActive(true);
    }
    void OnDisable() override {
        if (auto* t = target.TryGet()) t->SetActive(false);
    }
};

GameObject* Bubble(engine::Transform* parent, const char* name, Vector2 at,
                   engine::Ref<engine::RtlText>& text) {
    // Returns the hidden bubble and writes its label into `text`, so the caller sets two fields
    // with one call. The label is a child and is shown or hidden along with the bubble.
    GameObject* bubble = UiObject(name, parent, at, {300, 70});
    bubble->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.92f});
    text = Label(bubble->transform(), "Text", "", {0, 0}, {290, 64}, 18, engine::Color::Black());
    bubble->SetActive(false);
    return bubble;
}

// Stacks children in a single column from the top, without stretching them. In the 380 high text
// page, ten buttons of 34 with gaps of 3 need 367; in the 400 high history, six rows of 56 need
// 351 and a seventh would make 410.
GameObject* Grid(engine::Transform* parent, const char* name, Vector2 at, Vector2 size) {
    GameObject* go = UiObject(name, parent, at, size);
    auto* layout = go->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 3;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    return go;
}

}  // namespace

void WireInMatchChat() {
    ChatLoadOwner::Slot() = []() -> ChatLoadOwner* {
        static SceneChatPacks packs;
        // The owner is null while the scene has no catalogue, so code that asks for it can tell
        // that there is nothing to receive the packs.
        return TextChatStringe::Instance() ? &packs : nullptr;
    };
    auto& link = InMatchChatLink::Current();
    // Without a hub the result is a finished task holding false, not an exception, so the sender
    // handles it like any other unsent message.
    link.send = [](int op, std::string body) -> engine::Task<bool> {
        if (NakamaManager* hub = NakamaManager::Inst.TryGet())
            return hub->SendMatchStateText(op, std::move(body));
        engine::log().warn("Error while sending match state: no match hub");
        return engine::FromResult(false);
    };
    link.seatOf = [](const std::string& username) -> std::optional<int> {
        NakamaManager* hub = NakamaManager::Inst.TryGet();
        if (!hub) return std::nullopt;
        // Uses find because operator[] would insert an unknown name into the hub's map and report
        // seat 0 for it. A name that is not seated gives nullopt.
        const auto at = hub->Pos.find(username);
        if (at == hub->Pos.end()) return std::nullopt;
        return at->second;
    };
    link.seatAvatar = [](int seat) -> std::string {
        NakamaManager* hub = NakamaManager::Inst.TryGet();
        // The sign is tested before the cast, since -1 as size_t would become a huge index. With
        // four avatars, seats 0 to 3 pass and -1 or 4 give an empty string, as does a seat whose
        // panel is gone or has no AvatarSet.
        if (!hub || seat < 0 || static_cast<size_t>(seat) >= hub->avatarInGame.size()) return {};
        GameObject* panel = hub->avatarInGame[static_cast<size_t>(seat)].TryGet();
        auto* avatar = panel ? panel->GetComponentInChildren<AvatarSet>(true) : nullptr;
        return avatar ? avatar->shown : std::string();
    };
    link.setAvatar = [](GameObject& widget, const std::string& avatar) {
        // Expects the AvatarSet on the widget itself, as on the avatar object of the history rows;
        // a widget without one is left unchanged.
        if (auto* set = widget.GetComponent<AvatarSet>()) set->SetString(avatar);
    };
    link.designEvent = [](const std::string& id) { platform::Analytics::NewDesignEvent(id); };
    link.report = [](std::string body) { return Report(std::move(body)); };
    link.showError = [] {
        if (auto* menu = MenuManager::Instance()) menu->ShowError();
    };
    // A bought VIP pack with free chat opens the typed chat; nothing takes it back in the run.
    VipPorts::Current().typeStatus = [](bool unlocked) {
        if (unlocked) TextChatStringe::UnlockTypedChat();
    };
}

void BuildInMatchChat(NakamaManager& hub, engine::Transform* uiRoot, engine::Transform* world) {
    RegisterTemplates();
    auto* catalogue =
        GameObject::Create("TextChatStringe", uiRoot)->AddComponent<TextChatStringe>();
    // A catalogue that cannot be read is logged and the build goes on, so a match still gets its
    // chat objects. Later code must therefore accept empty packs, as the emoji bar below does.
    try {
        catalogue->LoadCatalogue(TextChatStringe::ReadCatalogueFile(std::string(FOREST_ASSETS_DIR) +
                                                                    "/chat/catalogue.json"));
    } catch (const std::exception& e) {
        engine::log().error("in-match chat: {}", e.what());
    }

    // The own seat: the panel's world object, whose first child is the sprites' anchor.
    GameObject* own = GameObject::Create("InMatchChat", world);
    // Created before the sprite pool, which goes under the same parent, so that the anchor stays
    // the first child. Its position is copied from the own avatar once and does not follow later
    // moves.
    GameObject* anchor = GameObject::Create("Anchor", own->transform());
    if (GameObject* mine = hub.myAvatar.TryGet())
        anchor->transform()->SetPosition(mine->transform()->position());
    auto* chat = own->AddComponent<EmojiManager>();
    chat->emojis = SpritePool(own->transform(), 17);
    chat->textTemplate = kTextButton;
    chat->stickerTemplate = kStickerButton;
    chat->myTextHistoryTemplate = kOwnRow;
    chat->oppTextHistoryTemplate = kOtherRow;

    // Bubbles and sticker of the own seat, on the interface.
    chat->chat = Bubble(uiRoot, "OwnChat", {-300, -120}, chat->text);
    chat->chat2 = Bubble(uiRoot, "OwnChat2", {-300, -200}, chat->text2);
    GameObject* sticker = UiObject("OwnSticker", uiRoot, {-300, -40}, {110, 110});
    chat->stickerImage = sticker->AddComponent<engine::Image>();
    chat->sticker = sticker;
    sticker->SetActive(false);

    // The panel, opened and closed by its button.
    GameObject* panel =
        scenekit::Panel(uiRoot, "ChatPanel", Say("گفتگو", "Chat"), {0, 0}, {720, 640}, false);
    engine::Ref<GameObject> panelRef(panel);
    // The same flip as the chat button's, offered to EmojiManager as a callback so that it can
    // open or close the panel without holding it.
    chat->panel = [panelRef] {
        if (auto* p = panelRef.TryGet()) p->SetActive(!p->activeSelf());
    };
    GameObject* toggle = ButtonObject(uiRoot, "ChatButton", Say("گفتگو", "Chat"), {380, -260},
                                      [panelRef] {
                                          if (auto* p = panelRef.TryGet())
                                              p->SetActive(!p->activeSelf());
                                      },
                                      {140, 50});
    // In the lower corner away from the roll control (the left one in English), whatever the
    // screen's width.
    {
        // Anchor and pivot use the same corner, so the 16 units are measured from the button's own
        // edge: in Persian it ends 16 left of the right side, otherwise it starts 16 from the
        // left. With a centred pivot the 140 wide button would reach 54 units off the screen. The
        // language is read once, at build time.
        const bool persian = engine::Localization::IsPersian();
        auto* rt = toggle->GetComponent<engine::RectTransform>();
        const engine::Vector2 corner{persian ? 1.f : 0.f, 0.f};
        rt->SetAnchors(corner, corner);
        rt->SetPivot(corner);
        rt->SetAnchoredPosition({persian ? -16.f : 16.f, 16.f});
    }
    toggle->SetActive(false);
    // Put on `world` so that the button follows the match and not the interface root. The target
    // is assigned after the component is added, so the button stays hidden until `world` is next
    // enabled.
    world->gameObject()->AddComponent<ShowWhileActive>()->target = toggle;
    engine::Transform* p = panel->transform();
    engine::Ref<EmojiManager> ref(chat);
    // Turns an EmojiManager method without arguments into a click handler. The handler holds a Ref
    // and the method pointer by value, so it can outlive this function.
    const auto call = [ref](void (EmojiManager::*f)()) {
        return [ref, f] {
            if (auto* c = ref.TryGet()) (c->*f)();
        };
    };
    ButtonObject(p, "TabChat", Say("متن", "Texts"), {-240, 250}, call(&EmojiManager::ShowChatPanel),
                 {140, 44});
    ButtonObject(p, "TabSticker", Say("استیکر", "Stickers"), {-90, 250},
                 call(&EmojiManager::ShowStickerPanel), {140, 44});
    ButtonObject(p, "TabHistory", Say("تاریخچه", "History"), {60, 250},
                 call(&EmojiManager::ShowHistoryPanel), {140, 44});
    ButtonObject(p, "TabShop", Say("فروشگاه", "Shop"), {210, 250},
                 call(&EmojiManager::ShowEmojiShop), {140, 44});

    GameObject* texts = UiObject("ChatPanelTab", p, {0, -10}, {700, 420});
    chat->chatPanel = texts;
    // This and the three arrays below run in parallel: index n is page n + 1. Entry 0 of `locks`
    // is null because the first page is open to everyone, and the n > 0 test in the loop keeps it
    // from being dereferenced.
    void (EmojiManager::*shows[])() = {&EmojiManager::ShowPack1, &EmojiManager::ShowPack2,
                                       &EmojiManager::ShowPack3, &EmojiManager::ShowPack4};
    engine::Ref<engine::GameObject>* pages[] = {&chat->chatPage1, &chat->chatPage2,
                                                &chat->chatPage3, &chat->chatPage4};
    engine::Ref<engine::Transform>* parents[] = {&chat->parentChat, &chat->parentChat2,
                                                 &chat->parentChat3, &chat->parentChat4};
    engine::Ref<engine::GameObject>* locks[] = {nullptr, &chat->lockChat2, &chat->lockChat3,
                                                &chat->lockChat4};
    engine::Ref<TextChatStringe> cat(catalogue);
    for (int n = 0; n < 4; ++n) {
        ButtonObject(texts->transform(), "Page" + std::to_string(n + 1), std::to_string(n + 1),
                     {-300.f + 70.f * n, 205}, call(shows[n]), {60, 36});
        GameObject* page = UiObject("Page", texts->transform(), {0, -20}, {700, 360});
        *pages[n] = page;
        *parents[n] = Grid(page->transform(), "Buttons", {-120, 0}, {420, 380})->transform();
        if (n > 0) {
            GameObject* lock = scenekit::Panel(page->transform(), "Lock", Say("قفل", "Locked"),
                                               {0, 0}, {680, 340}, true);
            auto* price = Label(lock->transform(), "Price", "", {0, 20}, {400, 40}, 20);
            // Repeated for each locked page, but only the first pass can grow the list; later ones
            // keep the labels already stored. Slot 0 stays empty, so a price's index equals its
            // page index.
            catalogue->ChatPriceText.resize(4);
            catalogue->ChatPriceText[static_cast<size_t>(n)] = price;
            ButtonObject(lock->transform(), "Buy", Say("خرید", "Buy"), {0, -60},
                         [cat, n] {
                             if (auto* c = cat.TryGet()) c->BuyText(n);
                         },
                         {160, 48});
            *locks[n] = lock;
        }
        // Only the first page starts visible; all four occupy the same area.
        page->SetActive(n == 0);
    }
    // The typed field under its lock.
    GameObject* field = UiObject("Input", texts->transform(), {190, -170}, {260, 48});
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent =
        scenekit::AddLabel(UiObject("Text", field->transform(), {0, 0}, {250, 44}), "", 18,
                           engine::Color::Black(), engine::TextAnchor::MiddleLeft);
    chat->input = input;
    ButtonObject(texts->transform(), "Send", Say("ارسال", "Send"), {290, -110},
                 call(&EmojiManager::SendTextInput), {110, 44});
    // Lies at the field's position and is slightly larger, 270 by 52 over 260 by 48, so while it
    // is shown it covers the whole field. Tapping it asks for the purchase dialog.
    GameObject* typer = ButtonObject(texts->transform(), "LockTyper", Say("خرید چت", "Buy chat"),
                                     {190, -170}, call(&EmojiManager::ShowTypeBuy), {270, 52});
    chat->lockTyper = typer;

    GameObject* stickers = UiObject("StickerPanel", p, {0, -10}, {700, 420});
    auto* stickerLayout = stickers->AddComponent<engine::HorizontalLayoutGroup>();
    stickerLayout->spacing = 8;
    stickerLayout->childForceExpandWidth = false;
    stickerLayout->childForceExpandHeight = false;
    chat->stickerPanel = stickers;
    // Stickers are added straight to the panel, which carries the layout itself; the history panel
    // uses a separate container inside it.
    chat->parentSticker = stickers->transform();
    // The three tabs overlap, so stickers and history start hidden and the texts tab is the one
    // seen first.
    stickers->SetActive(false);

    GameObject* history = UiObject("HistoryPanel", p, {0, -10}, {700, 420});
    chat->historyPanel = history;
    chat->parentHistory = Grid(history->transform(), "Rows", {0, 0}, {680, 400})->transform();
    history->SetActive(false);

    // The chat-pack shop: one row per emoji pack.
    GameObject* shop =
        scenekit::Panel(uiRoot, "EmojiShop", Say("بسته‌های شکلک", "Emoji packs"),
                        {0, 0}, {720, 560}, false);
    chat->emojiShop = shop;
    scenekit::HideButton(shop, shop->transform(), "Close", Say("بستن", "Close"), {0, -240},
                         {160, 44});
    // Sized before the loop because labels are stored by pack index. Pack 0 gets no price label,
    // so its entry stays empty and has to be checked before use.
    catalogue->EmojiPriceText.resize(4);
    for (int k = 0; k < 4; ++k) {
        // Rows go downwards in steps of 100: y is 170, 70, -30 and -130 for packs 0 to 3.
        const float y = 170.f - 100.f * k;
        EmojiPack row;
        for (int i = 0; i < 4; ++i)
            row.emojis.emplace_back(
                UiObject("Preview", shop->transform(), {-300.f + 60.f * i, y}, {52, 52})
                    ->AddComponent<engine::Image>());
        // Use and buy lie at the same spot, so only one of them should be active at a time;
        // SetBuyEmoji and SetEmoji run at the end of the build only when the packs already exist.
        row.useButton = ButtonObject(shop->transform(), "Use", Say("استفاده", "Use"), {150, y},
                                     [cat, k] {
                                         if (auto* c = cat.TryGet()) c->SetEmojiUse(k);
                                     },
                                     {130, 44});
        row.buyButton = ButtonObject(shop->transform(), "Buy", Say("خرید", "Buy"), {150, y},
                                     [cat, k] {
                                         if (auto* c = cat.TryGet()) c->BuyEmoji(k);
                                     },
                                     {130, 44});
        if (k > 0)
            catalogue->EmojiPriceText[static_cast<size_t>(k)] =
                Label(shop->transform(), "Price", "", {20, y}, {140, 40}, 18);
        GameObject* used = UiObject("Used", shop->transform(), {290, y}, {40, 40});
        used->AddComponent<engine::Image>()->SetColor({0.3f, 0.9f, 0.3f, 1});
        used->SetActive(false);
        row.backUsed = used;
        // Rows are appended in pack order, so packList[k] belongs to the same k that the row's
        // buttons pass to SetEmojiUse and BuyEmoji.
        catalogue->packList.push_back(row);
    }

    // The emoji bar over the panel.
    for (int i = 0; i < 6; ++i) {
        GameObject* go =
            UiObject("Emoji" + std::to_string(i), p, {-250.f + 100.f * i, -262}, {72, 72});
        auto* image = go->AddComponent<engine::Image>();
        auto* tap = go->AddComponent<engine::Button>();
        auto* button = go->AddComponent<ChatButton>();
        button->image = image;
        // The slot number equals the button's place in emojiButton, which is filled in the same
        // order at the end of the loop.
        button->index = i;
        // Covers both a catalogue that failed to load, with no packs at all, and a first pack of
        // fewer than six emojis. With four, slots 4 and 5 are still created but get no sprite
        // here.
        if (!catalogue->emojiPacks.empty() &&
            static_cast<size_t>(i) < catalogue->emojiPacks[0].emojis.size())
            image->SetSprite(
                engine::AssetCatalogue::LoadSprite(catalogue->emojiPacks[0].emojis[i]));
        engine::Ref<ChatButton> b(button);
        tap->onClick.AddListener([b] {
            if (auto* x = b.TryGet()) x->SendEmoji();
        });
        catalogue->emojiButton.emplace_back(button);
    }

    // The notice and the typed-chat offer.
    GameObject* noCoin =
        scenekit::Panel(uiRoot, "NoCoinInGame", Say("سکه کافی نیست", "Not enough coins"), {0, 0},
                        {420, 220}, false);
    // Closing goes through the catalogue, which holds this notice, and not through a plain
    // HideButton as in the shop.
    ButtonObject(noCoin->transform(), "Close", Say("بستن", "Close"), {0, -60},
                 [cat] {
                     if (auto* c = cat.TryGet()) c->CloseNoCoin();
                 },
                 {160, 44});
    catalogue->noCoinInGame = noCoin;
    GameObject* offer = scenekit::Panel(uiRoot, "BuyTypeChat", Say("چت آزاد", "Free chat"), {0, 0},
                                        {520, 280}, false);
    catalogue->typeChatPriceText = Label(offer->transform(), "Offer", "", {0, 20}, {480, 120}, 18);
    ButtonObject(offer->transform(), "Buy", Say("خرید", "Buy"), {-90, -90},
                 [cat] {
                     if (auto* c = cat.TryGet()) c->BuyTypeChat();
                 },
                 {150, 44});
    scenekit::HideButton(offer, offer->transform(), "Close", Say("بستن", "Close"), {90, -90},
                         {150, 44});
    catalogue->buyTypeChat = offer;

    // The report box.
    GameObject* report =
        scenekit::Panel(uiRoot, "ReportBox", Say("گزارش", "Report"), {0, 0}, {360, 180}, false);
    ButtonObject(report->transform(), "Send", Say("گزارش", "Report"), {-80, -40},
                 call(&EmojiManager::SendReport), {140, 44});
    ButtonObject(report->transform(), "Close", Say("بستن", "Close"), {80, -40},
                 call(&EmojiManager::HideReport), {140, 44});
    chat->reportObj = report;

    // Every other seat's display sits on its pawn.
    for (size_t n = 0; n < hub.player.size(); ++n) {
        GameObject* pawn = hub.player[n].TryGet();
        // A seat without a pawn is skipped but still counts in n, so the others keep their places:
        // x is -300, -150, 0 and 150 for seats 0 to 3, whichever of them are present.
        if (!pawn) continue;
        GameObject::Create("Anchor", pawn->transform());
        auto* seat = pawn->AddComponent<OhterPlayerChat>();
        // The sprites hang under the pawn and move with it, while the bubbles and sticker below
        // belong to the interface and stay at fixed places.
        seat->emojis = SpritePool(pawn->transform(), 16);
        const float x = -300.f + 150.f * static_cast<float>(n);
        seat->chat = Bubble(uiRoot, "SeatChat", {x, 200}, seat->text);
        seat->chat2 = Bubble(uiRoot, "SeatChat2", {x, 130}, seat->text2);
        GameObject* seatSticker = UiObject("SeatSticker", uiRoot, {x, 260}, {100, 100});
        seat->stickerImage = seatSticker->AddComponent<engine::Image>();
        seat->sticker = seatSticker;
        seatSticker->SetActive(false);
    }
    // The static flag outlives the scene, while this catalogue is new. The calls come last because
    // by now the shop rows, price labels and emoji buttons they may need are all in place.
    if (TextChatStringe::_generate) {
        // A reloaded scene finds the run's packs built already.
        catalogue->SetBuyEmoji();
        catalogue->SetEmoji();
    }
}

}  // namespace forest::scenes
