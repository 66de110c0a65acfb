/*
 * Holds one party member's look as four optional strings and lists them under their message names
 * for the codec.
 */
#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <utility>

namespace forest {

// Party data op 4: a member's equipped face skin, suit and pet.
class MessagePartySkins : public MatchMessage<MessagePartySkins> {
  public:
    MessagePartySkins() = default;
    // All four parameters have the same type, so swapping two still compiles; the order is user,
    // skin, suit, pet.
    MessagePartySkins(std::optional<std::string> user, std::optional<std::string> skinName,
                      std::optional<std::string> suitName, std::optional<std::string> petName)
        : userId(std::move(user)),
          skin(std::move(skinName)),
          suit(std::move(suitName)),
          pet(std::move(petName)) {}

    std::optional<std::string> userId;
    std::optional<std::string> skin;
    std::optional<std::string> suit;
    std::optional<std::string> pet;

    static constexpr auto Fields() {
        using R = MessagePartySkins;
        using match_codec::Member;
        // The quoted names are independent of the C++ ones, and a new member is listed only once
        // it is added here.
        return std::tuple{Member("userId", &R::userId), Member("skin", &R::skin),
                          Member("suit", &R::suit), Member("pet", &R::pet)};
    }
};

}  // namespace forest
