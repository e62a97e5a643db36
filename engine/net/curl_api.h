// CurlApi: the libcurl entry points the HTTP client calls, loaded with dlopen on the first
// request, so that a run that never goes on the network never maps libcurl (nor the TLS,
// Kerberos, LDAP and other libraries it brings). Members are the functions' names without the
// "curl_" prefix (libcurl defines checking macros under the full names of some).
#pragma once

#include <curl/curl.h>

#include <string>

namespace pw {

#define PW_CURL_FUNCTIONS(X)                                                                  \
    X(easy_cleanup) X(easy_getinfo) X(easy_init) X(easy_setopt) X(easy_strerror)             \
    X(global_cleanup) X(global_init) X(multi_add_handle) X(multi_cleanup) X(multi_info_read) \
    X(multi_init) X(multi_perform) X(multi_remove_handle) X(multi_strerror)

struct CurlApi {
#define PW_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    PW_CURL_FUNCTIONS(PW_CURL_MEMBER)
#undef PW_CURL_MEMBER

    // Loads libcurl (once a process; dlopen counts); false with the reason in `why`.
    bool Load(std::string& why);
};

}  // namespace pw
