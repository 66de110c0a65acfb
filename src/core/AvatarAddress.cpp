/*
 * Counts UTF-16 units from UTF-8 lead bytes to choose between a stored address and the default.
 */
#include "core/AvatarAddress.h"

namespace forest {

std::size_t AvatarUtf16Length(std::string_view text, std::size_t limit) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size() && units < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        // Four-byte characters need a surrogate pair, so one emoji already counts 2.
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string AvatarBodyAddress(const std::optional<std::string>& url) {
    if (!url || AvatarUtf16Length(*url, 2) < 2) return "BoyJean";
    return *url;
}

}  // namespace forest
