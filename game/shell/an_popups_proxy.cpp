/*
 * Ignores both arguments and returns at once, so callers wait for nothing.
 */
#include "game/shell/an_popups_proxy.h"

namespace pw {

void AN_PopupsProxy::showMessage(const std::string&, const std::string&) {}

}  // namespace pw
