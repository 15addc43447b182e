/*
 * Runs a chain of callbacks: update the consent information, load a form, show it, and load again
 * once it is dismissed. The chain ends at the first error, when no form is available, or when a
 * freshly loaded form finds that consent is no longer required. Each step starts the next, so
 * nothing else has to drive it after Start.
 */
#include "ads/GDPR_Manager.h"

#include <string>
#include <utility>

#include "core/Services.h"
#include "sdk/AdNetworks.h"
#include "services/Log.h"
#include "services/Settings.h"

using engine::Log;

namespace {
engine::PrimaryAdNetwork& Network() {
    return engine::Services::Get<engine::AdNetworks>().primary();
}
}  // namespace

void GDPR_Manager::Start() {
    StartCoroutine(kUpdateConsent, UpdateConsent());
}

engine::Routine GDPR_Manager::UpdateConsent() {
    co_await engine::Wait(3.0);
    engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugGeography = engine::DebugGeography::EEA;
    const std::string testDevice =
        engine::Services::Get<engine::Settings>().GetString("ad_primary.consent_test_device");
    if (!testDevice.empty()) parameters.testDeviceHashedIds.push_back(testDevice);
    // The callback may run after this component is gone, so it holds a Ref and drops the answer
    // when get() yields null.
    engine::Ref<GDPR_Manager> self(this);
    Network().UpdateConsentInfo(parameters, [self](std::optional<engine::AdError> error) {
        if (auto* me = self.get()) me->OnConsentInfoUpdated(std::move(error));
    });
}

void GDPR_Manager::OnConsentInfoUpdated(std::optional<engine::AdError> error) {
    if (error) {
        Log::Error("Consent information update failed: {}", error->message);
        return;
    }
    if (Network().IsConsentFormAvailable()) LoadConsentForm();
}

void GDPR_Manager::LoadConsentForm() {
    engine::Ref<GDPR_Manager> self(this);
    Network().LoadConsentForm([self](std::shared_ptr<engine::PrimaryAdNetworkConsentForm> form,
                                     std::optional<engine::AdError> error) {
        if (auto* me = self.get()) me->OnLoadConsentForm(std::move(form), std::move(error));
    });
}

void GDPR_Manager::OnLoadConsentForm(std::shared_ptr<engine::PrimaryAdNetworkConsentForm> consentForm,
                                     std::optional<engine::AdError> error) {
    // A null form without an error counts as a failure too, which keeps the Show call below from
    // dereferencing it.
    if (error || !consentForm) {
        Log::Error("Consent form failed to load: {}", error ? error->message : "no form");
        return;
    }
    // The member keeps the form alive after this call returns, while it is on screen.
    _consentForm = std::move(consentForm);
    if (Network().consentStatus() != engine::ConsentStatus::Required) return;
    engine::Ref<GDPR_Manager> self(this);
    _consentForm->Show([self](std::optional<engine::AdError> dismissError) {
        if (auto* me = self.get()) me->OnShowForm(std::move(dismissError));
    });
}

void GDPR_Manager::OnShowForm(std::optional<engine::AdError> error) {
    if (error) {
        Log::Error("Consent form failed: {}", error->message);
        return;
    }
    // The status is read again once this form has loaded, so the player sees another form only
    // while consent is still required.
    LoadConsentForm();
}
