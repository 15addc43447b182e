/*
 * Passes each typed preference through to PlayerPrefs under its key, with `absent` as the fallback
 * on reads; the constants themselves hold no stored value.
 */
#include "state/PrefKeys.h"

#include "core/Saturating.h"
#include "storage/PlayerPrefs.h"

using engine::PlayerPrefs;

int IntPref::Get() const {
    return PlayerPrefs::GetInt(key, absent);
}
int IntPref::Get(int readerDefault) const {
    return PlayerPrefs::GetInt(key, readerDefault);
}
void IntPref::Set(int value) const {
    PlayerPrefs::SetInt(key, value);
}
// Starts from `absent` when nothing is stored: with absent 0, a first Add(5) stores 5.
void IntPref::Add(int amount) const {
    Set(engine::SaturatingAdd(Get(), amount));
}
bool IntPref::Exists() const {
    return PlayerPrefs::HasKey(key);
}

std::string StringPref::Get() const {
    return PlayerPrefs::GetString(key, absent);
}
void StringPref::Set(std::string_view value) const {
    PlayerPrefs::SetString(key, value);
}
bool StringPref::Exists() const {
    return PlayerPrefs::HasKey(key);
}
