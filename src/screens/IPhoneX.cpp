/*
 * Adjusts single elements and the whole canvas when the display is tall. Each correction reads its
 * numbers in Configure and, in Awake, asks IPhoneXResize::IsLargeScreen whether to apply them; on
 * other displays it leaves the element alone.
 */
#include "screens/IPhoneX.h"

#include <algorithm>
#include <cmath>

#include "engine/Display.h"
#include "engine/Element.h"
#include "engine/EngineContext.h"
#include "engine/FieldReaders.h"

namespace vp {

namespace {
// Kept in the engine context rather than in a global, so the switch belongs to the current context
// and starts off.
struct SimulateTallScreen {
    bool value = false;
};
}  // namespace

bool& IPhoneXResize::SimulateSlot() {
    return EngineContext::Current().Get<SimulateTallScreen>().value;
}

VP_REGISTER_COMPONENT(IPhoneXResize);
VP_REGISTER_COMPONENT(IPhoneXCanvas);
VP_REGISTER_COMPONENT(IPhoneXPosition);
VP_REGISTER_COMPONENT(IPhoneXRectSize);
VP_REGISTER_COMPONENT(UIComponentScaler);

bool IPhoneXResize::IsLargeScreen() {
    if (simulateIPhoneX) return true;
    return IsLargeScreen(Display::PixelWidth(), Display::PixelHeight());
}

bool IPhoneXResize::IsLargeScreen(int widthPixels, int heightPixels) {
    const int longer = std::max(widthPixels, heightPixels);
    const int shorter = std::min(widthPixels, heightPixels);
    if (shorter <= 0) return false;
    // Integer division drops the fraction: 2436 x 1125 gives 2 and is tall, 1999 x 1000 gives 1
    // and is not. Taking the longer side first makes the orientation irrelevant.
    return longer / shorter >= 2;
}

void IPhoneXResize::Configure(const nlohmann::json& fields) {
    scaleX = ReadFloat(fields, "scaleX", scaleX);
    scaleY = ReadFloat(fields, "scaleY", scaleY);
}

void IPhoneXResize::Awake() {
    if (!IsLargeScreen()) return;
    element().rect.scale = {scaleX, scaleY};
}

void IPhoneXCanvas::Configure(const nlohmann::json& fields) {
    matchWidthOrHeight = ReadFloat(fields, "matchWidthOrHeight", matchWidthOrHeight);
}

Vec2 IPhoneXCanvas::CanvasSize(int widthPixels, int heightPixels, float match) {
    const float w = static_cast<float>(widthPixels), h = static_cast<float>(heightPixels);
    // The logarithms below need positive sizes.
    if (w <= 0 || h <= 0) return {kLayoutWidth, kLayoutHeight};
    const float m = std::clamp(match, 0.0f, 1.0f);
    // For 1125 x 2436 pixels, match 0 gives a factor of 1.5625 and a canvas of 720 x 1559; match 1
    // gives a factor of about 1.903 and a canvas of about 591 x 1280.
    const float factor =
        std::exp2((1.0f - m) * std::log2(w / kLayoutWidth) + m * std::log2(h / kLayoutHeight));
    return {w / factor, h / factor};
}

void IPhoneXCanvas::Awake() {
    if (!IPhoneXResize::IsLargeScreen()) return;
    applied_ = matchWidthOrHeight;
    // The canvas spans its parent (the screen), measuring the matched size in its own units.
    Element& canvas = element();
    const Vec2 screen =
        canvas.Parent() != nullptr ? canvas.Parent()->Size() : Vec2{kLayoutWidth, kLayoutHeight};
    const Vec2 size = CanvasSize(Display::PixelWidth(), Display::PixelHeight(), applied_);
    RectGeometry& rect = canvas.rect;
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {0.0f, 0.0f};
    // With the anchors at the parent's corners, sizeDelta is the difference from the parent's
    // size, and the scale stretches the result back over the parent. A 591 x 1280 canvas in a 720
    // x 1559 parent gets sizeDelta (-129, -279) and a scale of about 1.218 both ways.
    rect.sizeDelta = size - screen;
    rect.scale = {screen.x / size.x, screen.y / size.y};
}

void IPhoneXPosition::Configure(const nlohmann::json& fields) {
    posX = ReadFloat(fields, "posX", posX);
    posY = ReadFloat(fields, "posY", posY);
    translate = ReadBool(fields, "translate", translate);
}

void IPhoneXPosition::Awake() {
    if (!IPhoneXResize::IsLargeScreen()) return;
    auto& position = element().rect.anchoredPosition;
    // From (10, 20) with posX 0 and posY -40, translating gives (10, -20); otherwise the result is
    // (0, -40).
    position = translate ? position + Vec2{posX, posY} : Vec2{posX, posY};
}

void IPhoneXRectSize::Configure(const nlohmann::json& fields) {
    sizeX = ReadFloat(fields, "sizeX", sizeX);
    sizeY = ReadFloat(fields, "sizeY", sizeY);
    translate = ReadBool(fields, "translate", translate);
    stretched = ReadBool(fields, "stretched", stretched);
}

void IPhoneXRectSize::Awake() {
    // On a stretched element sizeDelta is added to the span of the anchors, so writing a full size
    // into it would make the element too large.
    if (stretched || !IPhoneXResize::IsLargeScreen()) return;
    const Vec2 size = element().Size();
    element().rect.sizeDelta =
        translate ? Vec2{size.x + sizeX, size.y + sizeY} : Vec2{sizeX, sizeY};
}

}  // namespace vp
