#pragma once
// The primary network's consent form (the privacy-choices dialog), loaded after the consent
// information says one is available.

#include <functional>
#include <optional>

#include "sdk/AdNetworkTypes.h"

namespace engine {

class PrimaryAdNetworkConsentForm {
public:
    virtual ~PrimaryAdNetworkConsentForm() = default;

    /// Shows the form; `onDismissed` runs when the player closes it (nullopt) or it cannot be
    /// shown (the error).
    virtual void Show(std::function<void(std::optional<AdError>)> onDismissed) = 0;
};

}  // namespace engine
