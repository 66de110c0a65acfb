/*
 * Writes a server price list into the shop's labels and price holders, and switches on the tag
 * that recommends a row. SetPackConfig picks the list entry, FillEntry walks its packs and FillRow
 * writes one row; a Layout supplies the reply keys, unit texts and row numbers of the current
 * language. The ShopJson readers turn a missing key into 0 or empty text, so a thin reply still
 * fills its rows. SetPackTag runs apart from this and needs just the price holders and the
 * session's clock.
 */
#include "shop/ShopConfig.h"

#include <cmath>
#include <cstdlib>

#include "core/NakamaSessionManager.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "shop/ShopJson.h"

namespace forest {

namespace {

using nlohmann::json;
using shopjson::Int;
using shopjson::Member;

// A pack's index here is also its index in Layout::rows, so both must keep the same order and
// length. The ticket pack stays last because FillRow takes rows[8] for the ticket row.
constexpr const char* kPacks[] = {"coin_pack1", "coin_pack2", "coin_pack3",
                                  "coin_pack4", "coin_pack5", "coin_pack6",
                                  "coin_pack7", "coin_pack8", "ticket_pack1"};

// A row outside the array and a reference with nothing behind it both come back as nullptr, so
// callers need a single test.
template <class T>
T* At(const std::vector<engine::Ref<T>>& row, int r) {
    if (r < 0 || static_cast<std::size_t>(r) >= row.size()) return nullptr;
    return row[static_cast<std::size_t>(r)].TryGet();
}

// Labels are held as plain graphics; one that is empty or not a TextLabel is passed over silently.
void Write(const ShopConfig::Label& label, std::string text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(label.TryGet())) l->SetText(std::move(text));
}

std::string Variant() {
    const auto* session = NakamaSessionManager::Instance();
    return session ? session->ShopABVariant : std::string("ctrl");
}

}  // namespace

struct ShopConfig::Layout {
    bool persian;
    const char* price;
    const char* offerPrice;
    const char* currency;  // after a price
    const char* coins;     // after a coin amount
    const char* tickets;   // after a ticket amount
    int rows[9];           // row per pack of kPacks, -1 not shown
};

namespace {
// Declared ahead of use because the two tables it chooses from stand at the end of the file.
const ShopConfig::Layout* LayoutFor(bool persian);
}

