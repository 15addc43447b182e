/*
 * Resets statics and services on both sides of a test, and steps its runtime by a fixed frame
 * length.
 */
#include "support/EngineFixture.h"

#include "core/Services.h"
#include "core/Statics.h"

namespace testing_support {

void EngineFixture::SetUp() {
    engine::Statics::ResetAll();
    engine::Services::Reset();
    runtime_ = std::make_unique<engine::Runtime>();
}

void EngineFixture::TearDown() {
    // The runtime goes first, while the services and statics its destructor may use still stand.
    runtime_.reset();
    engine::Services::Reset();
    engine::Statics::ResetAll();
}

void EngineFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->Frame(frameSeconds);
}

void EngineFixture::Seconds(double seconds) {
    runtime_->RunFor(seconds, frameSeconds);
}

}  // namespace testing_support
