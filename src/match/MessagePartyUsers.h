#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forest {

// Party data ops 1 (member list) and 3 (members that left): user ids.
class MessagePartyUsers : public MatchMessage<MessagePartyUsers> {
  public:
    MessagePartyUsers() = default;
    explicit MessagePartyUsers(std::optional<std::vector<std::string>> userIds)
        : users(std::move(userIds)) {}

    std::optional<std::vector<std::string>> users;

    static constexpr auto Fields() {
        using R = MessagePartyUsers;
        using match_codec::Member;
        return std::tuple{Member("users", &R::users)};
    }
};

}  // namespace forest
