// Runs tr60ctl command lines in-process, without the process's TR60_*
// variables, against files in a fresh folder; the program-wide port options
// are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/ProfileCommands.h"
#include "tests/sim/TempDir.h"

namespace tr60::cli {

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

class Tr60ctlFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = portOptions();
        ::unsetenv("TR60_SIMULATE");
        ::unsetenv("TR60_TRACE");
        // What a command keeps for the user (the firmware command's
        // backups) goes to the test's folder, never to the real home.
        if (const char* state = std::getenv("XDG_STATE_HOME"))
            savedStateHome_ = state;
        ::setenv("XDG_STATE_HOME", stateHome().c_str(), 1);
        // The jobs' waits for the keyboard to store what it got: not here.
        JobTiming timing;
        timing.sleep = [](std::chrono::milliseconds) {};
        setTransferTiming(timing);
    }
    void TearDown() override
    {
        setPortOptions(saved_);
        setTransferTiming(JobTiming{});
        if (savedStateHome_)
            ::setenv("XDG_STATE_HOME", savedStateHome_->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }

    std::string stateHome() const { return file("xdg-state"); }

    // `terminal`: whether the output counts as a terminal (progress bars).
    Outcome run(std::vector<std::string> args, bool terminal = false)
    {
        std::ostringstream out;
        std::ostringstream err;
        CommandIo io{out, err, terminal};
        PortOptions base;
        base.readTimeout = std::chrono::milliseconds(50);
        Outcome outcome;
        outcome.code = runTr60ctl(args, io, base);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    std::string file(const std::string& name) const { return dir_.file(name); }
    // The simulated keyboard's state file, and the option that selects it.
    std::string state() const { return file("keyboard.txt"); }
    std::string simulate() const { return "--simulate=" + state(); }

    testing::TempDir dir_;

private:
    PortOptions saved_;
    std::optional<std::string> savedStateHome_;
};

} // namespace tr60::cli
