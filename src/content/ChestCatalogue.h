#pragma once
// The six chest kinds, read from assets/chests/chests.json (format in assets/chests/README.md).
// Chest kind N is entry N. The cheapest kind (0) has tier 1 and every other kind another tier: the
// chest screen counts one currency card for tier 1 and two otherwise, and the gem card is skipped
// only for kind 0, so a file that breaks the rule would end a sequence a card early or late.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "state/SeralizedChest.h"

namespace content {

struct ChestCatalogue {
    static constexpr std::size_t kCount = 6;
    static constexpr int kMaxLevel = 10;
    static constexpr int kMaxTier = 10;
    static constexpr std::size_t kMaxNameBytes = 24;
    static constexpr std::size_t kMaxSpriteBytes = 40;

    using Chests = std::array<SeralizedChest, kCount>;

    static std::filesystem::path File();
    /// The chests of `file`, none waiting; or the fallback with every fault ("$.chests[3].teir: …")
    /// in `*faults`.
    static Chests Read(const std::filesystem::path& file, std::vector<std::string>* faults);
    /// The chests of `file`; a file that cannot be used is logged and replaced by Fallback().
    static Chests Load(const std::filesystem::path& file = File());
    /// Kind 0 of tier 1, the rest of tier 2, at levels 1, 2, 2, 3, 1 and 3 in the built-in look.
    static Chests Fallback();
    /// The sprite names of kind `index`'s look ("chest_base_2", "chest_lid_closed_2", …).
    static std::string BaseSprite(std::size_t index);
    static std::string ClosedLidSprite(std::size_t index);
    static std::string OpenLidSprite(std::size_t index);
};

}  // namespace content
