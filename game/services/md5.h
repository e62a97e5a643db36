// Md5: the score board's signature digest.
#pragma once

#include <string>

namespace pw {

class Md5 {
public:
    // MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
    static std::string Md5Sum(const std::string& text);
};

}  // namespace pw