// The sign is taken off in unsigned arithmetic, since the lowest long long has no positive
// counterpart. Padding counts digits only, so -5 becomes "-05".
std::string ShopConfig::BackMoneyFormat(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: in "1500"
        // that is before index 1, with three left, giving "1,500".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// A price of 3000 with an offer of 2000 gives 33.3, so 33. An offer above the price gives a
// negative figure, rounded away from zero: 300 to 400 is -34. The guard also keeps the division
// from meeting a zero price.
std::optional<int> ShopConfig::Discount(int price, int offerPrice) {
    if (price <= 0) return std::nullopt;
    const float p = static_cast<float>(price);
    const float o = static_cast<float>(offerPrice);
    return static_cast<int>(std::floor((p - o) / p * 100.0f));
}

std::string ShopConfig::TextOf(const Label& label) {
    const auto* l = dynamic_cast<const engine::TextLabel*>(label.TryGet());
    return l ? l->text() : std::string();
}

int ShopConfig::TagRow(const std::string& product) {
    for (int i = 1; i <= 8; ++i) {
        if (product == "coin_pack" + std::to_string(i)) return i <= 5 ? i : 7;
    }
    return 0;
}

// Expects a row of 0 or more, which FillEntry ensures by skipping -1. A pack absent from the reply
// arrives as null and reads as price 0, shown as "00".
void ShopConfig::FillRow(int r, const json& pack, const Layout& layout) {
    // Every array must reach the row, or the row would be half written.
    const auto reaches = [r](std::size_t n) { return static_cast<std::size_t>(r) < n; };
    if (!reaches(priceHolder.size()) || !reaches(packPrice.size()) || !reaches(packAmount.size()) ||
        !reaches(off.size()) || !reaches(packPriceOriginal.size()) ||
        !reaches(packPriceOffer.size()) || !reaches(offer.size())) {
        engine::log().warn("ShopConfig: row {} is missing from the scene; skipped", r);
        return;
    }
    const std::size_t i = static_cast<std::size_t>(r);
    const int price = Int(pack, layout.price);
    // The ticket row differs by language, 8 in Persian and 4 in English, so it is read from the
    // layout.
    const bool ticket = r == layout.rows[8];
    Write(packPrice[i], BackMoneyFormat(price) + layout.currency);
    Write(packAmount[i],
          BackMoneyFormat(Int(pack, "ammont")) + (ticket ? layout.tickets : layout.coins));
    auto* holder = At(priceHolder, r);
    if (holder) {
        holder->price = price;
        // Only the Persian layout takes the product from the reply; in English the holder keeps
        // the sku it already has.
        if (layout.persian) holder->sku = shopjson::Text(pack, "sku");
    }
    const int offerPrice = Int(pack, layout.offerPrice);
    // Without an offer the row is finished here, and the badge and the three offer labels stay as
    // they were.
    if (offerPrice <= 0) return;
    if (auto* badge = At(off, r)) badge->SetActive(true);
    Write(packPriceOriginal[i], BackMoneyFormat(price));
    Write(packPriceOffer[i], BackMoneyFormat(offerPrice) + layout.currency);
    if (const auto discount = Discount(price, offerPrice)) {
        std::string percent = "%";  // appended: GCC 12 warns falsely on "%" + string
        percent += std::to_string(*discount);
        Write(offer[i], percent);
    } else {
        engine::log().warn("ShopConfig: row {} has an offer on a price of {}; no discount shown", r,
                           price);
    }
    // With an offer the holder ends on the offer price: 20000 offered at 15000 leaves 15000 here,
    // while packPrice still reads "20,000" and the badge "%25".
    if (holder) holder->price = offerPrice;
}

void ShopConfig::FillEntry(const json& customData, const Layout& layout) {
    for (int p = 0; p < 9; ++p) {
        if (layout.rows[p] < 0) continue;
        FillRow(layout.rows[p], Member(customData, kPacks[p]), layout);
    }
    const json& spin = Member(customData, "spiner");
    if (layout.persian) {
        Write(spinPrice, "فقط با " + shopjson::JsonText(spin, "price") + " تومان کلي جايزه ببر ");
        spinPriceAmount = Int(spin, "price");
        spinSku = shopjson::Text(spin, "sku");
    } else {
        Write(spinPrice, "Only" + shopjson::JsonText(spin, "priceEn") + "$");
        spinPriceAmount = Int(spin, "priceEn");
    }
}

void ShopConfig::SetPackConfig(const json& result) {
    const bool persian = engine::Localization::IsPersian();
    const Layout& layout = *LayoutFor(persian);
    const json empty = json::array();
    const json& list = result.is_array() ? result : empty;
    // Returns a reference, so the empty case needs a static null that outlives the call.
    const auto first = [&]() -> const json& {
        static const json kNone;
        return list.empty() ? kNone : list.front();
    };
    if (!persian) {
        shopSet = true;
        FillEntry(Member(first(), "customData"), layout);
        return;
    }
    const std::string key = "Shop_" + Variant();
    // The loop does not stop at a match: if several entries carry the key, each is written and the
    // last one stays on screen.
    for (const auto& entry : list) {
        if (shopjson::Text(entry, "key") != key) continue;
        shopSet = true;
        FillEntry(Member(entry, "customData"), layout);
    }
    // The first entry is the fallback for a variant without its own list. It is used only while
    // shopSet is still false, and the flag survives from one call to the next.
    if (shopSet) return;
    shopSet = true;
    FillEntry(Member(first(), "customData"), layout);
}

void ShopConfig::SetPackTag(const json& result) {
    static const json kNone;
    const json& data =
        Member(result.is_array() && !result.empty() ? result.front() : kNone, "customData");
    // A reply without a time reads as 0, which makes the age equal to the whole clock value and so
    // falls outside the window.
    const double bought = shopjson::Number(data, "time");
    const auto* session = NakamaSessionManager::Instance();
    const double now = session ? session->nowTime : 0;
    // Only a purchase of the last 30 days by the server's clock; no clock yet, no tag.
    const double age = now - bought;
    if (now <= 0 || age < 0 || age >= kTagWindowMs) return;
    const int row = TagRow(shopjson::Text(data, "product"));
    auto tagOf = [this](int r) -> engine::GameObject* {
        auto* holder = At(priceHolder, r);
        return holder ? holder->tag.TryGet() : nullptr;
    };
    // Row 0 is cleared before the chosen row is lit. The order matters when the chosen row is 0
    // itself: the other way round its tag would end up hidden.
    if (auto* tag = tagOf(0)) tag->SetActive(false);
    if (auto* tag = tagOf(row)) {
        tag->SetActive(true);
    } else {
        engine::log().warn("ShopConfig: no tag on row {}", row);
    }
}

namespace {
// The values are positional and follow the field order of Layout; reordering the fields means
// reordering both tables.
constexpr ShopConfig::Layout kPersian{
    true, "price", "offerPrice", " تومان", " سکه", " بلیط", {0, 1, 2, 3, 4, 5, 6, 7, 8}};
constexpr ShopConfig::Layout kEnglish{
    false, "priceEn", "offerPriceEn", "$", " Coin", " Ticket", {0, 1, 2, 3, -1, -1, -1, -1, 4}};
const ShopConfig::Layout* LayoutFor(bool persian) {
    return persian ? &kPersian : &kEnglish;
}
}  // namespace

}  // namespace forest
