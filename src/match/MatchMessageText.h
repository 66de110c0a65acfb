#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>
#include <utility>

namespace forest {

// Chat op 22 both ways: a typed line; Sender as in MatchMessageEmoji.
class MatchMessageText : public MatchMessage<MatchMessageText> {
  public:
    MatchMessageText() = default;
    explicit MatchMessageText(std::optional<std::string> text) : Text(std::move(text)) {}

    std::optional<std::string> Text;
    std::optional<std::string> Sender;

    static constexpr auto Fields() {
        using R = MatchMessageText;
        using match_codec::Member;
        return std::tuple{Member("Text", &R::Text), Member("Sender", &R::Sender)};
    }
};

}  // namespace forest
