#pragma once

#include "match/MatchMessage.h"

#include <optional>
#include <string>

namespace forest {

// Chat ops 20, 21, 23 both ways. Sender is left absent when sending; the server
// fills it in the copy it broadcasts.
class MatchMessageEmoji : public MatchMessage<MatchMessageEmoji> {
  public:
    MatchMessageEmoji() = default;
    MatchMessageEmoji(int pack, int item, int counter)
        : Pack(pack), index(item), Counter(counter) {}

    int Pack = 0;
    int index = 0;
    int Counter = 0;
    std::optional<std::string> Sender;

    static constexpr auto Fields() {
        using R = MatchMessageEmoji;
        using match_codec::Member;
        return std::tuple{Member("Pack", &R::Pack), Member("index", &R::index),
                          Member("Counter", &R::Counter), Member("Sender", &R::Sender)};
    }
};

}  // namespace forest
