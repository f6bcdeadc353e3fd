#include "base/AsciiCase.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(AsciiCase, LowersAsciiLettersOnlyAndKeepsOtherBytes) {
    EXPECT_EQ(Lower("HTTPS"), "https");
    EXPECT_EQ(Lower("Video Poker 9/6"), "video poker 9/6");
    // UTF-8 letters and bytes past ASCII are not letters here.
    EXPECT_EQ(Lower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");
    EXPECT_EQ(Lower(std::string_view("A\0B", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace vp
