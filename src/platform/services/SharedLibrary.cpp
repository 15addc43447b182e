#include "services/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "services/Log.h"

namespace engine::library_detail {

namespace {

std::string LoaderReason() {
    const char* reason = dlerror();
    return reason ? reason : "no reason given";
}

}  // namespace

void* Open(const char* file, std::string* error) {
    // Bound now: a library that does not fit shows here, not in the middle of a frame.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) *error = std::string("cannot load ") + file + ": " + LoaderReason();
    return library;
}

void* Find(void* library, const char* file, const char* name, std::string* error) {
    dlerror();
    void* function = dlsym(library, name);
    if (!function)
        *error = std::string("cannot load ") + file + ": it has no " + name + " (" + LoaderReason() + ")";
    return function;
}

void ReportUnloadable(const std::string& error) {
    Log::Error("{}", error);
}

void Missing(const std::string& error) {
    // Straight to stderr as well: the reason must show whatever the log level is.
    std::fprintf(stderr, "ridgerider: %s\n", error.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::library_detail
