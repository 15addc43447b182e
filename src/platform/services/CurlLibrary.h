#pragma once
// The functions the game calls in libcurl (its web requests and its URL parser), loaded when first
// needed (SharedLibrary.h): `engine::Curl().easy_init()` for curl_easy_init. The file is the soname of
// libcurl 4's ABI. (Through the table, curl_easy_setopt's compile-time type checks of the header do not
// apply: each option is passed the type its documentation gives.)

#include <curl/curl.h>

#include "services/SharedLibrary.h"

namespace engine {

// clang-format off
#define RR_CURL_FUNCTIONS(X)                                                                       \
    X(curl_, global_init) X(curl_, easy_init) X(curl_, easy_setopt) X(curl_, easy_perform)         \
    X(curl_, easy_getinfo) X(curl_, easy_strerror) X(curl_, easy_cleanup) X(curl_, easy_escape)    \
    X(curl_, slist_append) X(curl_, slist_free_all) X(curl_, free)                                 \
    X(curl_, url) X(curl_, url_set) X(curl_, url_get) X(curl_, url_cleanup)
// clang-format on

RR_LIBRARY(CurlFunctions, Curl, "libcurl.so.4", RR_CURL_FUNCTIONS)

}  // namespace engine
