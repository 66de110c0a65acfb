// The item names the rest of the game hands to the shops (the stand-in server's data set, the
// calendar, the video page, the ad slots, the default suit) against the shipped catalogues: each
// names a card of its kind, in the category its use needs; and every picture a catalogue record
// names is in the asset catalogue. A name no card has is skipped by every grant, so an item
// given away there would silently never arrive.
#include "items/ItemCatalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetCatalogue.h"
#include "items/SkinCatalogue.h"

namespace forest {
namespace {

using nlohmann::json;

enum class Kind { Dice, Pet, Suit };

const char* KindName(Kind k) {
    return k == Kind::Dice ? "dice" : k == Kind::Pet ? "pet" : "suit";
}

json Read(const std::string& relative) {
    return catalogue::ReadFile(std::string(FOREST_ASSETS_DIR) + "/" + relative);
}

// The shipped catalogues by item name, each record's category by its catalogue name.
struct Catalogues {
    std::vector<Dice> dice = catalogue::DiceFromJson(Read("items/dice.json"));
    std::vector<Pet> pets = catalogue::PetsFromJson(Read("items/pets.json"));
    std::vector<Suit> suits = catalogue::SuitsFromJson(Read("items/suits.json"));

    // The category's name, or nullopt when no card of that kind has the name.
    std::optional<std::string> Category(Kind kind, const std::string& name) const {
        static const char* const kDice[] = {"Table", "Coin", "Video", "Off"};
        static const char* const kPet[] = {"Table", "Coin", "Video"};
        static const char* const kSuit[] = {"Table", "Coin", "Video", "Off", "Free", "Event"};
        switch (kind) {
            case Kind::Dice:
                for (std::size_t i = 0; i < dice.size(); ++i)
                    if (name == "Dice" + std::to_string(i))
                        return kDice[static_cast<int>(dice[i].diceTag)];
                break;
            case Kind::Pet:
                for (const Pet& p : pets)
                    if (p.petId == name) return kPet[static_cast<int>(p.petTag)];
                break;
            case Kind::Suit:
                for (const Suit& s : suits)
                    if (s.id == name) return kSuit[static_cast<int>(s.tag)];
                break;
        }
        return std::nullopt;
    }
};

struct Use {
    std::string where;
    Kind kind;
    std::string name;
    std::string category;  // the one the use needs; "" for any
};

// The VIP packs' contents: every dice, pet and suit member of both variants of every entry.
void VipContents(std::vector<Use>& uses) {
    const json packs = Read("devserver/rpc/getVipResource.json");
    ASSERT_TRUE(packs.is_array());
    const std::pair<const char*, Kind> members[] = {{"dice1", Kind::Dice}, {"pet1", Kind::Pet},
                                                    {"suit1", Kind::Suit}, {"suit2", Kind::Suit},
                                                    {"suit3", Kind::Suit}, {"suit4", Kind::Suit}};
    for (const json& pack : packs) {
        for (const char* variant : {"value1", "value2"}) {
            const json v = pack["customData"].value(variant, json::object());
            for (const auto& [key, kind] : members)
                if (v.contains(key) && v[key].is_string())
                    uses.push_back({"VIP " + pack.value("key", std::string()) + "." + variant, kind,
                                    v[key].get<std::string>(), ""});
        }
    }
}

// The promotions' contents: "Name-count" entries, comma-separated, under each kind.
void PromotionContents(std::vector<Use>& uses) {
    const json promotions = Read("devserver/rpc/getPromotion.json");
    ASSERT_TRUE(promotions.is_array());
    const std::pair<const char*, Kind> kinds[] = {
        {"Dice", Kind::Dice}, {"Pet", Kind::Pet}, {"Suit", Kind::Suit}};
    for (const json& promotion : promotions) {
        const json items = promotion["customData"].value("items", json::object());
        for (const auto& [key, kind] : kinds) {
            if (!items.contains(key)) continue;
            std::stringstream list(items[key].get<std::string>());
            for (std::string entry; std::getline(list, entry, ',');)
                uses.push_back({"promotion " + promotion.value("key", std::string()), kind,
                                entry.substr(0, entry.rfind('-')), ""});
        }
    }
}

// An event prize "Kind-count-name" of an item kind. The fixed event replies write the kind in
// lower case; an item prize there is read as its kind all the same.
void EventPrize(const std::string& where, const std::string& spec, std::vector<Use>& uses) {
    const auto first = spec.find('-');
    const std::string kind = spec.substr(0, first);
    // The client reads the kind as written: "gold" would show no prize at all.
    const std::set<std::string> known = {"Gold", "Spine", "Pet", "Dice", "Suit"};
    EXPECT_TRUE(known.count(kind)) << where << ": prize " << spec;
    const auto second = first == std::string::npos ? first : spec.find('-', first + 1);
    if (second == std::string::npos) return;
    const std::string name = spec.substr(second + 1, spec.find('-', second + 1) - second - 1);
    const std::pair<const char*, Kind> kinds[] = {
        {"Dice", Kind::Dice}, {"Pet", Kind::Pet}, {"Suit", Kind::Suit}};
    for (const auto& [key, k] : kinds)
        if (kind == key) uses.push_back({where, k, name, ""});
}

// The stand-in server's event prizes: the live-ops file's milestones and the fixed event
// replies' slots.
void EventPrizes(std::vector<Use>& uses) {
    const json liveops = Read("devserver/liveops.json");
    for (const char* event : {"winLadder", "itemCollection"}) {
        const json rewards = liveops.value(event, json::object()).value("rewards", json::array());
        ASSERT_FALSE(rewards.empty()) << event;
        for (const json& r : rewards)
            EventPrize(std::string("event ") + event, r.value("reward", std::string()), uses);
    }
    for (const char* reply :
         {"devserver/rpc/getEventNew.json", "devserver/rpc/getEventVer2.json"}) {
        const json slots = Read(reply).value("data", json::object());
        for (const auto& [key, value] : slots.items())
            if (key.rfind("rew", 0) == 0 && value.is_string())
                EventPrize(reply, value.get<std::string>(), uses);
    }
}

TEST(ItemNames, EveryNameHandedToTheShopsNamesACardOfTheNeededCategory) {
    const Catalogues c;
    std::vector<Use> uses = {
        // A rewarded video unlocks these, so they must be video cards.
        {"ad slot 1", Kind::Pet, "Pet0", "Video"},
        {"ad slot 2", Kind::Dice, "Dice3", "Video"},
        {"ad slot 3", Kind::Dice, "Dice5", "Video"},
        {"ad slot 4", Kind::Suit, "BoyOral", "Video"},
        {"ad slot 5", Kind::Suit, "GirlOral", "Video"},
        // Everybody owns the server's default suit.
        {"default suit", Kind::Suit, "BoyJean", "Free"},
        // The seven-day calendar's days 2, 3 and 6.
        {"calendar", Kind::Suit, "BoyKing", ""},
        {"calendar", Kind::Suit, "GirlShirt", ""},
        {"calendar", Kind::Pet, "Pet2", ""},
        {"calendar", Kind::Pet, "petBall1", ""},
        // The video page's tracks.
        {"video page", Kind::Suit, "BoyShort", ""},
        {"video page", Kind::Suit, "GirlPants", ""},
        {"video page", Kind::Suit, "SquidGold", ""},
        {"video page", Kind::Suit, "Joker", ""},
        {"video page", Kind::Pet, "petCorn2", ""},
    };
    ASSERT_NO_FATAL_FAILURE(VipContents(uses));
    ASSERT_NO_FATAL_FAILURE(PromotionContents(uses));
    ASSERT_NO_FATAL_FAILURE(EventPrizes(uses));
    // New accounts' storage seeds: item entries of the three inventories.
    const json seeds = Read("devserver/account.json").value("storage", json::object());
    const std::pair<const char*, Kind> inventories[] = {
        {"DiceInv", Kind::Dice}, {"PetInv", Kind::Pet}, {"SuitInv", Kind::Suit}};
    for (const auto& [collection, kind] : inventories) {
        const json seeded = seeds.value(collection, json::object());
        for (const auto& [key, value] : seeded.items())
            if (key.find("Used") == std::string::npos) uses.push_back({"seed", kind, key, ""});
    }
    ASSERT_GT(uses.size(), 30u) << "the data set's item lists were not found";

    for (const Use& use : uses) {
        SCOPED_TRACE(use.where + ": " + KindName(use.kind) + " " + use.name);
        const auto category = c.Category(use.kind, use.name);
        ASSERT_TRUE(category.has_value()) << "no card has this name";
        if (!use.category.empty()) {
            EXPECT_EQ(*category, use.category);
        }
    }
}

TEST(ItemNames, EveryPictureACatalogueRecordNamesIsInTheAssetCatalogue) {
    engine::AssetCatalogue::Reset();
    engine::AssetCatalogue::Initialize();
    const Catalogues c;
    std::vector<std::pair<std::string, std::string>> pictures;  // record, address
    for (std::size_t i = 0; i < c.dice.size(); ++i)
        for (const auto* t : {&c.dice[i].diceTexture1, &c.dice[i].diceTexture2})
            pictures.emplace_back("Dice" + std::to_string(i), *t);
    for (const Pet& p : c.pets)
        for (const auto* t : {&p.petFront, &p.petBack}) pictures.emplace_back(p.petId, *t);
    // A suit's card and seat pictures are its id and the id with "-Back".
    for (const Suit& s : c.suits) {
        pictures.emplace_back(s.id, s.id);
        pictures.emplace_back(s.id, s.id + "-Back");
    }
    const auto skins = catalogue::SkinsFromJson(Read("items/skins.json"));
    for (std::size_t i = 0; i < skins.size(); ++i) {
        pictures.emplace_back("Skin" + std::to_string(i), skins[i].imageNam1);
        if (!skins[i].imageName2.empty())
            pictures.emplace_back("Skin" + std::to_string(i), skins[i].imageName2);
    }
    for (const auto& [record, address] : pictures) {
        EXPECT_FALSE(address.empty()) << record;
        EXPECT_NE(engine::AssetCatalogue::LoadSprite(address), nullptr)
            << record << " names " << address;
    }
    engine::AssetCatalogue::Reset();
}

}  // namespace
}  // namespace forest
