#include "screens/IPhoneX.h"

#include <algorithm>

#include "engine/Display.h"
#include "engine/Element.h"
#include "screens/FieldReaders.h"

namespace vp {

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

void IPhoneXCanvas::Awake() {
    if (IPhoneXResize::IsLargeScreen()) applied_ = matchWidthOrHeight;
}

void IPhoneXPosition::Configure(const nlohmann::json& fields) {
    posX = ReadFloat(fields, "posX", posX);
    posY = ReadFloat(fields, "posY", posY);
    translate = ReadBool(fields, "translate", translate);
}

void IPhoneXPosition::Awake() {
    if (!IPhoneXResize::IsLargeScreen()) return;
    auto& position = element().rect.anchoredPosition;
    position = translate ? position + Vec2{posX, posY} : Vec2{posX, posY};
}

void IPhoneXRectSize::Configure(const nlohmann::json& fields) {
    sizeX = ReadFloat(fields, "sizeX", sizeX);
    sizeY = ReadFloat(fields, "sizeY", sizeY);
    translate = ReadBool(fields, "translate", translate);
    stretched = ReadBool(fields, "stretched", stretched);
}

void IPhoneXRectSize::Awake() {
    if (stretched || !IPhoneXResize::IsLargeScreen()) return;
    const Vec2 size = element().Size();
    element().rect.sizeDelta =
        translate ? Vec2{size.x + sizeX, size.y + sizeY} : Vec2{sizeX, sizeY};
}

}  // namespace vp
