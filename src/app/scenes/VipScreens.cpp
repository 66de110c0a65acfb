/*
 * Builds the VIP shop, its pop-up cards and the promotion carousel, and wires them to the load and
 * to the item cards. BuildVipScreens creates the VipHandler and PromotionManager first and then
 * fills their fields with the objects it builds; a pack's slot number is its position in the
 * handler's list and the entry by which the starter button asks for it. Promotion cards and icons
 * are not built there but registered as templates by key. WireOffers installs callbacks that look
 * up the managers on each call, so it does not depend on the screens existing yet.
 */
#include "app/scenes/VipScreens.h"

#include <optional>
#include <string>
#include <utility>

#include "app/scenes/SceneKit.h"
#include "app/scenes/SnapStrip.h"
#include "core/LoadServices.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/ScrollRect.h"
#include "engine/Task.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "items/ItemPorts.h"
#include "liveops/GetPlayerStat.h"
#include "shop/PromotionManager.h"
#include "shop/VipHandler.h"
#include "shop/VipPorts.h"
#include "ui/MenuManager.h"
#include "ui/ScrollSanpPromotion.h"
#include "ui/ScrollSanpVip.h"

namespace forest {

namespace {

// The load's VIP and promotion steps on the scene's owners; a step whose owner is missing is
// logged and skipped.
class SceneOffers final : public OfferLoadOwner {
  public:
    void SetVip(const nlohmann::json& vip, double nowTime) override {
        if (auto* handler = VipHandler::Instance()) {
            handler->SetVip(vip, nowTime);
        } else {
            engine::log().warn("VIP ownership list: no VIP list in the scene");
        }
    }
    // Skipped silently when there is no VIP list; SetVip logs that case.
    void SetVipPack(const nlohmann::json& vipResource) override {
        if (auto* handler = VipHandler::Instance()) handler->SetVipPack(vipResource);
    }
    void GetPromotion(const nlohmann::json& promotions) override {
        if (auto* manager = PromotionManager::Instance()) {
            // GetPromotion returns a task that is let go here, so this step does not wait for the
            // promotions to be ready.
            engine::Forget(manager->GetPromotion(promotions));
        } else {
            engine::log().warn("promotion list: no promotions in the scene");
        }
    }
};

}  // namespace

namespace {

using engine::GameObject;
using engine::Transform;
using scenekit::ButtonObject;
using scenekit::HideButton;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

using scenekit::Say;

constexpr engine::Color kGold{1, 0.84f, 0.3f, 1};
constexpr engine::Color kOffer{1, 0.45f, 0.35f, 1};
constexpr engine::Color kDim{0.7f, 0.7f, 0.7f, 1};

// The pack of each slot; slot 9 is the starter pack. Slots 3 to 5 take no catalogue entry.
constexpr const char* kSlotNames[] = {"vip1",     "vip2",        "vipGold", "vip3",
                                      "vip4",     "vip5",        "vipSix",  "vipUs",
                                      "vipEight", "Vip_Starter", "vipSquid"};
// True for slots 0 to 2 and 7 to 10, false for 3 to 6. Slot 9 has to stay included: the starter
// button asks for its pop-up and the pack timer is attached to that copy.
constexpr bool HasCopy(int slot) {
    return slot <= 2 || slot >= 7;
}

// One promotion of the data set: its key (variant 1's product), the other variants' products
// and prices, each variant's purchase limit, and its attribution id.
struct PromotionCardData {
    const char* key;
    const char* persian;
    const char* english;
    int price, price2, price3;
    int count, count2, count3;
    const char* adTraceId;
};
constexpr PromotionCardData kPromotionCards[] = {
    {"promo_pet_pack", "بسته حیوان", "Pet pack", 99000, 149000, 199000, 1, 0, 2, "promo_pet"},
    {"promo_dice_pack", "بسته تاس", "Dice pack", 79000, 119000, 159000, 1, 0, 2, "promo_dice"},
    {"promo_suit_pack", "بسته لباس", "Suit pack", 89000, 139000, 179000, 1, 0, 2, "promo_suit"},
};

// A label of the cards: right to left in Persian, plain in English.
engine::Graphic* RowLabel(Transform* parent, const char* name, engine::Vector2 pos,
                          engine::Vector2 size, int fontSize,
                          engine::Color color = engine::Color::White()) {
    // Label and AddLabel make different text components, so the caller gets their common base,
    // engine::Graphic.
    if (engine::Localization::IsPersian()) {
        return Label(parent, name, "", pos, size, fontSize, color);
    }
    GameObject* go = UiObject(name, parent, pos, size);
    return scenekit::AddLabel(go, "", fontSize, color, engine::TextAnchor::MiddleCenter);
}

std::string Money(int toman) {
    return VipPack::BackMoneyFormat(toman) + Say(" تومان", "");
}

engine::Image* Picture(Transform* parent, const char* name, engine::Vector2 pos,
                       engine::Vector2 size) {
    auto* image = UiObject(name, parent, pos, size)->AddComponent<engine::Image>();
    image->preserveAspect = true;
    image->SetColor({1, 1, 1, 0});  // clear until the pack's item picture comes
    return image;
}

// A pack card (the shop's, or its pop-up copy) with its labels, pictures and buttons.
VipPack* BuildPackCard(Transform* parent, const std::string& name, engine::Vector2 pos) {
    GameObject* card = UiObject(name, parent, pos, {340, 420});
    card->AddComponent<engine::Image>()->SetSpriteAddress("ui/panel");
    Transform* t = card->transform();
    auto* pack = card->AddComponent<VipPack>();
    // The shop card and its pop-up copy are built with the same name, so both carry the same
    // vipName and adTraceId; slot 2 gives vipGold and vip_vipGold.
    pack->vipName = name;
    pack->adTraceId = "vip_" + name;
    Label(t, "Name", name, {0, 186}, {300, 30}, 20, kGold);
    pack->gold = RowLabel(t, "Gold", {0, 150}, {300, 30}, 20, kGold);
    pack->diceObj1 = Picture(t, "Dice1", {-120, 90}, {56, 56});
    pack->diceObj2 = Picture(t, "Dice2", {-60, 90}, {56, 56});
    pack->pet = Picture(t, "Pet", {10, 90}, {64, 64});
    const std::pair<VipPack::Picture*, float> suits[] = {
        {&pack->suit1, -120}, {&pack->suit2, -40}, {&pack->suit3, 40}, {&pack->suit4, 120}};
    for (const auto& [suit, x] : suits) *suit = Picture(t, "Suit", {x, 20}, {64, 64});
    // One row per duration: days, full price, sale price, discount, buy.
    const auto row = [&](float y, VipPack::Label& days, VipPack::Label& full, VipPack::Label& sale,
                         VipPack::Label& off, VipPack::Obj& offObj, VipPack::Obj& buy,
                         void (VipPack::*onBuy)()) {
        // y is the upper line with days and full price; sale price, discount and button sit 26
        // lower. The two rows made below therefore stand at -40 and -66, and at -120 and -146.
        days = RowLabel(t, "Days", {-90, y}, {150, 26}, 16);
        full = RowLabel(t, "Full", {70, y}, {150, 24}, 14, kDim);
        sale = RowLabel(t, "Sale", {70, y - 26}, {150, 26}, 18);
        GameObject* badge = UiObject("Off", t, {-130, y - 26}, {60, 26});
        off = scenekit::AddLabel(badge, "", 16, kOffer, engine::TextAnchor::MiddleCenter);
        offObj = badge;
        engine::Ref<VipPack> ref(pack);
        buy = ButtonObject(t, "Buy", Say("خرید", "Buy"), {-30, y - 26},
                           [ref, onBuy] {
                               if (auto* p = ref.TryGet()) (p->*onBuy)();
                           },
                           {100, 34});
    };
    row(-40, pack->days1, pack->perice, pack->newPrice, pack->off, pack->offObj, pack->buyButton,
        &VipPack::BuyPack);
    row(-120, pack->days2, pack->perice2, pack->newPrice2, pack->off2, pack->offObj2,
        pack->buyButton2, &VipPack::BuyPack30);
    pack->soldOut =
        Label(t, "SoldOut", Say("خریداری شده", "Owned"), {0, -190}, {300, 30}, 20, kGold)
            ->gameObject();
    pack->soldOut->SetActive(false);
    GameObject* light = UiObject("Light", t, {0, 206}, {320, 6});
    light->AddComponent<engine::Image>()->SetColor(kGold);
    pack->light = light;
    return pack;
}

// The promotion card of one key: its title and three variants with their buy buttons.
void PromotionCard(GameObject& root, const PromotionCardData& d) {
    // The root is supplied by the template call and may or may not have a RectTransform, so one is
    // added only when absent.
    auto* rect = root.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = root.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({340, 300});
    root.AddComponent<engine::Image>()->SetSpriteAddress("ui/panel");
    Transform* t = root.transform();
    auto* card = root.AddComponent<PromotionPack>();
    card->price = d.price;
    // The other variants' products are derived from the key: promo_dice_pack gives
    // promo_dice_pack_2 and promo_dice_pack_3. Changing a key changes these and the template names
    // too.
    card->skuReserve = std::string(d.key) + "_2";
    card->skuReserve2 = std::string(d.key) + "_3";
    card->priceReserve = d.price2;
    card->priceReserve2 = d.price3;
    card->count = d.count;
    card->count2 = d.count2;
    card->count3 = d.count3;
    card->adTraceId = d.adTraceId;
    Label(t, "Title", Say(d.persian, d.english), {0, 120}, {300, 34}, 22, kGold);
    GameObject* buttons = UiObject("Buttons", t, {0, -10}, {320, 200});
    // This is the container of the three buttons, so switching it off removes every variant at
    // once.
    card->buyButton = buttons;
    engine::Ref<PromotionPack> ref(card);
    // Price and method are paired by hand in variant order. The price here only makes the button
    // text; the card has its own copies in the fields above.
    const std::pair<int, void (PromotionPack::*)()> variants[] = {{d.price, &PromotionPack::Buy},
                                                                  {d.price2, &PromotionPack::Buy2},
                                                                  {d.price3, &PromotionPack::Buy3}};
    float y = 60;
    for (const auto& [price, buy] : variants) {
        // The buttons go at y = 60, 0 and -60. Writing buy = buy copies the structured binding,
        // which a plain capture may not name before C++20.
        ButtonObject(buttons->transform(), "Buy", Money(price), {0, y},
                     [ref, buy = buy] {
                         if (auto* c = ref.TryGet()) (c->*buy)();
                     },
                     {220, 44});
        y -= 60;
    }
    GameObject* off = UiObject("Off", t, {130, 120}, {60, 30});
    scenekit::AddLabel(off, Say("ویژه", "Offer"), 16, kOffer, engine::TextAnchor::MiddleCenter);
    card->off = off;
    card->soldOut = Label(t, "SoldOut", Say("فروخته شد", "Sold"), {0, -120}, {300, 30}, 20, kGold)
                        ->gameObject();
    card->soldOut->SetActive(false);
}

// The menu icon of one key: opens the carousel.
void PromotionIcon(GameObject& root, const PromotionCardData& d) {
    auto* rect = root.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = root.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({120, 48});
    // Every icon opens the same carousel; the key decides only the title. Without a
    // PromotionManager a tap does nothing.
    scenekit::AddButton(&root)->onClick.AddListener([] {
        if (auto* promotions = PromotionManager::Instance()) promotions->ShowPromotion();
    });
    Label(root.transform(), "Title", Say(d.persian, d.english), {0, 0}, {116, 40}, 14);
}

// A horizontal carousel under `parent`: the content the cards go under, and its snapping.
template <class Carousel>
Carousel* Carousel_(Transform* parent, engine::Vector2 size, GameObject*& content) {
    // content is an output: SnapStrip sets it to the object the cards must be parented to.
    return scenekit::SnapStrip<Carousel>(parent, {0, -10}, size, size, content);
}

}  // namespace

// Registers two builders per promotion, named like PromotionCard:promo_pet_pack and
// PromotionIcon:promo_pet_pack. The builders keep a reference to the table row, which holds
// because kPromotionCards has static storage; a local table would leave them dangling. A promotion
// whose key is not in the table gets no template here.
void RegisterOfferTemplates() {
    for (const auto& d : kPromotionCards) {
        engine::Object::RegisterTemplate(std::string("PromotionCard:") + d.key,
                                         [&d](GameObject& root) { PromotionCard(root, d); });
        engine::Object::RegisterTemplate(std::string("PromotionIcon:") + d.key,
                                         [&d](GameObject& root) { PromotionIcon(root, d); });
    }
}

// The order matters: templates are registered before the promotion manager exists, cards are added
// before the strip's SetChild runs, and the starter timer needs slot 9's copy from the loop.
VipScreenObjects BuildVipScreens(Transform* parent) {
    RegisterOfferTemplates();
    VipScreenObjects o;
    // The managers sit on objects that stay active, so the load can fill them while shut.
    o.vips = GameObject::Create("VipHandler")->AddComponent<VipHandler>();
    o.promotions = GameObject::Create("PromotionManager")->AddComponent<PromotionManager>();

    o.shop = Panel(parent, "VipShop", Say("بسته‌های ویژه", "VIP packs"), {0, 0},
                   {780, 540});
    HideButton(o.shop, o.shop->transform(), "Close", "X", {360, 240}, {48, 48});
    GameObject* content = nullptr;
    auto* strip = Carousel_<ScrollSanpVip>(o.shop->transform(), {740, 440}, content);
    GameObject* layer = Panel(parent, "VipPopUp", "", {0, 0}, {400, 520});
    HideButton(layer, layer->transform(), "Close", "X", {170, 230}, {48, 48});
    o.vips->vipPopUp = layer;
    // The 11 must equal the length of kSlotNames, as the index reads that table. Cards are 340
    // wide and 360 apart, leaving a gap of 20: slot 2 stands at x = 720.
    for (int slot = 0; slot < 11; ++slot) {
        const std::string name = kSlotNames[slot];
        auto* pack = BuildPackCard(content->transform(), name, {360.f * slot, 0});
        if (HasCopy(slot)) {
            // The copies lie on top of each other at one spot of the layer, so each starts hidden
            // and has to be switched on by itself.
            pack->popUp = BuildPackCard(layer->transform(), name, {0, -10});
            pack->popUp->gameObject()->SetActive(false);
        }
        // Added for every slot, with or without a copy, so that list positions keep matching slot
        // numbers; leaving out an earlier one would shift the starter pack from 9.
        o.vips->vip.emplace_back(pack);
    }
    strip->SetChild();  // the strip snaps to its first pack

    PromotionManager* p = o.promotions;
    // Opposite the lobby's VIP badge, under the balances.
    const float side = engine::Localization::IsPersian() ? 1.f : -1.f;
    GameObject* background = UiObject("PromotionArea", parent, {side * 310, 180}, {150, 70});
    background->AddComponent<engine::Image>()->SetColor({0.12f, 0.2f, 0.16f, 0.9f});
    background->SetActive(false);
    p->backGround = background;
    GameObject* icons = UiObject("PromotionIcons", background->transform(), {0, 0}, {140, 60});
    icons->SetActive(false);
    p->iconMenu = icons;
    // Beside the area, not in it: a new account's icon shows while the area stays off.
    GameObject* starter =
        ButtonObject(parent, "StarterPack", Say("بسته شروع", "Starter pack"), {side * 310, 188},
                     [vips = engine::Ref<VipHandler>(o.vips)] {
                         // 9 is the starter pack's slot, Vip_Starter in kSlotNames, and must
                         // follow it if the table is reordered.
                         if (auto* h = vips.TryGet()) h->ShowPopUp2(9);
                     },
                     {140, 40});
    p->menuTimer = Label(starter->transform(), "Timer", "", {0, -30}, {150, 20}, 12, kGold);
    starter->SetActive(false);
    p->starterPackIcon = starter;
    // The countdown goes on the starter pack's pop-up copy, not on its shop card; without a copy
    // packTimer stays unset.
    if (auto* copy = o.vips->vip[9]->popUp.TryGet()) {
        p->packTimer = Label(copy->transform(), "Timer", "", {0, -160}, {300, 24}, 16, kGold);
    }

    GameObject* carousel =
        Panel(parent, "Promotions", Say("پیشنهادها", "Offers"), {0, 0}, {780, 440});
    p->parentPromotion = carousel;
    engine::Ref<PromotionManager> manager(p);
    // Not a HideButton, because closing passes through HidePromotion before the carousel is
    // switched off. The raw carousel pointer refers to the button's own parent.
    ButtonObject(carousel->transform(), "Close", "X", {360, 190},
                 [manager, carousel] {
                     if (auto* m = manager.TryGet()) m->HidePromotion();
                     carousel->SetActive(false);
                 },
                 {48, 48});
    GameObject* cards = nullptr;
    p->snap = Carousel_<ScrollSanpPromotion>(carousel->transform(), {740, 340}, cards);
    p->snapParent = cards;
    p->buyBefore = Panel(parent, "BuyBefore",
                         Say("این پیشنهاد را قبلا خریده‌اید",
                             "You bought this offer already"),
                         {0, 0}, {480, 200});
    HideButton(p->buyBefore.TryGet(), p->buyBefore->transform(), "Close", Say("بستن", "Close"),
               {0, -60});
    return o;
}

namespace {

// Null when there is no menu, no statistics panel, or a panel of another type; the callers turn
// that into a default.
GetPlayerStat* Stats() {
    auto* menu = MenuManager::Instance();
    return menu ? dynamic_cast<GetPlayerStat*>(menu->myGetPlayerStat.TryGet()) : nullptr;
}

}  // namespace

void WireOffers() {
    // The pop-up rotation and the starter pack read the statistics panel's last fill.
    auto& vip = VipPorts::Current();
    // With no statistics panel the player counts as having played 0 games, and below as not a new
    // user.
    vip.gamePlayed = [] {
        auto* stat = Stats();
        return stat ? stat->gamePlayed : 0;
    };
    vip.newUser = [] {
        auto* stat = Stats();
        return stat ? stat->newUser : false;
    };
    // The item cards ask the scene's VIP list which packs are owned and open their pop-ups.
    auto& items = ItemPorts::Current();
    // Three outcomes: true for an owned pack, false for one not owned, and nullopt when the list
    // or the entry is missing, which a caller can thus tell from not owned.
    items.vipPackBuy = [](int entry) -> std::optional<bool> {
        auto* handler = VipHandler::Instance();
        auto* pack = handler ? handler->Pack(entry) : nullptr;
        if (pack == nullptr) return std::nullopt;
        return pack->packBuy;
    };
    items.showPopUp2 = [](int entry) {
        if (auto* handler = VipHandler::Instance()) handler->ShowPopUp2(entry);
    };
    items.showVipPopUp = [](engine::GameObject* popUp) {
        if (auto* handler = VipHandler::Instance()) handler->ShowPopUp(popUp);
    };
    OfferLoadSlots::Current().offers = []() -> OfferLoadOwner* {
        static SceneOffers offers;
        // Null only when both owners are missing. With just one of them the load still gets the
        // object, and SceneOffers skips the steps of the other.
        if (!VipHandler::Instance() && !PromotionManager::Instance()) return nullptr;
        return &offers;
    };
}

}  // namespace forest
