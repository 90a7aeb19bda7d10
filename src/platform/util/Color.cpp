/*
 * Parses hex colour text, scaling each pair of digits from 0-255 to 0-1.
 */
#include "platform/util/Color.h"

namespace br {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three passes and leave alpha at 1; nine give a fourth that overwrites
    // it.
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int hi = HexDigit(hex[1 + i * 2]), lo = HexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = float(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace br
