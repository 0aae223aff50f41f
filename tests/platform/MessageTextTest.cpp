#include "platform/MessageText.h"

#include <gtest/gtest.h>

namespace tr60 {
namespace {

TEST(MessageText, ControlBytesAreEscapedAndTheRestStays)
{
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain", "state.txt", "state.txt"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"line break and tab", "a\nb\tc\r", "a\\x0ab\\x09c\\x0d"},
        {"escape sequence", "\x1b[2J", "\\x1b[2J"},
        {"DEL", "x\x7f", "x\\x7f"},
        {"UTF-8 stays", "\xe9\x94\xae\xe7\x9b\x98", "\xe9\x94\xae\xe7\x9b\x98"},
        {"8-bit controls in UTF-8",
         "\xc2\x9b"
         "2J\xc2\x80\xc2\x9f",
         "\\u009b2J\\u0080\\u009f"},
        {"Latin-1 letters stay", "\xc2\xa0\xc3\xa9\xc2", "\xc2\xa0\xc3\xa9\xc2"},
        {"backslash stays", "a\\b", "a\\b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapedForMessage(c.text), c.escaped);
        EXPECT_EQ(escapedForMessage(escapedForMessage(c.text)), c.escaped)
            << "escaping twice changes nothing";
    }
}

} // namespace
} // namespace tr60
