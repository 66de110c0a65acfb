#include "items/SkinCatalogue.h"

#include <stdexcept>
#include <string>
#include <utility>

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

template <class Enum, std::size_t N>
Enum ByName(const json& record, const char* key, const std::pair<const char*, Enum> (&names)[N],
            Enum fallback) {
    if (!record.contains(key)) return fallback;
    const json& value = record.at(key);
    if (value.is_string())
        for (const auto& [name, e] : names)
            if (value.get<std::string>() == name) return e;
    throw std::runtime_error(std::string("unknown ") + key + ": " + value.dump());
}

template <class T>
T Field(const json& record, const char* key, T fallback) {
    if (!record.contains(key)) return fallback;
    return record.at(key).get<T>();
}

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
            s.imageNam1 = r.at("imageNam1").get<std::string>();
            s.imageName2 = Field<std::string>(r, "imageName2", "");
            out.push_back(std::move(s));
        } catch (const std::exception& e) {
            throw std::runtime_error("skin[" + std::to_string(index) + "]: " + e.what());
        }
        ++index;
    }
    return out;
}

}  // namespace forest::catalogue
