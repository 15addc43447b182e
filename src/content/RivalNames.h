#pragma once
// The riders the line-up screen draws, read from assets/opponents/rivals.json (format in
// assets/opponents/README.md): 37 names; name N flies flag sprite "flag_N".

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct RivalNames {
    static constexpr std::size_t kCount = 37;
    /// Longest name the screen's name boxes fit at body size.
    static constexpr std::size_t kMaxNameBytes = 12;

    static std::filesystem::path File();
    /// The names of `file`, or none with every fault ("$.names[3]: …") in `*faults`.
    static std::vector<std::string> Read(const std::filesystem::path& file, std::vector<std::string>* faults);
    /// The names of `file`; a file that cannot be used is logged and replaced by Fallback().
    static std::vector<std::string> Load(const std::filesystem::path& file = File());
    /// "RIDER 1" … "RIDER 37".
    static std::vector<std::string> Fallback();
    /// The flag sprite of name `index`.
    static std::string FlagSprite(std::size_t index);
};

}  // namespace content
