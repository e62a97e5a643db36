/*
 * Fills a GlApi table by asking getProcAddress for each row of PW_GL_FUNCTIONS in turn; the first
 * null answer stops it, and the members of later rows keep the values they had.
 */
#include "engine/backends/desktop/gl_api.h"

namespace pw {

bool GlApi::Load(void* (*getProcAddress)(const char*), std::string& error) {
#define PW_GL_LOAD(type, member, name)                                              \
    member = reinterpret_cast<type>(getProcAddress(#name));                  \
    if (!member) {                                                                  \
        error = "the GL context has no " #name;                                     \
        return false;                                                               \
    }
    PW_GL_FUNCTIONS(PW_GL_LOAD)
#undef PW_GL_LOAD
    return true;
}

}  // namespace pw
