#pragma once
// The authored sound tables of the two sound players: JSON files under the assets folder listing each
// sound's name, loop flag, volume, pitch, priority and synth recipe (format in platform/AudioSynth.h):
//
//   {"sounds": [{"name": "Ding", "loop": false, "volume": 0.8, "pitch": 1, "priority": 128,
//                "recipe": {"type": "tone", "frequency": 1760, "duration": 0.6}}, ...]}
//
// Levels leave the mix headroom: a clip's peak times its volume stays near 0.3 for the loops (engine,
// boost), 0.1 for the race music at the volume the race gives it, and 0.3-0.4 for one-shots, so the
// engine, the music and a couple of effects at once stay under full scale, where the mixer clips.
//
// Clips are synthesised on first use and cached for the process, so every race scene that loads the
// race table reuses the same clips. Under a sound backend that only keeps time (the silent one of
// headless runs) they are measured instead: the same lengths, no samples.

#include <filesystem>
#include <string_view>
#include <vector>

#include "state/Sound.h"

class SoundTables final {
public:
    /// The menu player's table (AudioManager).
    static constexpr std::string_view kMenu = "sounds/menu.json";
    /// The race player's table (GamePlayAudioManager).
    static constexpr std::string_view kRace = "sounds/race.json";

    /// The table at `relativePath` under the assets folder (RIDGERIDER_ASSETS_DIR). A path that is
    /// absolute or climbs out with ".." is refused (logged; empty table).
    static std::vector<Sound> Load(std::string_view relativePath);
    /// The table in `file`. Never throws: an unreadable or malformed file gives an empty table, a record
    /// without a name is skipped, a bad field keeps its default and a bad recipe gives a short silent
    /// clip, each with a logged error naming the file and the record.
    static std::vector<Sound> LoadFile(const std::filesystem::path& file);
};
