#pragma once
// The menu and interface sound player: lives for the whole run (its object survives scene loads) and
// plays button clicks, pop-up sounds, reward jingles and the menu "Theme" by name. A copy brought by a
// later scene destroys itself. Also home of the game-wide sound switches.

#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Statics.h"
#include "state/Sound.h"

class AudioManager final : public engine::Behaviour {
public:
    /// `table` is the authored sound table (a scene builder passes SoundTables::Load(...)).
    explicit AudioManager(std::vector<::Sound> table = {});

    /// Starts the named sound from its beginning; a name not in the table does nothing.
    void Play(std::string_view name);
    /// Pauses the named sound (a later Play starts it over); a name not in the table does nothing.
    void Stop(std::string_view name);
    /// The same on the run's player; nothing before one exists (a bare test scene, a tool).
    static void PlayIfPresent(std::string_view name);
    /// Stop on the run's player; nothing before one exists.
    static void StopIfPresent(std::string_view name);

    void Awake() override;

    std::vector<::Sound> sounds;

    static inline engine::Static<engine::Ref<AudioManager>> instance;
    /// Master sound switch: the listener volume and several button sounds follow it. Set at creation
    /// from the preference "MainSound" (0 or absent: on).
    static inline engine::Static<bool> Music{true};
    /// Music switch: whether "Theme" plays. Set at creation from the preference "Sound" (0 or absent: on).
    static inline engine::Static<bool> Sound{true};

private:
    /// The source of the first record named `name`; nullptr (logged) when there is none.
    engine::AudioSource* SourceOf(std::string_view name);
};
