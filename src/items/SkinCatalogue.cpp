/*
 * Turns the "skin" array of a parsed catalogue into Skin records, kept in array order because the
 * shop later names its cards by position. Tag and layer names in the file become enum values
 * through the two tables below, and a failure in one record abandons the whole list.
 */
#include "items/SkinCatalogue.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "items/CatalogueFields.h"

namespace forest::catalogue {

namespace {

using json = nlohmann::json;

constexpr std::pair<const char*, SkinCategory> kTags[] = {
    {"Table", SkinCategory::Table}, {"Coin", SkinCategory::Coin}, {"Video", SkinCategory::Video},
    {"Vip", SkinCategory::Vip},     {"Off", SkinCategory::Off},   {"Free", SkinCategory::Free}};
constexpr std::pair<const char*, SkinTypeCategory> kLayers[] = {
    {"Glasses", SkinTypeCategory::Glasses},
    {"Mask", SkinTypeCategory::Mask},
    {"Hat", SkinTypeCategory::Hat},
    {"Mustache", SkinTypeCategory::Mustache}};

}  // namespace

std::vector<Skin> SkinsFromJson(const json& file) {
    if (!file.is_object() || !file.contains("skin") || !file.at("skin").is_array())
        throw std::runtime_error("catalogue has no \"skin\" list");
    std::vector<Skin> out;
    std::size_t index = 0;
    for (const json& r : file.at("skin")) {
        try {
            if (!r.is_object()) throw std::runtime_error("not an object");
            Skin s;
            s.itemName = Field<std::string>(r, "itemName", "");
            s.itemNameEn = Field<std::string>(r, "itemNameEn", "");
            s.tag = ByName(r, "tag", kTags, SkinCategory::Coin);
            s.typeTag = ByName(r, "typeTag", kLayers, SkinTypeCategory::Mask);
            s.price = Field<int>(r, "price", 0);
            // The front picture is the one member read without a fallback: a record that lacks it
            // fails the whole load.
            s.imageNam1 = r.at("imageNam1").get<std::string>();
            s.imageName2 = Field<std::string>(r, "imageName2", "");
            out.push_back(std::move(s));
        } catch (const std::exception& e) {
            // Adds the position, counted from 0, to the error: a bad third record reads "skin[2]:
            // " and then the cause.
            throw std::runtime_error("skin[" + std::to_string(index) + "]: " + e.what());
        }
        ++index;
    }
    return out;
}

}  // namespace forest::catalogue
