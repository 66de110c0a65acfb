/*
 * Builds, in one constructor, a small menu scene in which VIP packs and promotions can run without
 * a store, a server or real assets. Sprites and templates come from an in-memory catalogue whose
 * addresses match the textures given to the item cards. The shop's questions and calls go through
 * VipPorts to lambdas that read and record fields of the scene, so a test sets the fields, acts
 * and then looks at the objects or the records. Ports, random source, catalogue and store payment
 * are global, so only one scene should live at a time; the destructor puts them back.
 */
#pragma once
// A menu scene with what the VIP packs and the promotions reach: the menu's overlay and error
// panel, the store listener, dice, pet and suit cards, eleven VIP pack slots (copies in the
// pop-up layer for 0, 1, 2, 7, 8, 9 and 10), the promotion area, a catalogue with promotion
// card and icon templates and sprites, and the shop's ports on test values (restored after).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "items/DiceManager.h"
#include "items/PetManager.h"
#include "items/SuitManager.h"
#include "platform/StorePayment.h"
#include "shop/PromotionManager.h"
#include "shop/StoreIABEventListener.h"
#include "shop/VipHandler.h"
#include "shop/VipPorts.h"
#include "testkit/Harness.h"
#include "ui/MenuManager.h"

namespace forest::shoptest {

// Draws always give `pick` (clamped to the asked range).
class FixedPick : public engine::RandomSource {
  public:
    explicit FixedPick(int pick) : pick_(pick) {}
    int NextInt(int min, int maxExclusive) override {
        // With a pick of 5, a draw from 0 up to 3 gives 2; with -1 it gives 0. The range must not
        // be empty, or the upper clamp would fall below min.
        return pick_ < min ? min : pick_ >= maxExclusive ? maxExclusive - 1 : pick_;
    }
    // The pick plays no part here: float draws give the lower bound.
    float NextFloat(float min, float) override { return min; }

  private:
    int pick_;
};

// The port lambdas capture this, so a scene must stay where it was built and not be copied or
// moved. The harness is the first member, so it exists before any object is created and is
// destroyed last.
struct OfferScene {
    static constexpr int kSlots = 11;
    testkit::Harness h;
    // Copied before the constructor body overwrites the ports; the destructor needs this copy to
    // restore them.
    VipPorts savedPorts = VipPorts::Current();
    MenuManager* menu = nullptr;
    StoreIABEventListener* store = nullptr;
    DiceManager* dices = nullptr;
    PetManager* pets = nullptr;
    SuitManager* suits = nullptr;
    VipHandler* vips = nullptr;
    PromotionManager* promotions = nullptr;
    // What the ports answer and record.
    int gamePlayed = 0;
    // Read at the moment a port is called, so a test can change them midway.
    bool newUser = false, showDaily = false;
    // Each value passed to the port, in call order.
    std::vector<bool> typeStatus;
    std::vector<std::string> rpcs;                                    // id and payload of each call
    std::function<nlohmann::json(const std::string& payload)> reply;  // throws: the call fails

    OfferScene() {
        // Reset here as well as at the end, so payment state left by an earlier test can't reach
        // this scene.
        platform::StorePayment::Reset();
        using engine::GameObject;
        menu = GameObject::Create("menu")->AddComponent<MenuManager>();
        // Panels start inactive, so finding one active shows that the code under test opened it.
        menu->loadingInMenu = Hidden("loading");
        menu->error = Hidden("error");
        store = GameObject::Create("store")->AddComponent<StoreIABEventListener>();
        dices = GameObject::Create("dices")->AddComponent<DiceManager>();
        pets = GameObject::Create("pets")->AddComponent<PetManager>();
        suits = GameObject::Create("suits")->AddComponent<SuitManager>();
        for (const char* name : {"Dice3", "Dice7"}) {
            auto* card = GameObject::Create(name)->AddComponent<Item>();
            card->diceName = name;
            // Dice3 becomes Dice3-a and Dice3-b, which must be sprite addresses in Catalogue().
            card->dice1Texture = std::string(name) + "-a";
            card->dice2Texture = std::string(name) + "-b";
            dices->dices.emplace_back(card);
        }
        for (const char* name : {"pet3", "pet7"}) {
            auto* card = GameObject::Create(name)->AddComponent<PetItem>();
            card->petName = name;
            card->petTexture = std::string(name) + "-pic";
            pets->pets.emplace_back(card);
        }
        // Suit cards get no texture; the catalogue lists their names themselves as addresses.
        for (const char* name : {"suitA", "suitB"}) {
            auto* card = GameObject::Create(name)->AddComponent<SuitItem>();
            card->itemName = name;
            suits->suits.emplace_back(card);
        }
        vips = GameObject::Create("vips")->AddComponent<VipHandler>();
        vips->vipPopUp = Hidden("vipPopUp");
        for (int slot = 0; slot < kSlots; ++slot) {
            auto* pack = MakePack("Vip" + std::to_string(slot));
            // Slots 3 to 6 get no copy, so tests can also reach packs without one.
            if (slot < 3 || slot > 6) {
                // The copy is a complete pack with its own labels and parts, so what is written to
                // one doesn't show on the other.
                pack->popUp = MakePack(pack->vipName + "-copy");
                pack->popUp->gameObject()->SetActive(false);
            }
            vips->vip.emplace_back(pack);
        }
        promotions = GameObject::Create("promotions")->AddComponent<PromotionManager>();
        // Loops over the addresses of the members, so each field gets an object of its own
        // although all share the name "area".
        for (auto* part :
             {&promotions->backGround, &promotions->iconMenu, &promotions->parentPromotion,
              &promotions->snapParent, &promotions->buyBefore, &promotions->starterPackIcon}) {
            *part = Hidden("area");
        }
        promotions->menuTimer = GameObject::Create("menuTimer")->AddComponent<engine::Text>();
        promotions->packTimer = GameObject::Create("packTimer")->AddComponent<engine::Text>();
        Catalogue();
        auto& ports = VipPorts::Current();
        ports.gamePlayed = [this] { return gamePlayed; };
        ports.newUser = [this] { return newUser; };
        ports.showDaily = [this] { return showDaily; };
        ports.typeStatus = [this](bool on) { typeStatus.push_back(on); };
        ports.rpc = [this](std::string id, std::string payload) -> engine::Task<nlohmann::json> {
            // Recorded before the reply is made, so failed calls are in the list too, as id, a
            // space and the payload.
            rpcs.push_back(id + " " + payload);
            // This lambda is not a coroutine: the exception leaves the call itself rather than
            // arriving through the returned task. The same goes for a reply that throws.
            if (!reply) throw std::runtime_error("no reply");
            // The task is already complete, so the caller has its answer without waiting for a
            // frame.
            return engine::FromResult(reply(payload));
        };
        // A default, so draws are repeatable even in a test that picks nothing; a later Pick
        // replaces it.
        Pick(1);
    }
    ~OfferScene() {
        // The ports go first, as their lambdas point into this object; the destructor body runs
        // while the members are still alive.
        VipPorts::Current() = savedPorts;
        engine::Random::SetSource(nullptr);
        engine::AssetCatalogue::Reset();
        platform::StorePayment::Reset();
    }

