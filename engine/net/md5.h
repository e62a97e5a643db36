// MD5 (RFC 1321) digests through OpenSSL's EVP interface.
#pragma once

#include <string>
#include <string_view>

namespace pw {

// The MD5 digest of the bytes of `data`, as 32 lower-case hex digits.
std::string Md5Hex(std::string_view data);

}  // namespace pw
