#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <utility>

namespace forest {

// Payload of the item-equip calls; an empty itemName takes a pet or dice off.
class MessageUse : public MatchMessage<MessageUse> {
  public:
    MessageUse() = default;
    MessageUse(std::optional<std::string> item, bool isVip)
        : itemName(std::move(item)), vip(isVip) {}

    std::optional<std::string> itemName;
    bool vip = false;

    static constexpr auto Fields() {
        using R = MessageUse;
        using match_codec::Member;
        return std::tuple{Member("itemName", &R::itemName), Member("vip", &R::vip)};
    }
};

}  // namespace forest
