/*
 * Loads a JSON sound table into playable Sound records, building each clip from its recipe through
 * a process-wide cache. Load confines a relative path to the assets folder and passes it to
 * LoadFile, which takes any path. A file that cannot be read or has no "sounds" array gives an
 * empty table, while faults inside a record are logged and cost at most that record.
 */
#include "content/SoundTables.h"

#include <cstddef>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "audio/AudioBackend.h"
#include "audio/AudioSynth.h"
#include "services/Log.h"
#include "storage/BoundedFile.h"
#include "storage/Json.h"
#include "storage/JsonReader.h"

namespace {

constexpr float kSilentSeconds = 0.1f;  // stands in for a sound whose recipe is broken

// Gives a real clip of zero samples, a tenth of a second long, so a broken sound still has a
// non-null clip.
std::shared_ptr<const engine::AudioClip> SilentClip(const std::string& name) {
    const auto samples = static_cast<size_t>(kSilentSeconds * engine::AudioClip::kSampleRate);
    return std::make_shared<const engine::AudioClip>(name, std::vector<float>(samples, 0.0f));
}

/// The clip for `recipe`, made once per process per (name, recipe, output): synthesised when the sound
/// backend plays samples, else only measured.
std::shared_ptr<const engine::AudioClip> ClipFor(const std::string& name, const engine::Json& recipe,
                                                 const std::string& where) {
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> cache;
    const auto output = engine::AudioSynth::OutputForCurrentBackend();
    // The suffix keeps measured clips apart from sampled ones; without it, a clip made while the
    // backend played no samples could be returned once it does.
    std::string key =
        name + '\n' + recipe.dump() + (output == engine::AudioSynth::Output::Samples ? "" : "\nlength");
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    try {
        auto clip = engine::AudioSynth::Build(name, recipe, output);
        cache.emplace(std::move(key), clip);
        return clip;
    } catch (const std::exception& e) {  // a bad recipe, or a clip too big to make
        // The silent clip is not cached, so a bad recipe is tried and logged again at the next
        // load.
        engine::Log::Error("{}: sound '{}' has a bad recipe ({}); it stays silent", where, name, e.what());
        return SilentClip(name);
    }
}

}  // namespace

std::vector<Sound> SoundTables::Load(std::string_view relativePath) {
    const std::filesystem::path relative(relativePath);
    bool climbs = false;
    // Compares whole path components: "a..b.json" passes, while "sub/../x.json" is refused even
    // though it would end up inside the folder.
    for (const auto& part : relative) climbs = climbs || part == "..";
    if (relative.empty() || relative.is_absolute() || climbs) {
        engine::Log::Error("sound table path '{}' must stay inside the assets folder", relativePath);
        return {};
    }
    // The absolute-path check must come first, because joining an absolute path with `/` discards
    // the assets folder.
    return LoadFile(std::filesystem::path(RIDGERIDER_ASSETS_DIR) / relative);
}

std::vector<Sound> SoundTables::LoadFile(const std::filesystem::path& file) {
    const std::string label = file.filename().string();
    const engine::FileReadResult read = engine::ReadBoundedFile(file, engine::kMaxJsonFileBytes);
    if (!read.ok()) {
        engine::Log::Error("sound table {} cannot be read: {}", file.string(), read.error);
        return {};
    }
    std::string error;
    const auto json = engine::ParseJson(read.text, &error);
    if (!json) {
        engine::Log::Error("sound table {} is not a {{\"sounds\": [...]}} document: {}", label, error);
        return {};
    }
    engine::JsonReader reader(*json);
    const engine::JsonNode root = reader.Root();
    const auto records = root.IsObject() ? root.Member("sounds", engine::JsonNeed::Required) : std::nullopt;
    if (!records || !records->IsArray()) {
        // front() needs at least one message, so this relies on the reader recording a fault
        // whenever one of the checks above fails.
        engine::Log::Error("sound table {} is not a {{\"sounds\": [...]}} document: {}", label,
                           reader.Messages().front());
        return {};
    }

    std::vector<Sound> table;
    // Returning from the lambda skips one record and the walk goes on, so a sound's position in
    // the table can be lower than its JSON index.
    records->Items([&](std::size_t, const engine::JsonNode& record) {
        Sound sound;
        // Names are quoted as excerpts, so any length will do; a nameless sound cannot be played.
        if (!record.IsObject() ||
            !record.Read("name", engine::JsonNeed::Required, sound.name, engine::kMaxJsonFileBytes, 1))
            return;
        record.Read("loop", engine::JsonNeed::Optional, sound.loop);
        record.Read("volume", engine::JsonNeed::Optional, sound.volume, 0.0f, 1.0f);
        record.Read("pitch", engine::JsonNeed::Optional, sound.pitch, 0.0f, engine::kMaxPitch);
        record.Read("priority", engine::JsonNeed::Optional, sound.priority, 0, 256);
        const std::string at = label + " " + record.path() + " '" + engine::Excerpt(sound.name) + "'";
        const auto recipe = record.Member("recipe", engine::JsonNeed::Optional);
        sound.clip = recipe ? ClipFor(sound.name, recipe->json(), at) : nullptr;
        // Reached with a null clip when the recipe is absent; a broken recipe was already logged
        // and replaced inside ClipFor, so it is not reported twice.
        if (!sound.clip) {
            engine::Log::Error("{}: no \"recipe\"; it stays silent", at);
            sound.clip = SilentClip(sound.name);
        }
        table.push_back(std::move(sound));
    });
    // A sound with a bad name is left out; a bad setting keeps its default.
    for (const std::string& fault : reader.Messages()) engine::Log::Error("sound table {}: {}", label, fault);
    return table;
}
