#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/ContextField.h"
#include "engine/Geometry.h"

namespace vp {

// Corrections for tall screens (2:1 and longer), each applied once when its element is
// created. Their numbers are set per element in the screen files.
class IPhoneXResize : public Component {
    static bool& SimulateSlot();

  public:
    // Developer switch: treat every screen as tall.
    static inline ContextField<&IPhoneXResize::SimulateSlot> simulateIPhoneX;
    // Whether the longer side divided by the shorter one, in whole numbers, is at least 2.
    static bool IsLargeScreen();
    static bool IsLargeScreen(int widthPixels, int heightPixels);

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;

    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// The canvas scaling of a tall screen, on the screen's canvas element (the one that spans the
// screen). The layouts are made for 720 x 1280; a screen of another shape is matched by its
// width (0), its height (1) or a mix between them on a logarithmic scale, as canvas scalers
// do: the canvas's units are screen pixels / factor, factor = (w / 720)^(1 - m) (h / 1280)^m,
// so the canvas measures (w, h) / factor of them. Matching the height on a screen taller than
// 9:16 keeps 1280 units from bottom to top and leaves fewer than 720 across; matching the
// width keeps the 720 and gains height. The canvas still covers the screen: what is anchored
// to its edges moves with them. On other screens the canvas is left as the layout has it.
class IPhoneXCanvas : public Component {
  public:
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    // The factor in use (0 when nothing was applied).
    float AppliedMatch() const { return applied_; }
    // The canvas size, in its own units, of a screen of w x h pixels matched by m.
    static Vec2 CanvasSize(int widthPixels, int heightPixels, float match);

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
