#include "engine/net/md5.h"

#include <openssl/evp.h>

#include "engine/core/log.h"

namespace pw {

std::string Md5Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest sets up and frees its own context; it fails only when the library is broken.
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("MD5: the digest could not be computed");
        return {};
    }
    constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += Hex[digest[i] >> 4];
        out += Hex[digest[i] & 15];
    }
    return out;
}

}  // namespace pw
