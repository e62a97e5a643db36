// URL helpers: percent-escaping (RFC 3986) and the pieces of a URL the engine looks at.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// Keeps the RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~) and writes every other byte as
// %XX with upper-case hex digits. A space becomes "%20", not "+".
std::string UrlEscape(std::string_view text);

// Turns %XX back into bytes; with `plusIsSpace` a '+' reads as a space (form bodies). A '%' not
// followed by two hex digits is kept as it is.
std::string UrlUnescape(std::string_view text, bool plusIsSpace = false);

// The scheme in lower case ("http", "mailto"), or "" when the text does not start with one.
std::string UrlScheme(std::string_view url);

// The URL without its query string and fragment, and without any user:password part: what may
// go into a log line.
std::string UrlForLog(std::string_view url);

// How log lines name an address: as UrlForLog does, or not at all (an address that is a setting
// the log must not show). Hidden lines name it "(address not logged)".
enum class UrlLog { Path, Hidden };
std::string UrlForLog(std::string_view url, UrlLog how);

}  // namespace pw
