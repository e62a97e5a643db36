/*
 * Checks the URL text helpers as pure functions: percent-escaping and its reverse, reading the
 * scheme, and shortening an address for the log. Most tests walk a table of inputs and expected
 * outputs, with SCOPED_TRACE naming the row that failed.
 */
#include "engine/net/url.h"

#include <gtest/gtest.h>

#include <string>

namespace pw {
namespace {

using namespace std::string_literals;

TEST(UrlEscape, KeepsUnreservedAndWritesEverythingElseAsUpperCaseHex) {
    // The row with a zero byte uses the s suffix, which keeps all three characters; a plain
    // literal would end at the zero.
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {" ", "%20"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"+?/#%:@!$'()*,;[]", "%2B%3F%2F%23%25%3A%40%21%24%27%28%29%2A%2C%3B%5B%5D"},
        {"\xC3\xA9", "%C3%A9"},  // é in UTF-8
        {"\n\t", "%0A%09"},
        {"a\0b"s, "a%00b"},
        {"\xFF", "%FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UrlEscape(c.in), c.out);
    }
}

TEST(UrlUnescape, ReadsBackEveryByte) {
    std::string all;
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
    for (int b = 0; b < 256; ++b) all += char(b);
    EXPECT_EQ(UrlUnescape(UrlEscape(all)), all);
}

TEST(UrlUnescape, HandlesLowerCaseHexPlusAndBrokenEscapes) {
    // A plus turns into a space only on request, and an escaped one (%2B) stays a plus even then.
    // An incomplete or non-hex escape is passed through unchanged.
    struct Case {
        std::string in;
        bool plusIsSpace;
        std::string out;
    } cases[] = {
        {"%c3%a9", false, "\xC3\xA9"},
        {"a+b", false, "a+b"},
        {"a+b", true, "a b"},
        {"%2B", true, "+"},
        {"%zz", false, "%zz"},
        {"%4", false, "%4"},
        {"%", false, "%"},
        {"100%", false, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UrlUnescape(c.in, c.plusIsSpace), c.out);
    }
}

TEST(UrlScheme, IsLowerCaseOrEmptyWhenThereIsNone) {
    // A scheme must start with a letter, and a colon after a slash belongs to the path.
    struct Case {
        const char* url;
        const char* scheme;
    } cases[] = {
        {"http://a", "http"}, {"HTTPS://a", "https"}, {"mailto:x@y", "mailto"}, {"file:///etc/passwd", "file"},
        {"www.example.org", ""}, {"", ""}, {":nothing", ""}, {"1http://a", ""}, {"/path:x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlScheme(c.url), c.scheme);
    }
}

TEST(UrlForLog, DropsQueryFragmentAndCredentials) {
    // The port stays while the user and password before the @ go.
    struct Case {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://scores.example.org/scoreboard/add?name=a&hash=SECRET", "https://scores.example.org/scoreboard/add"},
        {"http://user:pw@host:8080/p?q=1#frag", "http://host:8080/p"},
        {"http://host?x=1", "http://host"},
        {"http://host/a#b", "http://host/a"},
        {"http://host/path", "http://host/path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlForLog(c.url), c.logged);
    }
}

}  // namespace
}  // namespace pw