    static void Pick(int r) { engine::Random::SetSource(std::make_shared<FixedPick>(r)); }

    static engine::GameObject* Hidden(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
    static engine::Text* Label(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<engine::Text>();
    }
    static VipPack* MakePack(const std::string& name) {
        auto* pack = engine::GameObject::Create(name)->AddComponent<VipPack>();
        pack->vipName = name;
        // Each label slot gets its own object, so a test can tell a price written to the wrong
        // field.
        for (auto* label : {&pack->gold, &pack->perice, &pack->perice2, &pack->newPrice,
                            &pack->newPrice2, &pack->off, &pack->off2, &pack->days1, &pack->days2})
            *label = Label("label");
        for (auto* picture : {&pack->diceObj1, &pack->diceObj2, &pack->pet, &pack->suit1,
                              &pack->suit2, &pack->suit3, &pack->suit4})
            *picture = engine::GameObject::Create("picture")->AddComponent<engine::Image>();
        for (auto* part : {&pack->soldOut, &pack->buyButton, &pack->buyButton2, &pack->offObj,
                           &pack->offObj2, &pack->light})
            *part = engine::GameObject::Create("part");
        // Sold out is the exception among the parts: a new pack starts as one still to be bought.
        pack->soldOut->SetActive(false);
        return pack;
    }
    // Promotion keys "promoA" to "promoD" with card and icon; "promoX" has an icon only and
    // "promoY" a card only.
    static void Catalogue() {
        // The builder puts a PromotionPack on the root it is given, while the icon's builder
        // leaves its root bare.
        engine::Object::RegisterTemplate(
            "PromoCard", [](engine::GameObject& root) { root.AddComponent<PromotionPack>(); });
        engine::Object::RegisterTemplate("PromoIcon", [](engine::GameObject&) {});
        nlohmann::json templates = nlohmann::json::object();
        // Each key makes two entries, such as promoA for the card and promoA-icon for the icon.
        for (const char* key : {"promoA", "promoB", "promoC", "promoD"}) {
            templates[key] = "PromoCard";
            templates[std::string(key) + "-icon"] = "PromoIcon";
        }
        // Half-complete promotions, for the cases where one of the two templates can't be found.
        templates["promoX-icon"] = "PromoIcon";
        templates["promoY"] = "PromoCard";
        nlohmann::json sprites = nlohmann::json::object();
        // These must stay in step with the names and textures the constructor gives the cards.
        for (const char* address : {"Dice3-a", "Dice3-b", "Dice7-a", "Dice7-b", "pet3-pic",
                                    "pet7-pic", "suitA", "suitB"}) {
            sprites[address] = {{"shape", "rect"}, {"label", address}};
        }
        engine::AssetCatalogue::LoadIndexFromString(
            nlohmann::json{{"templates", templates}, {"sprites", sprites}}.dump(), ".");
    }
    VipPack* Pack(int slot) const { return vips->Pack(slot); }
    static std::string TextOf(const VipPack::Label& label) {
        // The slot holds a more general type, hence the cast. An unset label, or one of another
        // type, gives an empty string, the same as a label without text.
        const auto* l = dynamic_cast<const engine::TextLabel*>(label.TryGet());
        return l ? l->text() : std::string();
    }
    static std::string SpriteOf(const VipPack::Picture& picture) {
        const auto* image = picture.TryGet();
        // Empty when either the picture or its sprite is absent, so a test can check for "no
        // picture" without touching a null pointer.
        return image && image->sprite() ? image->sprite()->address : std::string();
    }
};

}  // namespace forest::shoptest
