// A configuration context whose device is the simulated keyboard, with its
// state file in a fresh temporary folder and short read time-outs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "device/ReportPort.h"
#include "model/ConfigContext.h"

namespace tr60::testing {

class SimulatedKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tr60-model-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        statePath_ = (folder_ / "keyboard.txt").string();
        PortOptions options;
        options.simulatedStatePath = statePath_;
        options.readTimeout = std::chrono::milliseconds(50);
        setPortOptions(options);
    }

    void TearDown() override
    {
        setPortOptions(PortOptions{});
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // A context after set-up and "Clear", its device opened.
    std::unique_ptr<ConfigContext> openContext()
    {
        auto context = std::make_unique<ConfigContext>();
        context->setUpCatalogues();
        context->reset();
        EXPECT_TRUE(context->device.__createDev()) << context->device.lastError();
        return context;
    }

    // Replaces the keyboard's state file (for faults such as "mute").
    void writeState(const std::string& text)
    {
        std::ofstream out(statePath_, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::string readState() const
    {
        std::ifstream in(statePath_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder_;
    std::string statePath_;
};

}  // namespace tr60::testing
