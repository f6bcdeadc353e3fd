#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/EngineContext.h"
#include "platform/desktop/DesktopServices.h"

namespace vp::test {
namespace {

// Every test runs in a context of its own, as if in a process of its own: nothing a test
// pins, opens, configures or stores reaches the next one, in whatever order they run. The
// desktop stand-ins stand behind the phone services, as the program's start-up puts them.
class FreshContextPerTest : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        context_ = EngineContext::Make();
        DesktopServices::Install(*context_);
        scope_.emplace(*context_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        scope_.reset();
        context_.reset();
    }

  private:
    std::shared_ptr<EngineContext> context_;
    std::optional<EngineContext::Scope> scope_;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContextPerTest);
    return true;
}();

}  // namespace
}  // namespace vp::test
