#include "items/ItemCatalogue.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "items/CatalogueFields.h"

namespace forest::catalogue {

namespace {

using json = nlohmann::json;

template <class Record, class Read>
std::vector<Record> Records(const json& file, const char* list, Read read) {
    if (!file.is_object() || !file.contains(list) || !file.at(list).is_array())
        throw std::runtime_error(std::string("catalogue has no \"") + list + "\" list");
    std::vector<Record> out;
    std::size_t index = 0;
    for (const json& record : file.at(list)) {
        try {
            if (!record.is_object()) throw std::runtime_error("not an object");
            out.push_back(read(record));
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(list) + "[" + std::to_string(index) +
                                     "]: " + e.what());
        }
        ++index;
    }
    return out;
}

constexpr std::pair<const char*, DiceCategory> kDiceTags[] = {{"Table", DiceCategory::Table},
                                                              {"Coin", DiceCategory::Coin},
                                                              {"Video", DiceCategory::Video},
                                                              {"Off", DiceCategory::Off}};
constexpr std::pair<const char*, PetCategory> kPetTags[] = {
    {"Table", PetCategory::Table}, {"Coin", PetCategory::Coin}, {"Video", PetCategory::Video}};
constexpr std::pair<const char*, SuitCategory> kSuitTags[] = {
    {"Table", SuitCategory::Table}, {"Coin", SuitCategory::Coin}, {"Video", SuitCategory::Video},
    {"Off", SuitCategory::Off},     {"Free", SuitCategory::Free}, {"Event", SuitCategory::Event}};
constexpr std::pair<const char*, PetSpecial> kPowers[] = {
    {"OneLastSee", PetSpecial::OneLastSee},         {"TwoLastSee", PetSpecial::TwoLastSee},
    {"TreeLastSee", PetSpecial::TreeLastSee},       {"FiveLastSee", PetSpecial::FiveLastSee},
    {"HalfTreeChance", PetSpecial::HalfTreeChance}, {"TikTree", PetSpecial::TikTree}};

}  // namespace

std::vector<Dice> DiceFromJson(const json& file) {
    return Records<Dice>(file, "dice", [](const json& r) {
        Dice d;
        d.diceName = Field<std::string>(r, "diceName", "");
        d.diceNameEn = Field<std::string>(r, "diceNameEn", "");
        d.diceTag = ByName(r, "diceTag", kDiceTags, DiceCategory::Coin);
        d.sum = Field<int>(r, "sum", 10);
        d.infinity = Field<bool>(r, "infinity", false);
        d.price = Field<int>(r, "price", 0);
        d.diceTexture1 = Field<std::string>(r, "diceTexture1", "");
        d.diceTexture2 = Field<std::string>(r, "diceTexture2", "");
        d.dice1 = Field<std::string>(r, "dice1", "");
        d.dice2 = Field<std::string>(r, "dice2", "");
        return d;
    });
}

std::vector<Pet> PetsFromJson(const json& file) {
    return Records<Pet>(file, "pet", [](const json& r) {
        Pet p;
        p.petId = r.at("petId").get<std::string>();
        p.petName = Field<std::string>(r, "petName", "");
        p.petNameEn = Field<std::string>(r, "petNameEn", "");
        p.petTag = ByName(r, "petTag", kPetTags, PetCategory::Coin);
        p.petSpecial = ByName(r, "petSpecial", kPowers, PetSpecial::OneLastSee);
        p.sum = Field<int>(r, "sum", 10);
        p.infinity = Field<bool>(r, "infinity", false);
        p.price = Field<int>(r, "price", 0);
        p.petFront = Field<std::string>(r, "petFront", "");
        p.petBack = Field<std::string>(r, "petBack", "");
        return p;
    });
}

std::vector<Suit> SuitsFromJson(const json& file) {
    return Records<Suit>(file, "suit", [](const json& r) {
        Suit s;
        s.id = r.at("id").get<std::string>();
        s.itemName = Field<std::string>(r, "itemName", "");
        s.itemNameEn = Field<std::string>(r, "itemNameEn", "");
        s.tag = ByName(r, "tag", kSuitTags, SuitCategory::Coin);
        s.sum = Field<int>(r, "sum", 10);
        s.infinity = Field<bool>(r, "infinity", false);
        s.price = Field<int>(r, "price", 0);
        s.sort = Field<int>(r, "sort", 999);
        return s;
    });
}

json ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    json parsed = json::parse(in, nullptr, false);
    if (parsed.is_discarded()) throw std::runtime_error(path + " is not JSON");
    return parsed;
}

}  // namespace forest::catalogue
