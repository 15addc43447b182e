#pragma once
// The ear of the game, read like the common engines' AudioListener statics: a master volume and a
// master pause over every source. They take effect at once and survive a backend switch (see
// AudioSystem, which also holds the sound while the application is paused).

namespace engine {

class AudioListener final {
public:
    /// Master volume 0-1, multiplied into every source's volume.
    static float volume();
    /// Clamps to 0-1 (NaN reads as 0).
    static void SetVolume(float volume);
    /// Master pause as the game set it: while true no source sounds or advances. Sources keep their own
    /// state, so `AudioSource::isPlaying()` stays true for the sources that were playing.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
