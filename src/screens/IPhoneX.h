#pragma once

#include <nlohmann/json.hpp>

#include "engine/Component.h"

namespace vp {

// Corrections for tall screens (2:1 and longer), each applied once when its element is
// created. Their numbers are set per element in the screen files.
class IPhoneXResize : public Component {
  public:
    // Developer switch: treat every screen as tall.
    static inline bool simulateIPhoneX = false;
    // Whether the longer side divided by the shorter one, in whole numbers, is at least 2.
    static bool IsLargeScreen();
    static bool IsLargeScreen(int widthPixels, int heightPixels);

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// The canvas scaler's width-or-height match factor on a tall screen (0 = width, 1 = height).
class IPhoneXCanvas : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    // The factor in use; the drawing backend reads it.
    float AppliedMatch() const { return applied_; }

    float matchWidthOrHeight = 0.0f;

  private:
    float applied_ = 0.0f;
};

// Moves the element on a tall screen: to (posX, posY), or by it when translate is on.
class IPhoneXPosition : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    float posX = 0.0f;
    float posY = 0.0f;
    bool translate = false;
};

// Resizes the element on a tall screen; nothing when stretched.
class IPhoneXRectSize : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    float sizeX = 0.0f;
    float sizeY = 0.0f;
    bool translate = false;
    bool stretched = false;
};

// A marker the layouts carry; it does nothing.
class UIComponentScaler : public Component {};

}  // namespace vp
