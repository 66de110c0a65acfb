#pragma once
// The avatar values as the server stores them: a catalogue address, or a short colour code.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace forest {

// Length counted as the avatar values were written: UTF-16 units, stopping at `limit`.
std::size_t AvatarUtf16Length(std::string_view text, std::size_t limit);

// The catalogue address of the avatar's body sprite: `url` itself when it has two or more
// characters, otherwise (or when missing) "BoyJean". The match hub's `ChacraterString`.
std::string AvatarBodyAddress(const std::optional<std::string>& url);

}  // namespace forest
