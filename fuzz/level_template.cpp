// A level template as the catalogue loads it: any bytes through the parser and the validator; a
// template that passes is written back out as the level tools do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/LevelTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const content::LevelResult result = content::ParseLevelTemplate(text, "fuzz.json");
    // Exactly one of the two: a template, or the reasons there is none.
    if (static_cast<bool>(result) == !result.errors.empty()) std::abort();
    if (result) content::WriteLevelTemplate(*result.level);
    return 0;
}
