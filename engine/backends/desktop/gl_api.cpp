#include "engine/backends/desktop/gl_api.h"

#include <SDL2/SDL.h>

namespace pw {

bool GlApi::Load(std::string& error) {
#define PW_GL_LOAD(type, member, name)                                              \
    member = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                  \
    if (!member) {                                                                  \
        error = "the GL context has no " #name;                                     \
        return false;                                                               \
    }
    PW_GL_FUNCTIONS(PW_GL_LOAD)
#undef PW_GL_LOAD
    return true;
}

}  // namespace pw
