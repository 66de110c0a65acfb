/*
 * Builds the lobby's dice, pet, suit and face shops in code, and the cards that fill them. Card
 * builders are registered under string names, and each shop's manager gets such a name together
 * with the strip content its cards belong under. For each shop a config object takes the records
 * read from a JSON catalogue, while the panels are stored both in the menu and in the returned
 * object. Taps reach cards and menu through references checked at tap time, and the load steps
 * look the managers up through their Instance() calls. Templates are registered before any shop is
 * built.
 */
#include "app/scenes/ItemShops.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/AvatarPanel.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/SnapStrip.h"
#include "chat/TextChatStringe.h"
#include "core/LoadServices.h"
#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/SceneManager.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRenderer.h"
#include "engine/Task.h"
#include "engine/Transform.h"
#include "items/DiceConfig.h"
#include "items/DiceManager.h"
#include "items/ItemCatalogue.h"
#include "items/PetConfig.h"
#include "items/PetManager.h"
#include "items/SkinCatalogue.h"
#include "items/SkinConfig.h"
#include "items/SkinManager.h"
#include "items/SuitConfig.h"
#include "items/SuitManager.h"
#include "items/TableReward.h"
#include "ui/MenuManager.h"
#include "ui/ScrollSanp.h"
#include "ui/ScrollSanpPet.h"
#include "ui/ScrollSanpSkin.h"
#include "ui/ScrollSanpSuit.h"

