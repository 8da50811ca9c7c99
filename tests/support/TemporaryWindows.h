// A test on a fresh temporary machine, with its Windows folder at hand.
#pragma once

#include "tests/platform/rtl/FileBytes.h"
#include "tests/support/TemporaryMachine.h"

#include <memory>

#include <gtest/gtest.h>

class TemporaryWindows : public ::testing::Test {
protected:
    void SetUp() override { machine_ = std::make_unique<TTemporaryMachine>(); }
    void TearDown() override { machine_.reset(); }

    std::filesystem::path DriveC() const { return machine_->DriveC(); }
    std::filesystem::path Windows() const { return machine_->DriveC() / "WINDOWS"; }

private:
    std::unique_ptr<TTemporaryMachine> machine_;
};
