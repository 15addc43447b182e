#include "content/SoundTables.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string>

#include "audio/AudioBackend.h"
#include "audio/AudioSynth.h"
#include "services/Log.h"
#include "storage/BoundedFile.h"
#include "storage/Json.h"

namespace {

constexpr float kSilentSeconds = 0.1f;  // stands in for a sound whose recipe is broken

std::shared_ptr<const engine::AudioClip> SilentClip(const std::string& name) {
    const auto samples = static_cast<size_t>(kSilentSeconds * engine::AudioClip::kSampleRate);
    return std::make_shared<const engine::AudioClip>(name, std::vector<float>(samples, 0.0f));
}

/// The clip for `recipe`, synthesised once per process per (name, recipe).
std::shared_ptr<const engine::AudioClip> ClipFor(const std::string& name, const engine::Json& recipe,
                                                 const std::string& where) {
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> cache;
    std::string key = name + '\n' + recipe.dump();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    try {
        auto clip = engine::AudioSynth::Build(name, recipe);
        cache.emplace(std::move(key), clip);
        return clip;
    } catch (const std::exception& e) {  // a bad recipe, or a clip too big to make
        engine::Log::Error("{}: sound '{}' has a bad recipe ({}); it stays silent", where, name, e.what());
        return SilentClip(name);
    }
}

/// `record[key]` when it is of the kind `valid` accepts; else `fallback`, logging a present but bad value.
template <class T, class Valid>
T Field(const engine::Json& record, const char* key, T fallback, Valid valid, const std::string& where) {
    auto it = record.find(key);
    if (it == record.end()) return fallback;
    if (valid(*it)) return it->template get<T>();
    engine::Log::Error("{}: '{}' = {} is not valid; using {}", where, key, engine::Excerpt(it->dump()),
                       fallback);
    return fallback;
}

}  // namespace

std::vector<Sound> SoundTables::Load(std::string_view relativePath) {
    const std::filesystem::path relative(relativePath);
    bool climbs = false;
    for (const auto& part : relative) climbs = climbs || part == "..";
    if (relative.empty() || relative.is_absolute() || climbs) {
        engine::Log::Error("sound table path '{}' must stay inside the assets folder", relativePath);
        return {};
    }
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
    if (!json || !json->is_object() || !json->contains("sounds") || !(*json)["sounds"].is_array()) {
        engine::Log::Error("sound table {} is not a {{\"sounds\": [...]}} document{}{}", label,
                           error.empty() ? "" : ": ", error);
        return {};
    }

    std::vector<Sound> table;
    const engine::Json& records = (*json)["sounds"];
    for (size_t i = 0; i < records.size(); ++i) {
        const engine::Json& record = records[i];
        const std::string where = label + " sounds[" + std::to_string(i) + "]";
        if (!record.is_object() || !record.contains("name") || !record["name"].is_string() ||
            record["name"].get<std::string>().empty()) {
            engine::Log::Error("{}: a sound needs a non-empty \"name\"; skipped", where);
            continue;
        }
        Sound sound;
        sound.name = record["name"].get<std::string>();
        const std::string at = where + " '" + engine::Excerpt(sound.name) + "'";
        auto number = [](double lo, double hi) {
            return [lo, hi](const engine::Json& v) {
                return v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi;
            };
        };
        sound.loop = Field(
            record, "loop", false, [](const engine::Json& v) { return v.is_boolean(); }, at);
        sound.volume = Field(record, "volume", 1.0f, number(0.0, 1.0), at);
        sound.pitch = Field(record, "pitch", 1.0f, number(0.0, engine::kMaxPitch), at);
        sound.priority = Field(
            record, "priority", 128,
            [](const engine::Json& v) {
                // Read wide: a huge number must not wrap into the range.
                return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 256;
            },
            at);
        auto recipe = record.find("recipe");
        sound.clip = recipe != record.end() ? ClipFor(sound.name, *recipe, at) : nullptr;
        if (!sound.clip) {
            engine::Log::Error("{}: no \"recipe\"; it stays silent", at);
            sound.clip = SilentClip(sound.name);
        }
        table.push_back(std::move(sound));
    }
    return table;
}