namespace forest {

namespace {

using engine::GameObject;
using engine::Transform;
using scenekit::Label;
using scenekit::Say;
using scenekit::UiObject;

// These names join two places: RegisterItemCardTemplates ties each one to a builder, and the
// shop's manager receives the same constant as its itemTemplate. Both sides must go on using the
// same constant.
constexpr const char* kDiceCard = "ItemShop:DiceCard";
constexpr const char* kPetCard = "ItemShop:PetCard";
constexpr const char* kSuitCard = "ItemShop:SuitCard";
constexpr const char* kSkinCard = "ItemShop:SkinCard";

// Used twice: as the size of a card's frame and as the card size given to the snap strip, so
// changing it here keeps the two in step.
constexpr engine::Vector2 kCardSize{200, 260};
constexpr engine::Vector2 kPanelSize{780, 540};
// CardButton puts its buttons on this one row, so they lie on top of each other and the card's
// set-up has to choose which to show. With a card 260 high and a button 40 high, the row spans
// -120 to -80, above the lower edge at -130.
constexpr float kButtonY = -100;
constexpr engine::Color kGold{1, 0.84f, 0.3f, 1};
constexpr engine::Color kCount{0.85f, 0.2f, 0.2f, 1};

// A pointer to a card method without arguments. It lets CardButton serve all four card classes
// without a shared base for Buy, Use and the rest.
template <class Card>
using Action = void (Card::*)();

// What the parts of one card read: the language and the shared sprites, looked up once a card.
struct Look {
    // Read when the Look is constructed, so a card keeps the language it was built in; cards built
    // after a switch get the new one.
    bool persian = engine::Localization::IsPersian();
    engine::SpritePtr panel = engine::AssetCatalogue::LoadSprite("ui/panel");
    engine::SpritePtr button = engine::AssetCatalogue::LoadSprite("ui/button");
    engine::SpritePtr pressed = engine::AssetCatalogue::LoadSprite("ui/button-pressed");
    engine::SpritePtr disabled = engine::AssetCatalogue::LoadSprite("ui/button-disabled");
    engine::SpritePtr coin = engine::AssetCatalogue::LoadSprite("ui/coin");
    // Returns one of the two pointers it was given, without copying, so the arguments must outlive
    // the use of the result. The callers pass literals.
    const char* Say(const char* fa, const char* en) const { return persian ? fa : en; }
};

// A card's text on `go` itself: where a label would only fill its parent's rectangle, the parent
// carries it (one scene object instead of two).
engine::RtlText* OwnLabel(const Look& look, GameObject* go, const std::string& text, int fontSize,
                          engine::Color color = engine::Color::White()) {
    // The text is added beside whatever `go` already carries, such as a button's face or a badge's
    // colour, and takes its size from that object's rectangle.
    auto* label = go->AddComponent<engine::RtlText>();
    label->farsi = look.persian;
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The text takes no raycasts, so it does not compete for taps with the button face or the
    // card's frame.
    label->raycastTarget = false;
    return label;
}

// Makes a child object for a text that needs its own rectangle. It starts empty; the returned
// label is kept in a card field so that the text can be set later.
engine::RtlText* CardLabel(const Look& look, Transform* t, const char* name, engine::Vector2 pos,
                           engine::Vector2 size, int fontSize,
                           engine::Color color = engine::Color::White()) {
    return OwnLabel(look, UiObject(name, t, pos, size), "", fontSize, color);
}

// A card button with its caption on its face, hidden until the card's set-up shows it.
template <class Card>
GameObject* CardButton(const Look& look, Transform* t, const char* name, const std::string& text,
                       engine::Ref<Card> card, Action<Card> action) {
    GameObject* go = UiObject(name, t, {0, kButtonY}, {176, 40});
    go->SetActive(false);
    auto* face = go->AddComponent<engine::Image>();
    face->SetSprite(look.button);
    face->type = engine::Image::Type::Sliced;
    auto* button = go->AddComponent<engine::Button>();
    // Sprite swapping uses the two spriteState pictures below, while the face's own sprite serves
    // as the normal state.
    button->transition = engine::Selectable::Transition::SpriteSwap;
    button->spriteState.pressedSprite = look.pressed;
    button->spriteState.disabledSprite = look.disabled;
    // The listener holds a reference to the card and not a bare pointer, and looks it up on each
    // tap. If the card is gone, the tap does nothing.
    button->onClick.AddListener([card, action] {
        if (auto* c = card.TryGet()) (c->*action)();
    });
    // The caption goes on the button object itself, and ButtonLabel relies on that: it looks on
    // this object and not among its children.
    OwnLabel(look, go, text, 22, {0.2f, 0.12f, 0.02f, 1});
    return go;
}

// Gives access to a caption after the button is made, for the price and table texts that start
// empty. `button` must not be null.
engine::RtlText* ButtonLabel(GameObject* button) {
    return button->GetComponent<engine::RtlText>();
}

// Makes a picture with no sprite yet; the caller or a manager supplies it. Keeping the aspect
// means that `size` is a limit to fit within, so pictures of other proportions are not stretched.
engine::Image* Picture(Transform* t, const char* name, engine::Vector2 pos, engine::Vector2 size) {
    auto* image = UiObject(name, t, pos, size)->AddComponent<engine::Image>();
    image->preserveAspect = true;
    return image;
}

// A tap on a card centres it in its strip.
template <class Card>
void Centre(Card& card) {
    // The choice is made at compile time. A card class with its own GoToPosition uses it; any
    // other class is looked up by item name in the face shop's strip. A new kind of card therefore
    // needs GoToPosition, or its taps would go to the wrong strip.
    if constexpr (requires { card.GoToPosition(); }) {
        card.GoToPosition();
    } else if (auto* shop = SkinManager::Instance()) {
        if (auto* strip = shop->scrollSkin.TryGet()) strip->GotoPosition(card.ItemName());
    }
}

// The frame, name label, tap-to-centre and the six buttons every kind has.
template <class Card>
Card* CardFrame(const Look& look, GameObject& root, engine::Ref<engine::RtlText>& nameText) {
    // The root may arrive with or without a rectangle, so one is added only when missing. The name
    // label goes back through `nameText` because the card classes store it under different field
    // names, diceNameText and NameText.
    auto* rect = root.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = root.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(kCardSize);
    auto* face = root.AddComponent<engine::Image>();
    face->SetSprite(look.panel);
    face->type = engine::Image::Type::Sliced;
    Transform* t = root.transform();
    auto* card = root.AddComponent<Card>();
    engine::Ref<Card> ref(card);
    // This button covers the whole frame, while the buy, use and other buttons are children with
    // listeners of their own.
    root.AddComponent<engine::Button>()->onClick.AddListener([ref] {
        if (auto* c = ref.TryGet()) Centre(*c);
    });
    nameText = CardLabel(look, t, "Name", {0, -28}, {190, 30}, 18, kGold);
    // The buy button has no fixed caption: its label becomes priceText, so the price is what the
    // player reads on it.
    card->buyButton = CardButton<Card>(look, t, "Buy", "", ref, &Card::Buy);
    card->priceText = ButtonLabel(card->buyButton.Get());
    GameObject* buy = card->buyButton.Get();
    // The coin is centred 66 left of the button's middle. At 26 wide it covers -79 to -53, just
    // inside the left edge at -88 of the 176-wide button.
    UiObject("Coin", buy->transform(), {-66, 0}, {26, 26})
        ->AddComponent<engine::Image>()
        ->SetSprite(look.coin);
    card->useButton = CardButton<Card>(look, t, "Use", look.Say("استفاده", "Use"), ref, &Card::Use);
    card->equipButton =
        CardButton<Card>(look, t, "Equipped", look.Say("برداشتن", "Take off"), ref, &Card::UnEquip);
    card->videoButton = CardButton<Card>(
        look, t, "Video", look.Say("تماشای ویدیو", "Watch a video"), ref, &Card::Video);
    // The VIP badge sits in a corner: a VIP pack's card may be owned, and its use button shown.
    card->vpiButton = CardButton<Card>(look, t, "Vip", "VIP", ref, &Card::Vip);
    // CardButton placed the badge on the shared button row, so size and position are replaced
    // here. It now covers -94 to -30 across and 91 to 121 up, clear of that row.
    auto* badge = card->vpiButton->template GetComponent<engine::RectTransform>();
    badge->SetSizeDelta({64, 30});
    badge->SetAnchoredPosition({-62, 106});
    if (auto* label = ButtonLabel(card->vpiButton.Get())) label->SetFontSize(16);
    return card;
}

// The offer marks (sold for good, games per purchase) and the ownership badges (owned for good,
// games left) of the counted kinds.
template <class Card>
void CountMarks(const Look& look, Card& card) {
    // The marks come in two pairs that share a place: Forever and Games at the same height,
    // OwnedForever and GamesLeft in the same corner. All four start hidden, and the card should
    // show at most one of each pair.
    Transform* t = card.transform();
    GameObject* forever = UiObject("Forever", t, {0, -60}, {190, 26});
    forever->SetActive(false);
    OwnLabel(look, forever, look.Say("همیشگی", "Forever"), 16);
    card.infinity = forever;
    // The caption carries the count beside it.
    const float side = look.persian ? 1.f : -1.f;
    // Example: in Persian `side` is 1, so the caption sits at -20 and its count 54 to the right of
    // it, at 34 on the card. In English the signs flip: caption at 20, count at -34, so the number
    // comes before the word.
    GameObject* games = UiObject("Games", t, {-side * 20, -60}, {80, 26});
    games->SetActive(false);
    OwnLabel(look, games, look.Say("بازی", "games"), 16);
    // The count is a child of the Games object, so switching SumOrder on or off shows or hides
    // caption and number together.
    card.sumText = CardLabel(look, games->transform(), "Count", {side * 54, 0}, {60, 26}, 16);
    card.SumOrder = games;

    // The badge corner mirrors the VIP badge: 54 to 94 across against -94 to -30, so both can be
    // shown at once.
    GameObject* owned = UiObject("OwnedForever", t, {74, 106}, {40, 40});
    owned->SetActive(false);
    owned->AddComponent<engine::Image>()->SetColor(kGold);
    OwnLabel(look, owned, "∞", 22);
    card.myInfinity = owned;
    GameObject* left = UiObject("GamesLeft", t, {74, 106}, {40, 40});
    left->SetActive(false);
    left->AddComponent<engine::Image>()->SetColor(kCount);
    // The number is drawn on the badge object itself: mySumText changes the figure, mySum shows or
    // hides the whole badge.
    card.mySumText = OwnLabel(look, left, "0", 20);
    card.mySum = left;
}

// A template builder: it receives an empty root and turns it into one finished card, with every
// optional part hidden. It fills only the widgets; item data comes later through the stored
// fields.
void DiceCard(GameObject& root) {
    const Look look;
    engine::Ref<engine::RtlText> name;
    auto* card = CardFrame<Item>(look, root, name);
    card->diceNameText = name;
    Transform* t = root.transform();
    // Two pictures 58 wide at -32 and 32 cover -61 to -3 and 3 to 61, which leaves a gap of 6
    // between the dice.
    card->dice1 = Picture(t, "Dice1", {-32, 52}, {58, 58});
    card->dice2 = Picture(t, "Dice2", {32, 52}, {58, 58});
    // The caption is empty and is reached through tableText. The button shares the row of the buy
    // and use buttons, so it must not be shown together with them.
    card->tableButton =
        CardButton<Item>(look, t, "Table", "", engine::Ref<Item>(card), &Item::Table);
    card->tableText = ButtonLabel(card->tableButton.Get());
    CountMarks(look, *card);
}

void PetCard(GameObject& root) {
    const Look look;
    engine::Ref<engine::RtlText> name;
    auto* card = CardFrame<PetItem>(look, root, name);
    card->NameText = name;
    card->petImage = Picture(root.transform(), "Picture", {0, 50}, {110, 110});
    CountMarks(look, *card);
}

void SuitCard(GameObject& root) {
    const Look look;
    engine::Ref<engine::RtlText> name;
    auto* card = CardFrame<SuitItem>(look, root, name);
    card->NameText = name;
    Transform* t = root.transform();
    card->Image = Picture(t, "Picture", {0, 46}, {100, 130});
    CountMarks(look, *card);
    // The first-suit picker's pointer.
    GameObject* arrow = UiObject("arrow", t, {0, 112}, {30, 30});
    // Hidden by default, so an ordinary visit to the shop shows no pointer until something
    // switches it on through card->arrow.
    arrow->SetActive(false);
    arrow->AddComponent<engine::Image>()->SetColor(kGold);
    OwnLabel(look, arrow, "!", 22, {0.2f, 0.12f, 0.02f, 1});
    card->arrow = arrow;
}

// Face cards get no count marks, unlike the other three kinds, but do get a table button, as dice
// cards have.
void SkinCard(GameObject& root) {
    const Look look;
    engine::Ref<engine::RtlText> name;
    auto* card = CardFrame<SkinItem>(look, root, name);
    card->NameText = name;
    Transform* t = root.transform();
    card->itemImage = Picture(t, "Picture", {0, 50}, {110, 110});
    card->tableButton =
        CardButton<SkinItem>(look, t, "Table", "", engine::Ref<SkinItem>(card), &SkinItem::Table);
    card->tableText = ButtonLabel(card->tableButton.Get());
}

// The strips collect only the cards shown, and the shops' ordering passes run while a shop is
// still shut (at the load, and right before an opener shows it): the strip is collected again
// whenever it comes into view.
class CollectOnShow : public engine::Behaviour {
  public:
    // Held as the base carousel type, so this one component serves the strips of all four shops.
    engine::Ref<SnapCarousel> strip;
    // Strip sets the reference only after adding this component. Should it be enabled before that,
    // the check makes the call do nothing.
    void OnEnable() override {
        if (auto* s = strip.TryGet()) s->SetChild();
    }
};

// A shop strip under `parent`: the content the cards go under, collected again on every showing.
template <class Carousel>
Carousel* Strip(Transform* parent, engine::Vector2 pos, GameObject*& content) {
    // `content` is an output: SnapStrip sets it to the object the cards go under, so callers may
    // read it only after this call. The view is 740 wide, enough for three whole cards of 200 and
    // part of a fourth.
    auto* carousel = scenekit::SnapStrip<Carousel>(parent, pos, {740, 280}, kCardSize, content);
    carousel->gameObject()->template AddComponent<CollectOnShow>()->strip = carousel;
    return carousel;
}

// A table-unlock panel at reduced size in a shop's top corner, across from the face-skin tabs.
TableReward* UnlockPanel(Transform* parent, float y, float scale, int players) {
    // The side has the opposite sign to the one used for the tabs in BuildSkinShop. In Persian the
    // panel sits at -250 and the tabs at 290 and 130; in English it is the other way round. Change
    // both together.
    const float side = engine::Localization::IsPersian() ? -1.f : 1.f;
    TableReward* panel = BuildUnlockPanel(parent, {side * 250, y}, players);
    panel->transform()->SetLocalScale({scale, scale, 1});
    panel->gameObject()->SetActive(true);
    return panel;
}

template <class T>
T* SceneObject(const char* name) {
    // The object is created without a parent, so configs and managers live outside the shop
    // panels. Hiding a shop does not deactivate its manager, which the load steps may call while
    // the shop is shut.
    return GameObject::Create(name)->AddComponent<T>();
}

// Reads one catalogue; a file that cannot be read leaves that shop empty.
template <class Record>
std::vector<Record> Catalogue(const char* file,
                              std::vector<Record> (*read)(const nlohmann::json&)) {
    // Reading and converting both happen inside the try block, so one record that makes the
    // converter throw drops the whole catalogue, not just that record. The error is logged and the
    // build goes on with an empty list.
    const std::string path = std::string(FOREST_ASSETS_DIR) + "/items/" + file;
    try {
        return read(catalogue::ReadFile(path));
    } catch (const std::exception& e) {
        engine::log().error("item catalogue {}: {}", file, e.what());
        return {};
    }
}

// A shop screen with its close button; closing brings the lobby's avatars back.
GameObject* ShopScreen(Transform* parent, const char* name, const char* title, MenuManager& menu) {
    GameObject* panel = scenekit::Panel(parent, name, title, {0, 0}, kPanelSize);
    engine::Ref<GameObject> ref(panel);
    engine::Ref<MenuManager> hub(&menu);
    // The button hides the panel first, then shows every avatar in menu.skin that still exists.
    // The menu is looked up at tap time, so avatars added after the shop was built are included.
    scenekit::ButtonObject(panel->transform(), "Close", "X", {360, 240},
                           [ref, hub] {
                               if (ref) ref->SetActive(false);
                               if (auto* m = hub.TryGet())
                                   for (const auto& avatar : m->skin)
                                       if (auto* go = avatar.TryGet()) go->SetActive(true);
                           },
                           {48, 48});
    return panel;
}

void BuildDiceShop(Transform* parent, MenuManager& menu, ItemShopObjects& o) {
    // ShopScreen supplies the panel that everything visible in this shop hangs from; config and
    // manager are separate scene objects.
    o.diceShop = ShopScreen(parent, "DiceShop", Say("تاس‌ها", "Dice"), menu);
    Transform* t = o.diceShop->transform();
    auto* config = SceneObject<DiceConfig>("DiceConfig");
    config->dice = Catalogue<Dice>("dice.json", &catalogue::DiceFromJson);
    auto* manager = SceneObject<DiceManager>("DiceManager");
    manager->dice1 = Picture(t, "Preview1", {-50, 150}, {84, 84});
    manager->dice2 = Picture(t, "Preview2", {50, 150}, {84, 84});
    GameObject* content = nullptr;
    o.diceStrip = Strip<ScrollSanp>(t, {0, -80}, content);
    // The manager gets the template's name, not a card object, so the name must be registered
    // before cards are made from it.
    manager->itemTemplate = kDiceCard;
    manager->diceParent = content->transform();
    manager->scrollDice = o.diceStrip;
    manager->reward1 = UnlockPanel(t, 140, 0.5f, 2);
    menu.diceShop = o.diceShop;
}

void BuildPetShop(Transform* parent, MenuManager& menu, ItemShopObjects& o) {
    o.petShop = ShopScreen(parent, "PetShop", Say("حیوانات", "Pets"), menu);
    Transform* t = o.petShop->transform();
    auto* config = SceneObject<PetConfig>("PetConfig");
    config->pet = Catalogue<Pet>("pets.json", &catalogue::PetsFromJson);
    auto* manager = SceneObject<PetManager>("PetManager");
    manager->petImage = Picture(t, "Preview", {0, 168}, {104, 104});
    // The special text sits in an object of its own, so the manager can set the words through
    // specialText and switch the whole line through specialTextObject.
    GameObject* special = UiObject("Special", t, {0, 96}, {700, 30});
    manager->specialText = Label(special->transform(), "Text", "", {0, 0}, {700, 30}, 17, kGold);
    manager->specialTextObject = special;
    GameObject* content = nullptr;
    o.petStrip = Strip<ScrollSanpPet>(t, {0, -80}, content);
    manager->itemTemplate = kPetCard;
    manager->petParent = content->transform();
    manager->scrollDice = o.petStrip;
    menu.petShop = o.petShop;
}

void BuildSuitShop(Transform* parent, MenuManager& menu, ItemShopObjects& o) {
    // Uses the plain panel instead of ShopScreen, because this shop's X must go through the menu's
    // ShowBackSuit and be reachable as suitBackButton. It takes the same place and size as the
    // other shops' close button.
    o.suitShop =
        scenekit::Panel(parent, "SuitShop", Say("لباس‌ها", "Suits"), {0, 0}, kPanelSize);
    Transform* t = o.suitShop->transform();
    auto* config = SceneObject<SuitConfig>("SuitConfig");
    config->suit = Catalogue<Suit>("suits.json", &catalogue::SuitsFromJson);
    auto* manager = SceneObject<SuitManager>("SuitManager");
    manager->Image = Picture(t, "Preview", {0, 128}, {92, 116});
    GameObject* content = nullptr;
    o.suitStrip = Strip<ScrollSanpSuit>(t, {0, -80}, content);
    manager->itemTemplate = kSuitCard;
    manager->parent = content->transform();
    manager->scrollDice = o.suitStrip;
    menu.suitShop = o.suitShop;
    // The picker has no way back until a suit is chosen: its back button is the close button.
    engine::Ref<MenuManager> hub(&menu);
    menu.suitBackButton = scenekit::ButtonObject(t, "SuitBack", "X", {360, 240},
                                                 [hub] {
                                                     if (auto* m = hub.TryGet()) m->ShowBackSuit();
                                                 },
                                                 {48, 48});
    menu.randomText =
        Label(t, "RandomText", Say("یک لباس انتخاب کنید", "Choose a suit"), {0, 202}, {480, 30}, 20)
            ->gameObject();
    // The prompt starts hidden, so the shop opens as an ordinary shop unless the menu switches the
    // prompt on.
    menu.randomText->SetActive(false);
}

// The stickers part shows the match chat's free sticker page: the first pack of the chat
// catalogue, the file every client holds in the same order, one small card a sticker.
void FillStickerPart(Transform* part) {
    // Stays empty if the file cannot be read, lacks "stickerPack", or has no list as its first
    // pack. The part then shows its caption alone, as the card loop has nothing to run over.
    std::vector<std::string> stickers;
    try {
        const auto file = TextChatStringe::ReadCatalogueFile(std::string(FOREST_ASSETS_DIR) +
                                                             "/chat/catalogue.json");
        // at() throws when the key is missing, and the handler below logs it. A wrong shape
        // further in does not throw: the checks skip it quietly, as they do entries that are not
        // strings.
        const auto& packs = file.at("stickerPack");
        if (packs.is_array() && !packs.empty() && packs[0].is_array())
            for (const auto& sticker : packs[0])
                if (sticker.is_string()) stickers.push_back(sticker.get<std::string>());
    } catch (const std::exception& e) {
        engine::log().error("stickers part: {}", e.what());
    }
    Label(part, "Caption", Say("استیکرهای رایگان چت بازی", "Free stickers of the match chat"),
          {0, 110}, {700, 34}, 22, kGold);
    const float side = engine::Localization::IsPersian() ? -1.f : 1.f;
    // The size becomes a float before 1 is taken off, so an empty list gives -0.5 instead of
    // wrapping round as an unsigned number would.
    const float middle = (static_cast<float>(stickers.size()) - 1) / 2;
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        // Centres the row for any count. Four stickers give a middle of 1.5 and places -174, -58,
        // 58 and 174; in Persian the order runs from the right. Cards 104 wide at steps of 116
        // leave gaps of 12, and six of them span 684 of the panel's 780.
        const float x = side * (static_cast<float>(i) - middle) * 116;
        GameObject* card = UiObject("Sticker" + std::to_string(i), part, {x, -20}, {104, 104});
        auto* frame = card->AddComponent<engine::Image>();
        frame->SetSpriteAddress("ui/panel");
        frame->type = engine::Image::Type::Sliced;
        auto* picture = Picture(card->transform(), "Picture", {0, 0}, {80, 80});
        // A sticker whose picture does not load keeps its frame and its place in the row, and the
        // log names it.
        if (auto sprite = engine::AssetCatalogue::LoadSprite(stickers[i]))
            picture->SetSprite(sprite);
        else
            engine::log().warn("stickers part: no picture {}", stickers[i]);
    }
}

void BuildSkinShop(Transform* parent, MenuManager& menu, ItemShopObjects& o) {
    o.skinShop = ShopScreen(parent, "SkinShop", Say("چهره‌ها", "Faces"), menu);
    Transform* t = o.skinShop->transform();
    // Both parts fill the same rectangle, so only one may be active at a time. The shop starts on
    // the faces, with the stickers hidden.
    o.skinPart = UiObject("SkinPart", t, {0, 0}, kPanelSize);
    o.stickerPart = UiObject("StickerPart", t, {0, 0}, kPanelSize);
    o.stickerPart->SetActive(false);
    FillStickerPart(o.stickerPart->transform());
    engine::Ref<MenuManager> hub(&menu);
    engine::Ref<GameObject> faces(o.skinPart), stickers(o.stickerPart);
    const float side = engine::Localization::IsPersian() ? 1.f : -1.f;
    // The tabs are 160 apart and 150 wide, leaving a gap of 10. This one goes through the menu's
    // ShowSkinPart, while the stickers tab switches the two parts directly. Both hang from the
    // shop and not from a part, so they stay visible whichever part is shown.
    scenekit::ButtonObject(t, "FacesTab", Say("چهره", "Faces"), {side * 290, 196},
                           [hub] {
                               if (auto* m = hub.TryGet()) m->ShowSkinPart();
                           },
                           {150, 40});
    scenekit::ButtonObject(t, "StickersTab", Say("استیکر", "Stickers"), {side * 130, 196},
                           [faces, stickers] {
                               if (faces) faces->SetActive(false);
                               if (stickers) stickers->SetActive(true);
                           },
                           {150, 40});

    auto* config = SceneObject<SkinConfig>("SkinConfig");
    config->skin = Catalogue<Skin>("skins.json", &catalogue::SkinsFromJson);
    auto* manager = SceneObject<SkinManager>("SkinManager");
    Transform* part = o.skinPart->transform();
    auto* face = Picture(part, "Preview", {0, 128}, {110, 164});
    face->SetSpriteAddress("BoyJean");
    // Each entry pairs a name with the address of a manager slot, so the loop can fill the
    // manager's fields through `slot`. A further overlay needs an entry here and a slot in the
    // manager.
    const std::pair<const char*, engine::Ref<engine::SpriteRenderer>*> overlays[] = {
        {"Glasses", &manager->glassImage},
        {"Mask", &manager->maskImage},
        {"Hat", &manager->hatImage},
        {"Mustache", &manager->mustacheImage}};
    for (const auto& [name, slot] : overlays) {
        // Each overlay is made twice: a sprite renderer that the manager holds, and a UI picture
        // on the panel. An OverlayImage is given both to link them. Both start inactive, so no
        // overlay shows at first.
        GameObject* renderer = GameObject::Create(name, part);
        *slot = renderer->AddComponent<engine::SpriteRenderer>();
        renderer->SetActive(false);
        // Face skins are drawn on the body's frame, so they share the preview's rectangle.
        auto* shown = Picture(part, name, {0, 128}, {110, 164});
        shown->gameObject()->SetActive(false);
        // The link is added to the part itself, not to the renderer or the picture, since those
        // two are switched off here while the part is active.
        auto* mirror = o.skinPart->AddComponent<scenekit::OverlayImage>();
        mirror->overlay = *slot;
        mirror->image = shown;
    }
    GameObject* content = nullptr;
    // The strip and the unlock panels hang from the faces part, not from the shop, so they
    // disappear with it when the stickers are shown.
    o.skinStrip = Strip<ScrollSanpSkin>(part, {0, -80}, content);
    manager->itemTemplate = kSkinCard;
    manager->skinParent = content->transform();
    manager->scrollSkin = o.skinStrip;
    manager->reward2 = UnlockPanel(part, 190, 0.4f, 4);
    manager->reward3 = UnlockPanel(part, 100, 0.4f, 6);
    menu.skinShop = o.skinShop;
    menu.skinPart = o.skinPart;
    menu.stickerPart = o.stickerPart;
}

// The shop page's way into the four item shops.
void ShopButtons(MenuManager& menu) {
    // The shop page must already be set in the menu. Without it no row is made, and the shops can
    // then be opened only by calling the menu's methods.
    GameObject* shop = menu.shop.TryGet();
    if (shop == nullptr) return;
    GameObject* row = UiObject("ItemShops", shop->transform(), {0, -150}, {540, 44});
    struct Opener {
        const char* name;
        const char* persian;
        const char* english;
        void (MenuManager::*open)();
    };
    const Opener openers[] = {
        {"DiceButton", "تاس", "Dice", &MenuManager::ShowDiceShop},
        {"PetButton", "حیوان", "Pets", &MenuManager::ShowPetShop},
        {"SuitButton", "لباس", "Suits", &MenuManager::ShowSuitShop},
        {"SkinButton", "چهره", "Faces", &MenuManager::ShowSkinShop},
    };
    const float side = engine::Localization::IsPersian() ? -1.f : 1.f;
    engine::Ref<MenuManager> hub(&menu);
    // Four buttons 120 wide at steps of 130 stand at -195, -65, 65 and 195, spanning 510 of the
    // row's 540. `side` mirrors them, so in Persian the first entry is rightmost.
    float x = -195;
    for (const Opener& b : openers) {
        // The method pointer is copied because `b` refers to an array local to this function,
        // while the listener lives on after it returns.
        auto open = b.open;
        scenekit::ButtonObject(row->transform(), b.name, Say(b.persian, b.english), {side * x, 0},
                               [hub, open] {
                                   if (auto* m = hub.TryGet()) (m->*open)();
                               },
                               {120, 40});
        x += 130;
    }
}

// The load's build and inventory steps reach the managers live in the scene.
void Wire(LoadStandIns* load) {
    if (load == nullptr) return;
    // The manager is looked up when the step runs, not when it is wired, so the step reaches
    // whichever manager exists then. With no manager it yields true at once, so a scene without
    // this shop does not fail the load.
    load->setDice = []() -> engine::Task<bool> {
        auto* shop = DiceManager::Instance();
        return shop ? shop->SetDice() : engine::FromResult(true);
    };
    load->setPet = []() -> engine::Task<bool> {
        auto* shop = PetManager::Instance();
        return shop ? shop->SetPet() : engine::FromResult(true);
    };
    load->setSuit = []() -> engine::Task<bool> {
        auto* shop = SuitManager::Instance();
        return shop ? shop->SetSuit() : engine::FromResult(true);
    };
    load->setSkin = []() -> engine::Task<bool> {
        auto* shop = SkinManager::Instance();
        return shop ? shop->SetSkin() : engine::FromResult(true);
    };
    // The inventory steps return nothing: if no manager exists when a list arrives, the list is
    // dropped.
    load->diceInv = [](const nlohmann::json& list) {
        if (auto* shop = DiceManager::Instance()) shop->DiceInv(list);
    };
    load->petInv = [](const nlohmann::json& list) {
        if (auto* shop = PetManager::Instance()) shop->PetInv(list);
    };
    load->sutInv = [](const nlohmann::json& list) {
        if (auto* shop = SuitManager::Instance()) shop->SutInv(list);
    };
    load->skinInv = [](const nlohmann::json& list) {
        if (auto* shop = SkinManager::Instance()) shop->SkinInv(list);
    };
}

// The scene's load services wake after its builder has run when the scene is loaded: they are
// wired again once it has loaded.
void WireLoadSteps() {
    // Wires whatever load object exists now; if there is none yet, the handler below does it
    // later. Wiring twice does no harm, because each slot is assigned anew.
    Wire(LoadStandIns::Instance());
    // The token outlives the call, so a later build first removes the handler added by the one
    // before. However often the shops are built, one handler stays subscribed. It captures
    // nothing, so it does not depend on any shop or menu still existing.
    static engine::EventToken wiring;
    engine::SceneManager::sceneLoaded().Remove(wiring);
    wiring = engine::SceneManager::sceneLoaded().Add(
        [](engine::Scene*, engine::LoadSceneMode) { Wire(LoadStandIns::Instance()); });
}

}  // namespace

// Separate from BuildItemShops, so that the card templates can be registered without building the
// shops.
void RegisterItemCardTemplates() {
    engine::Object::RegisterTemplate(kDiceCard, DiceCard);
    engine::Object::RegisterTemplate(kPetCard, PetCard);
    engine::Object::RegisterTemplate(kSuitCard, SuitCard);
    engine::Object::RegisterTemplate(kSkinCard, SkinCard);
}

// The caller must have set menu.shop beforehand if the opener row is wanted. Each step fills its
// own fields of `o`, which is returned by value, and its own slots in the menu.
ItemShopObjects BuildItemShops(Transform* parent, MenuManager& menu) {
    RegisterItemCardTemplates();
    ItemShopObjects o;
    BuildDiceShop(parent, menu, o);
    BuildPetShop(parent, menu, o);
    BuildSuitShop(parent, menu, o);
    BuildSkinShop(parent, menu, o);
    ShopButtons(menu);
    WireLoadSteps();
    return o;
}

}  // namespace forest
