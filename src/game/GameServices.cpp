#include "game/GameServices.h"

namespace vp {

namespace {
std::unique_ptr<GameServices>& Current() {
    static std::unique_ptr<GameServices> current = std::make_unique<GameServices>();
    return current;
}
}  // namespace

GameServices& GameServices::Get() {
    return *Current();
}

void GameServices::Set(std::unique_ptr<GameServices> services) {
    Current() = services ? std::move(services) : std::make_unique<GameServices>();
}

}  // namespace vp
