// A configuration context whose device is the simulated keyboard, with its
// state file in a fresh temporary folder and short read time-outs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "device/ReportPort.h"
#include "model/ConfigContext.h"
#include "tests/ResultText.h"
#include "tests/TempDir.h"

namespace tr60::testing {

// The reads a read job makes, taken over at once (the program takes them
// over on its own thread, model/DeviceJobs.h).
inline ModelResult readKeys(ConfigContext& context, WindowHandle window)
{
    std::vector<ReadKeyCell> cells;
    ModelResult fetched = context.fetchKeys(window, cells);
    if (fetched)
        context.takeKeys(std::move(cells));
    return fetched;
}

inline ModelResult readColours(ConfigContext& context)
{
    std::array<int, kLightReadBufferSize> image{};
    ModelResult fetched = context.fetchColours(image);
    if (fetched)
        context.colours.fromDeviceArray(image.data());
    return fetched;
}

class SimulatedKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.path().empty());
        options_.simulatedStatePath = statePath();
        options_.readTimeout = std::chrono::milliseconds(50);
    }

    std::string statePath() const { return folder_.file("keyboard.txt"); }

    // A context after set-up and "Clear", its device opened.
    std::unique_ptr<ConfigContext> openContext()
    {
        auto context = std::make_unique<ConfigContext>();
        context->device.setPortOptions(options_);
        context->setUpCatalogues();
        context->reset();
        EXPECT_TRUE(context->device.__createDev()) << context->device.lastError();
        return context;
    }

    // Replaces the keyboard's state file (for faults such as "mute").
    void writeState(const std::string& text) { writeText(statePath(), text); }
    std::string readState() const { return readText(statePath()); }

    TempDir folder_;
    PortOptions options_; // the simulated keyboard on statePath()
};

} // namespace tr60::testing
