// The fixture of the exchange tests: an open CTR51HWI over a scripted
// keyboard, and a recorder for its progress posts.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/device/FakePorts.h"

namespace tr60::test {

class ScriptedDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        script = std::make_shared<Script>();
        port = std::make_unique<ScriptedPort>(script);
        device = openOver(*port);
        ASSERT_TRUE(device->isOpen());
    }

    std::shared_ptr<Script> script;
    std::unique_ptr<ScriptedPort> port;
    std::unique_ptr<CTR51HWI> device;
    ProgressRecorder progress;
};

} // namespace tr60::test
