// List keys, the wheel and typed text: what came in since the last frame is read in exactly one
// frame, and typed text is capped.

#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"

namespace vp {
namespace {

TEST(InputKeys, WhatCameBetweenFramesIsReadInOneFrameOnly) {
    Input::NavKeyPressed(NavKey::Down);
    Input::NavKeyPressed(NavKey::Down);
    Input::Wheel(1.5f);
    Input::Wheel(-0.5f);
    Input::TextTyped("ja");
    Input::TextTyped("cks");
    EXPECT_EQ(Input::GetNavKeyDown(NavKey::Down), 0) << "not before the frame begins";
    Input::BeginFrame();
    EXPECT_EQ(Input::GetNavKeyDown(NavKey::Down), 2);
    EXPECT_EQ(Input::GetNavKeyDown(NavKey::Up), 0);
    EXPECT_FLOAT_EQ(Input::WheelDelta(), 1.0f);
    EXPECT_EQ(Input::TypedText(), "jacks");
    EXPECT_EQ(Input::GetNavKeyDown(NavKey::Count), 0);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetNavKeyDown(NavKey::Down), 0);
    EXPECT_FLOAT_EQ(Input::WheelDelta(), 0.0f);
    EXPECT_EQ(Input::TypedText(), "");

    // A paste of a whole file is no name: a frame takes 256 bytes of it.
    Input::TextTyped(std::string(100000, 'x'));
    Input::BeginFrame();
    EXPECT_EQ(Input::TypedText().size(), 256u);
}

}  // namespace
}  // namespace vp
