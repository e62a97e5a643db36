// The whole text of a file (empty when it cannot be read): the logs and preference files that the
// executable's runs leave behind.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace pw {

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace pw
