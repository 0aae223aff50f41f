// takePortArgument: the keyboard options shared by the front ends.
#include "device/PortArguments.h"

#include <gtest/gtest.h>

namespace tr60 {
namespace {

struct Case {
    std::string_view word;
    std::optional<std::string_view> next;
    PortArgument result;
    std::optional<std::string> state; // expected simulatedStatePath
    std::optional<std::string> trace; // expected tracePath
};

TEST(PortArguments, EachWordIsTakenLeftToTheFrontEndOrRefused)
{
    const std::string fallback = defaultSimulatedStatePath();
    const std::string kept = "/kept.log"; // the trace path before each word
    using enum PortArgument;
    const Case cases[] = {
        {"--simulate", std::nullopt, taken, fallback, kept},
        {"--simulate", "/tmp/kb.txt", taken, fallback, kept}, // the next word is not its value
        {"--simulate=", std::nullopt, taken, fallback, kept},
        {"--simulate=/tmp/kb.txt", std::nullopt, taken, "/tmp/kb.txt", kept},
        {"--simulate=a=b", std::nullopt, taken, "a=b", kept},
        {"--trace=/tmp/t.log", "read", taken, std::nullopt, "/tmp/t.log"},
        {"--trace", "/tmp/t.log", takenWithNext, std::nullopt, "/tmp/t.log"},
        {"--trace", std::nullopt, malformed, std::nullopt, kept},
        {"--trace", "", malformed, std::nullopt, kept},
        // An option where the file belongs: the file was left out.
        {"--trace", "--simulate", malformed, std::nullopt, kept},
        {"--trace", "-h", malformed, std::nullopt, kept},
        {"--trace=", "/tmp/t.log", malformed, std::nullopt, kept},
        {"--simulated", std::nullopt, other, std::nullopt, kept},
        {"--simulate-x=1", std::nullopt, other, std::nullopt, kept},
        {"--tracefile=x", std::nullopt, other, std::nullopt, kept},
        {"-simulate", std::nullopt, other, std::nullopt, kept},
        {"--help", std::nullopt, other, std::nullopt, kept},
        {"profile.pro", std::nullopt, other, std::nullopt, kept},
        {"", std::nullopt, other, std::nullopt, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " / " + std::string(c.next.value_or("(end)")));
        PortOptions options;
        options.tracePath = kept;
        std::string reason;
        EXPECT_EQ(takePortArgument(c.word, c.next, options, reason), c.result);
        EXPECT_EQ(options.simulatedStatePath, c.state);
        EXPECT_EQ(options.tracePath, c.trace);
        EXPECT_EQ(reason.empty(), c.result != malformed) << reason;
    }
}

} // namespace
} // namespace tr60
