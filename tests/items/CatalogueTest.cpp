// The shipped shop catalogues: the item names and categories the server and the other screens
// rely on, the rules their records follow, and what a malformed catalogue does.
#include "items/ItemCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace forest {
namespace {

using nlohmann::json;

// The asset directory is a macro that must be defined at build time, so the tests read the
// catalogue files themselves and not copies.
std::string Asset(const char* file) {
    return std::string(FOREST_ASSETS_DIR) + "/items/" + file;
}

// Reads the three catalogues afresh in each test through the ordinary parsers. A file that is
// missing or malformed throws during construction and fails the test there.
struct Shipped {
    std::vector<Dice> dice = catalogue::DiceFromJson(catalogue::ReadFile(Asset("dice.json")));
    std::vector<Pet> pets = catalogue::PetsFromJson(catalogue::ReadFile(Asset("pets.json")));
    std::vector<Suit> suits = catalogue::SuitsFromJson(catalogue::ReadFile(Asset("suits.json")));

    // Returns a pointer into the vector, valid while this object lives and its list is unchanged,
    // or null when no pet has the id.
    const Pet* FindPet(const std::string& id) const {
        for (const auto& p : pets)
            if (p.petId == id) return &p;
        return nullptr;
    }
    const Suit* FindSuit(const std::string& id) const {
        for (const auto& s : suits)
            if (s.id == id) return &s;
        return nullptr;
    }
};

TEST(ShippedCatalogues, NamedItemsHaveTheCategoriesTheirScreensNeed) {
    Shipped c;
    // A loose range: it catches a truncated or doubled list while leaving room to add or drop a
    // few items.
    for (auto size : {c.dice.size(), c.pets.size(), c.suits.size()}) {
        EXPECT_GE(size, 10u);
        EXPECT_LE(size, 30u);
    }
    // Dice are named by position: "Dice3" and "Dice5" are the two video slots.
    ASSERT_GT(c.dice.size(), 5u);
    // Positions count from zero, so "Dice3" is the fourth record. Inserting a die before it would
    // shift the names of those that follow.
    EXPECT_EQ(c.dice[3].diceTag, DiceCategory::Video);
    EXPECT_EQ(c.dice[5].diceTag, DiceCategory::Video);

    struct PetName {
        const char* id;
        PetCategory tag;
    };
    for (const PetName& n :
         {PetName{"Pet0", PetCategory::Video}, PetName{"Pet2", PetCategory::Coin},
          PetName{"petBall1", PetCategory::Coin}, PetName{"petCorn2", PetCategory::Coin}}) {
        const Pet* p = c.FindPet(n.id);
        // Stops the test when the id is gone, because the next line dereferences the pointer.
        ASSERT_NE(p, nullptr) << n.id;
        EXPECT_EQ(p->petTag, n.tag) << n.id;
    }
    struct SuitName {
        const char* id;
        SuitCategory tag;
    };
    for (const SuitName& n :
         {SuitName{"BoyJean", SuitCategory::Free}, SuitName{"BoyOral", SuitCategory::Video},
          SuitName{"GirlOral", SuitCategory::Video}, SuitName{"BoyKing", SuitCategory::Coin},
          SuitName{"GirlShirt", SuitCategory::Coin}, SuitName{"BoyShort", SuitCategory::Coin},
          SuitName{"GirlPants", SuitCategory::Coin}, SuitName{"SquidGold", SuitCategory::Coin},
          SuitName{"Joker", SuitCategory::Coin}}) {
        const Suit* s = c.FindSuit(n.id);
        ASSERT_NE(s, nullptr) << n.id;
        EXPECT_EQ(s->tag, n.tag) << n.id;
    }
    // The default suit is among the first four, which the first-suit picker points at.
    bool defaultFirst = false;
    // The size check keeps a list shorter than four from being read past its end; the test then
    // fails on the flag instead.
    for (std::size_t i = 0; i < 4 && i < c.suits.size(); ++i)
        defaultFirst = defaultFirst || c.suits[i].id == "BoyJean";
    EXPECT_TRUE(defaultFirst);
}

TEST(ShippedCatalogues, RecordsFollowTheShopsRules) {
    Shipped c;
    int offDice = 0;
    for (std::size_t i = 0; i < c.dice.size(); ++i) {
        const Dice& d = c.dice[i];
        SCOPED_TRACE("Dice" + std::to_string(i));
        // The comparison adds 1 for a match and 0 otherwise, so this counts the dice in the Off
        // category.
        offDice += d.diceTag == DiceCategory::Off;
        // The rules here depend on the category: table dice must be unlimited, and video dice must
        // have price 0.
        if (d.diceTag == DiceCategory::Table) {
            EXPECT_TRUE(d.infinity);
        }
        if (d.diceTag == DiceCategory::Video) {
            EXPECT_EQ(d.price, 0);
        }
        // Both textures are required; one empty name is enough to fail.
        EXPECT_FALSE(d.diceTexture1.empty() || d.diceTexture2.empty());
    }
    EXPECT_GE(offDice, 1);
    std::set<std::string> petIds, suitIds;
    for (const Pet& p : c.pets) {
        // insert() reports false in second when the id is already there, so a duplicate is named
        // in the failure. FindPet relies on this, as it returns the first match.
        EXPECT_TRUE(petIds.insert(p.petId).second) << p.petId;
        if (p.petTag == PetCategory::Video) {
            EXPECT_EQ(p.price, 0) << p.petId;
        }
    }
    int offSuits = 0, eventSuits = 0;
    for (const Suit& s : c.suits) {
        EXPECT_TRUE(suitIds.insert(s.id).second) << s.id;
        // Suits follow the same pattern as dice, with Free in the place of Table: free ones must
        // be unlimited and video ones must have price 0.
        if (s.tag == SuitCategory::Free) {
            EXPECT_TRUE(s.infinity) << s.id;
        }
        if (s.tag == SuitCategory::Video) {
            EXPECT_EQ(s.price, 0) << s.id;
        }
        offSuits += s.tag == SuitCategory::Off;
        eventSuits += s.tag == SuitCategory::Event;
    }
    // The shipped list must keep at least one Off suit and one Event suit, so removing the last of
    // either fails here.
    EXPECT_GE(offSuits, 1);
    EXPECT_GE(eventSuits, 1);
}

TEST(CatalogueReading, DefaultsAndMalformedRecords) {
    // Only the name is given, so the values checked next come from the defaults: category Coin and
    // sum 10.
    auto dice = catalogue::DiceFromJson(json::parse(R"({"dice": [{"diceName": "x"}]})"));
    ASSERT_EQ(dice.size(), 1u);
    EXPECT_EQ(dice[0].diceTag, DiceCategory::Coin);
    EXPECT_EQ(dice[0].sum, 10);
    EXPECT_EQ(catalogue::SuitsFromJson(json::parse(R"({"suit": [{"id": "A"}]})"))[0].sort, 999);

    struct Bad {
        const char* name;
        const char* text;
        const char* message;  // part of the error
    };
    // Messages name the record by its zero-based index. In "UnknownCategory" the empty first
    // record is accepted on defaults, so the error must point at dice[1]. Categories are accepted
    // by name only, so the number 1 is refused as well.
    const Bad cases[] = {
        {"NoList", R"({"dices": []})", "\"dice\""},
        {"UnknownCategory", R"({"dice": [{}, {"diceTag": "Gold"}]})", "dice[1]: unknown diceTag"},
        {"CategoryByNumber", R"({"dice": [{"diceTag": 1}]})", "unknown diceTag"},
        {"WrongType", R"({"dice": [{"price": "ten"}]})", "dice[0]"},
        {"NotAnObject", R"({"dice": [3]})", "not an object"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand so that the message can be checked. The JSON library's own exceptions do
        // not derive from std::runtime_error, so a raw type error from it would escape this catch
        // and fail the test.
        try {
            catalogue::DiceFromJson(json::parse(c.text));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A pet with nothing but a petName is refused, whereas the die above with only a diceName was
    // filled in from defaults.
    EXPECT_THROW(catalogue::PetsFromJson(json::parse(R"({"pet": [{"petName": "x"}]})")),
                 std::runtime_error);
    EXPECT_THROW(catalogue::ReadFile(Asset("missing.json")), std::runtime_error);
}

}  // namespace
}  // namespace forest
