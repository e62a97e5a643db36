/*
 * Finds libcurl at run time and fills the CurlApi function pointers, stopping at the first library
 * or symbol it cannot find.
 */
#include "engine/net/curl_api.h"

#include <dlfcn.h>

namespace pw {

// The handle is not kept or closed on success, so the library stays mapped and the pointers stay
// valid.
bool CurlApi::Load(std::string& why) {
    void* h = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"})
        if ((h = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!h) {
        const char* e = dlerror();
        why = std::string("cannot load libcurl") + (e ? std::string(": ") + e : std::string());
        return false;
    }
#define PW_CURL_FIND(name)                                                      \
    name = reinterpret_cast<decltype(name)>(dlsym(h, "curl_" #name));          \
    if (!name) {                                                                \
        why = "libcurl has no curl_" #name;                                     \
        return false;                                                           \
    }
    PW_CURL_FUNCTIONS(PW_CURL_FIND)
#undef PW_CURL_FIND
    return true;
}

}  // namespace pw
