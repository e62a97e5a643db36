// URL helpers: escaping (and its round trip), the scheme, and the form that goes into log lines.
#include <string>
#include <cctype>

#include "engine/net/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string escaped = pw::UrlEscape(text);
    if (pw::UrlUnescape(escaped) != text) __builtin_trap();
    for (char c : escaped)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%'))
            __builtin_trap();
    pw::UrlUnescape(text, true);
    pw::UrlScheme(text);
    std::string forLog = pw::UrlForLog(text);
    if (forLog.size() > text.size()) __builtin_trap();
    return 0;
}
