#pragma once
// Libraries the game opens when it first needs them instead of at start: the window's (SDL2 with
// SDL2_ttf, SDL2_mixer and SDL2_image) and the web's (libcurl). Linked to the executable, they and the
// hundred libraries they need in turn cost a headless race's process more start-up than its whole
// race; opened on first use, a headless race loads none of them.
//
// The game calls such a library only through its table of functions (SdlLibraries.h, CurlLibrary.h):
// a struct of pointers, one per function the game uses, all bound when the library is loaded, so a
// library that lacks one is refused then, naming it, instead of failing at that function's first call.
//
//   if (!engine::TryLoad<engine::CurlFunctions>(&why)) ...  // where a run can go on without it
//   engine::Curl().easy_init();                             // where it is needed
//
// A library is found by its soname, as the dynamic loader finds the libraries an executable needs
// (never relative to the working directory), and stays loaded for the rest of the process: the tables
// point into it, and SDL's and libcurl's threads may outlive whoever loaded it.

#include <optional>
#include <string>
#include <type_traits>

namespace engine {

namespace library_detail {

/// Opens `file` with every symbol bound now; nullptr with "cannot load FILE: <the loader's reason>"
/// in `error` when it cannot.
void* Open(const char* file, std::string* error);
/// The function `name` of the library `file` opened as `library`; nullptr with the reason in `error`.
void* Find(void* library, const char* file, const char* name, std::string* error);
/// Logs why a library could not be loaded (once per library: its load is tried once).
void ReportUnloadable(const std::string& error);
/// A library the game needed could not be loaded: logs `error` and ends the process.
[[noreturn]] void Missing(const std::string& error);

template <class Functions>
struct Loaded {
    std::optional<Functions> functions;
    std::string error;
};

/// The library of `Functions` loaded and its table bound, tried once per process (thread-safe).
template <class Functions>
const Loaded<Functions>& LoadOnce() {
    static const Loaded<Functions> loaded = [] {
        Loaded<Functions> result;
        if (void* library = Open(Functions::kFile, &result.error)) {
            Functions functions;
            const auto bind = [&](auto& slot, const char* name) {
                slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
                    Find(library, Functions::kFile, name, &result.error));
                return slot != nullptr;
            };
            if (functions.BindAll(bind)) result.functions = functions;
        }
        if (!result.functions) ReportUnloadable(result.error);
        return result;
    }();
    return loaded;
}

}  // namespace library_detail

/// The table of `Functions`, its library loaded on the first call; nullptr when it cannot be loaded
/// (the reason, naming the file, is logged once and put in `error`). For the places a run can go on
/// without the library: a headless screenshot, a downloaded picture, a web request, the window's start.
template <class Functions>
const Functions* TryLoad(std::string* error = nullptr) {
    const auto& loaded = library_detail::LoadOnce<Functions>();
    if (!loaded.functions && error) *error = loaded.error;
    return loaded.functions ? &*loaded.functions : nullptr;
}

/// The table of `Functions`, for code that runs only once its library is known to load (drawing in a
/// window that opened); loads it on the first call. When it cannot be loaded the process ends with the
/// reason logged.
template <class Functions>
const Functions& Need() {
    const auto& loaded = library_detail::LoadOnce<Functions>();
    if (!loaded.functions) [[unlikely]]
        library_detail::Missing(loaded.error);
    return *loaded.functions;
}

}  // namespace engine

// clang-format off
/// RR_LIBRARY(Table, Accessor, file, list) declares `struct Table`, the functions of `list` in the
/// library `file`, and `Accessor()`, its Need<Table>(). `list(X)` names each function as X(prefix, name):
/// the member `name` points to the library's `prefix##name`, typed from its header's declaration.
/// BindAll(bind) binds every member, and is false at the first one the library lacks.
#define RR_LIBRARY(Table, Accessor, file, list)                                  \
    struct Table {                                                               \
        static constexpr const char* kFile = file;                               \
        list(RR_LIBRARY_FUNCTION)                                                \
        template <class Bind>                                                    \
        bool BindAll(const Bind& bind) { return true list(RR_LIBRARY_BIND); }    \
    };                                                                           \
    inline const Table& Accessor() { return ::engine::Need<Table>(); }
#define RR_LIBRARY_FUNCTION(prefix, name) decltype(&::prefix##name) name = nullptr;
#define RR_LIBRARY_BIND(prefix, name) && bind(name, #prefix #name)
// clang-format on
