/*
 * Forwards the score board's digest to the engine's MD5 function.
 */
#include "game/services/md5.h"

#include "engine/net/md5.h"

namespace pw {

std::string Md5::Md5Sum(const std::string& text) { return Md5Hex(text); }

}  // namespace pw
