#pragma once
// Headless engine fixture: a fresh Runtime, fresh services (in-memory preferences, temporary data
// folder, seeded random source), every game static back at its start value, a fixed frame length.

#include <gtest/gtest.h>

#include <memory>

#include "core/Runtime.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Runtime& runtime() { return *runtime_; }
    /// Runs `count` frames of the fixed frame length.
    void Frames(int count);
    /// Runs frames until `seconds` of unscaled time have passed.
    void Seconds(double seconds);

    double frameSeconds = 1.0 / 60.0;

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testing_support
