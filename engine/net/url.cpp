/*
 * Percent-escapes and unescapes text byte by byte, reads a URL's scheme and trims a URL for log
 * lines. The functions share no mutable state: each scans its view and returns a new string.
 * Malformed input raises no error; unescaping copies a broken escape through, and the scheme
 * look-up answers with an empty string.
 */
#include "engine/net/url.h"

namespace pw {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string UrlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // char may be signed: without the cast a byte such as 0xE9 could be negative and c >> 4
        // would index before HexDigits. Unsigned, it splits into 14 and 9, giving "%E9".
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += HexDigits[c >> 4];
            out += HexDigits[c & 15];
        }
    }
    return out;
}

std::string UrlUnescape(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text: in "%41" i + 2 is 2, below the size 3, and 4 * 16
        // + 1 gives 'A'. A trailing "%4" is copied as it is.
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                // Skips the two digits, so decoded bytes are not scanned again: "%2541" gives
                // "%41", not "A".
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

std::string UrlScheme(std::string_view url) {
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool ok = alpha || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return scheme;
}

std::string UrlForLog(std::string_view url) {
    size_t cut = url.find_first_of("?#");
    std::string_view kept = url.substr(0, cut);
    // Drop "user:password@" from the authority.
    size_t authority = kept.find("://");
    if (authority == std::string_view::npos) return std::string(kept);
    authority += 3;
    size_t pathStart = kept.find('/', authority);
    std::string_view host = kept.substr(authority, pathStart == std::string_view::npos ? std::string_view::npos
                                                                                        : pathStart - authority);
    size_t at = host.rfind('@');
    if (at == std::string_view::npos) return std::string(kept);
    std::string out(kept.substr(0, authority));
    out += host.substr(at + 1);
    if (pathStart != std::string_view::npos) out += kept.substr(pathStart);
    return out;
}

std::string UrlForLog(std::string_view url, UrlLog how) {
    return how == UrlLog::Hidden ? std::string("(address not logged)") : UrlForLog(url);
}

}  // namespace pw
