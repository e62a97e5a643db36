/*
 * Wraps, shortens and counts lines of text by bytes, so a multi-byte character counts as several.
 */
#include "game/common/text_handler.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace pw {

std::string TextHandler::Wrap(const std::string& str, int lineLength, int lineNumber) {
    if (lineLength < 1) {
        // A line of no characters can never be filled: keep the text as it is.
        Log::Error("TextHandler.Wrap: line length " + std::to_string(lineLength) + " is below 1; text left unwrapped");
        return str;
    }
    const size_t len = size_t(lineLength);
    if (str.size() <= len) return str;

    std::vector<std::string> lines;
    std::string rest = str;
    while (rest.size() > len) {
        // Look for a blank from index lineLength back to 0.
        size_t j = std::string::npos;
        // The search starts at index len, since a blank there leaves a line of exactly len
        // characters. The index exists because rest is longer than len. Each pass removes at least
        // one character, so the loop ends.
        for (size_t i = len + 1; i-- > 0;) {
            if (rest[i] == ' ') {
                j = i;
                break;
            }
        }
        if (j != std::string::npos) {
            lines.push_back(rest.substr(0, j));
            rest = rest.substr(j + 1);
        } else {
            lines.push_back(rest.substr(0, len));
            rest = rest.substr(len);
        }
    }
    lines.push_back(rest);

    std::string result;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) result += '\n';
        result += lines[i];
    }
    if (lineNumber <= 0) return result;  // 0: no line limit (a negative count is taken as none)

    // With lineLength 20 and lineNumber 3 the limit is 54: a shorter result passes whole, a longer
    // one keeps 52 characters plus the dots. Line feeds count too.
    const long long limit = (long long)lineNumber * (lineLength - 2);
    if ((long long)result.size() < limit) return result;
    const long long keep = std::max(0LL, limit - 2);
    return result.substr(0, size_t(keep)) + "...";
}

std::string TextHandler::ShortenText(const std::string& str, int space) {
    if ((long long)str.size() < space) return str;
    if (str.empty()) return "";
    // Space 10 keeps 7 characters and adds 3 dots; below 3 nothing but the dots remains.
    const int keep = std::max(0, space - 3);
    return str.substr(0, size_t(std::min<size_t>(size_t(keep), str.size()))) + "...";
}

int TextHandler::CountLines(const std::string& str) {
    return int(std::count(str.begin(), str.end(), '\n')) + 1;
}

}  // namespace pw
