#pragma once
// Hides its object `timer` seconds (scaled) after each activation: a shown effect, such as a pooled
// blast, goes back to its pool by itself. Deactivated early, the pending hide is dropped, so a copy
// shown again gets its full time.

#include <string_view>

#include "core/Component.h"

class Destroy final : public engine::Behaviour {
public:
    static constexpr std::string_view kDisable = "Disable";

    /// Deactivates the object.
    void Disable();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Scaled seconds since the object was last activated (how far a shown effect has played).
    float ShownFor() const;

    /// Seconds from activation to the hide.
    float timer = 1.0f;

private:
    float shownAt_ = 0.0f;
};
