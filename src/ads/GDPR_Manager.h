#pragma once
// The consent flow of the primary ad network: three seconds after start it refreshes the consent
// information and, where a form is required, loads and shows it until the player has answered.
// Ad requests do not wait for it.

#include <memory>
#include <optional>
#include <string_view>

#include "core/Component.h"
#include "sdk/AdNetworkTypes.h"
#include "sdk/PrimaryAdNetworkConsentForm.h"

class GDPR_Manager final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kUpdateConsent = "UpdateConsent";

    void Start() override;

    /// Result of the consent information update: an error is logged and ends the flow.
    void OnConsentInfoUpdated(std::optional<engine::AdError> error);
    void LoadConsentForm();
    /// Keeps the form and shows it when consent is required.
    void OnLoadConsentForm(std::shared_ptr<engine::PrimaryAdNetworkConsentForm> consentForm,
                           std::optional<engine::AdError> error);
    /// The form was dismissed: an error is logged, otherwise the next form is loaded.
    void OnShowForm(std::optional<engine::AdError> error);

    std::shared_ptr<engine::PrimaryAdNetworkConsentForm> _consentForm;

private:
    engine::Routine UpdateConsent();
};
