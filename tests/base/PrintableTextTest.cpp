#include "base/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace vp {
namespace {

TEST(PrintableText, ShowsWhatATerminalWouldActOnEscapedAndTheRestAsItIs) {
    const struct {
        std::string in;
        std::string shown;
    } cases[] = {
        {"JACKS OR BETTER", "JACKS OR BETTER"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[2J\x7f" + std::string(1, '\0'), "\\x1b[2J\\x7f\\x00"},
        {"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1"},
        {"\xc2\x9b"
         "31m",
         "\\u009b31m"},  // a C1 control: CSI on some terminals
        {"abc\xe2\x80\xae"
         "fed",
         "abc\\u202efed"},                    // the text after it would read backwards
        {"\xff\xc0\x80", "\\xff\\xc0\\x80"},  // not UTF-8, and an overlong form
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"end \xe2\x82", "end \\xe2\\x82"},   // cut off inside a character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintableText(c.in), c.shown) << c.shown;
        EXPECT_EQ(EscapedText(c.in), c.shown) << c.shown;
    }
}

TEST(PrintableText, LongTextIsCutAtACharacterWithItsSize) {
    EXPECT_EQ(PrintableText(std::string(300, 'a'), 10), "aaaaaaaaaa... (300 bytes)");
    // Neither a character nor an escape is split.
    EXPECT_EQ(PrintableText("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 7),
              "\xe2\x82\xac\xe2\x82\xac... (9 bytes)");
    EXPECT_EQ(PrintableText("\n\n\n", 5), "\\n\\n... (3 bytes)");
    EXPECT_EQ(PrintableText("12345", 5), "12345");
    const std::string megabyte(1 << 20, '\n');
    EXPECT_LT(PrintableText(megabyte).size(), 160u);
    EXPECT_EQ(EscapedText(megabyte).size(), 2u << 20);
}

}  // namespace
}  // namespace vp
