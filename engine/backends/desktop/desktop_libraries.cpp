#include "engine/backends/desktop/desktop_libraries.h"

#include <dlfcn.h>

namespace pw {

namespace {

// The library's handle (already loaded ones are shared, as dlopen counts them); null with the
// loader's words in `why`.
void* Open(const char* const* names, std::string& why) {
    for (const char* const* n = names; *n; ++n)
        if (void* h = dlopen(*n, RTLD_NOW | RTLD_LOCAL)) return h;
    const char* e = dlerror();
    why = std::string("cannot load ") + names[0] + (e ? std::string(": ") + e : std::string());
    return nullptr;
}

template <class F>
bool Find(void* handle, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (out) return true;
    why = std::string("missing entry point ") + name;
    return false;
}

}  // namespace

// Every entry point of a list from the first library of `names` that loads.
#define PW_LIB_FIND(name) ok = ok && Find(h, #name, name, why);
#define PW_LIB_LOAD(names, LIST)        \
    void* h = Open(names, why);          \
    bool ok = h != nullptr;              \
    LIST(PW_LIB_FIND)                    \
    return ok;

bool DesktopLibraries::LoadSdl(std::string& why) {
    if (SDL_InitSubSystem) return true;
    static constexpr const char* kNames[] = {"libSDL2-2.0.so.0", "libSDL2.so", nullptr};
    auto load = [&] { PW_LIB_LOAD(kNames, PW_SDL_FUNCTIONS) };
    if (load()) return true;
    SDL_InitSubSystem = nullptr;  // half a table is no table
    return false;
}

bool DesktopLibraries::LoadOpenAl(std::string& why) {
    if (alcOpenDevice) return true;
    static constexpr const char* kNames[] = {"libopenal.so.1", "libopenal.so", nullptr};
    auto load = [&] { PW_LIB_LOAD(kNames, PW_AL_FUNCTIONS) };
    if (load()) return true;
    alcOpenDevice = nullptr;
    return false;
}

#undef PW_LIB_LOAD
#undef PW_LIB_FIND

}  // namespace pw
