#include "board/SeatLoadout.h"

#include "engine/JsonNode.h"

namespace forest {

namespace {
// A value that is no text names no card.
std::string Text(const engine::JsonNode& value) {
    return value.IsString() ? value.AsString() : std::string();
}
}  // namespace

std::optional<SeatLoadout> ReadSeatLoadout(const std::string& text) {
    const auto json = engine::JsonNode::TryParse(text);
    if (!json || !json->IsObject()) return std::nullopt;
    SeatLoadout out;
    out.name = Text((*json)["name"]);
    const engine::JsonNode skin = (*json)["skin"];
    const int members = skin.IsObject() ? skin.Count() : 0;
    if (members == 0) return out;
    out.hasItems = true;
    out.dice = Text(skin["Dice"]);
    out.pet = Text(skin["Pet"]);
    out.skin = Text(skin["Skin"]);
    // The server adds members past the four items; with four or fewer there is no suit to read.
    if (members >= 5) out.suit = Text(skin["Suit"]);
    return out;
}

}  // namespace forest
