// Runs tr60ctl command lines in-process, without the process's TR60_*
// variables, against files in a fresh folder.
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
#include "tests/TempDir.h"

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
        transferTiming_ = timing;
    }
    void TearDown() override
    {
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
        io.ports.readTimeout = std::chrono::milliseconds(50);
        io.transferTiming = transferTiming_;
        Outcome outcome;
        outcome.code = runTr60ctl(args, io);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    std::string file(const std::string& name) const { return dir_.file(name); }
    // The simulated keyboard's state file, and the option that selects it.
    std::string state() const { return file("keyboard.txt"); }
    std::string simulate() const { return "--simulate=" + state(); }

    testing::TempDir dir_;
    // The transfer commands' waits, handed to every command.
    JobTiming transferTiming_;

private:
    std::optional<std::string> savedStateHome_;
};

} // namespace tr60::cli
