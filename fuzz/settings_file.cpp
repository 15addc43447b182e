// A settings file as the game reads it: any bytes through the TOML parser and the settings table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Settings::FromText(std::string_view(reinterpret_cast<const char*>(data), size), "settings.toml");
    return 0;
}
