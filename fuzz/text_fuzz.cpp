// The game's text helpers (word wrap, shortening, line count) on any text and any sizes.
#include <string>

#include "game/common/text_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes are the sizes, as signed numbers: negative and zero sizes are fair game.
    int lineLength = static_cast<signed char>(data[0]);
    int lineNumber = static_cast<signed char>(data[1]);
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    pw::TextHandler::Wrap(text, lineLength, lineNumber);
    pw::TextHandler::ShortenText(text, lineLength);
    pw::TextHandler::CountLines(text);
    return 0;
}
