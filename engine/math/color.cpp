/*
 * Converts colors to and from hex text, and prints them with three decimals for streams.
 */
#include "engine/math/color.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace pw {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ToByte(float component) {
    float c = Mathf::Clamp01(std::isnan(component) ? 0.0f : component);
    return static_cast<int>(std::lround(c * 255.0f));
}

}  // namespace

bool Color::FromHex(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Six digits leave the alpha at 1.
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        // Two digits make one component: "80" is 8 * 16 + 0 = 128, or about 0.502.
        values[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

std::string Color::ToHex() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b),
                  ToByte(a));
    return buffer;
}

std::string ToString(Color c) {
    // Large enough for four floats of the greatest magnitude, about 44 characters each.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Color c) { return out << ToString(c); }

}  // namespace pw
