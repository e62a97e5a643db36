/*
 * Checks Md5Hex against known lowercase hex digests and on input that holds a zero byte.
 */
#include "engine/net/md5.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// The 62- and 80-character texts each take two 64-byte blocks once padded; the shorter ones fit in
// one.
TEST(Md5Hex, MatchesThePublishedTestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Md5Hex(c.text), c.digest);
    }
}

TEST(Md5Hex, DigestsEmbeddedZeroBytes) {
    using namespace std::string_literals;
    // The s suffix keeps all three bytes; hashing that stopped at the zero would give both calls
    // the same digest.
    EXPECT_NE(Md5Hex("a\0b"s), Md5Hex("a"));
    EXPECT_EQ(Md5Hex("a\0b"s).size(), 32u);
}

}  // namespace
}  // namespace pw
