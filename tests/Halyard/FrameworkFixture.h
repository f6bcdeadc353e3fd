#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Halyard/CurrentPlatform.h"
#include "Halyard/HLY.h"
#include "Halyard/HLYConfiguration.h"
#include "backends/headless/HeadlessDriver.h"
#include "engine/Clock.h"
#include "engine/DataDirectory.h"
#include "engine/EngineContext.h"
#include "engine/Log.h"
#include "engine/Network.h"
#include "engine/PlatformInfo.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"
#include "events/AnalyticsEventCatalogue.h"
#include "game/GameServices.h"
#include "notifications/NotificationTracker.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/desktop/DesktopServices.h"

namespace vp::test {

// A process at program start: a fresh data directory, an in-memory store, a pinned clock, the
// network up, the editor platform, every service and stand-in uninitialised, and a headless
// engine stepping 0.1 s frames. The log goes to a file in the data directory, which the tests
// read back.
class FrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vpoker-fw-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        NewContext();
        driver_ = std::make_unique<HeadlessDriver>(0.1);
    }

    void TearDown() override {
        driver_.reset();
        scope_.reset();
        context_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // A new process: a context of its own, in which the data directory, the log file, the
    // network and the device are as at the start of the test and the store and the clock as
    // they are now.
    void NewContext() {
        const Clock::TimePoint now =
            context_ ? Clock::Now() : Clock::TimePoint{std::chrono::seconds{1'800'000'000}};
        auto next = EngineContext::Make();
        DesktopServices::Install(*next);
        if (context_) {
            // The store goes over whole: an in-memory store cannot be opened again.
            next->Get<PreferenceStore>() = std::move(context_->Get<PreferenceStore>());
        }
        scope_.reset();
        context_ = std::move(next);
        scope_.emplace(*context_);
        DataDirectory::Set(dir_);
        Log::OpenFile((dir_ / "test.log").string());
        Clock::SetFixed(now);
        Network::SetOverride(true);
        SetDevice(RuntimePlatform::Editor, "Desktop PC");
    }

    // Pretends to be that device, as the platform decision sees it at first use.
    static void SetDevice(RuntimePlatform platform, const std::string& model) {
        PlatformInfo::SetPlatformOverride(platform);
        PlatformInfo::SetDeviceModelOverride(model);
        CurrentPlatform::instance().Redecide();
    }

    // Starts the framework as an entry point does, with this configuration.
    static void Start(const FrameworkConfiguration& configuration) {
        Framework::Start(configuration);
    }
    // A new engine, as at the next launch of the program (the services stay as they are).
    void Relaunch() {
        driver_.reset();
        driver_ = std::make_unique<HeadlessDriver>(0.1);
    }
    // A new process: a new engine and every service back to its start (the data directory,
    // the store and the clock stay).
    void FreshProcess() {
        driver_.reset();
        NewContext();
        driver_ = std::make_unique<HeadlessDriver>(0.1);
    }
    void Frames(int n) { driver_->Frames(n); }
    HeadlessDriver& Driver() { return *driver_; }

    // The built-in configuration with a change applied to its JSON.
    template <class Fn>
    static FrameworkConfiguration ConfigWith(Fn&& change) {
        nlohmann::json j = nlohmann::json::parse(ConfigurationFile::ExampleText());
        change(j);
        return ConfigurationFile::Parse(j.dump(), "test.json");
    }

    std::string LogText() const { return ReadFile(dir_ / "test.log"); }
    std::size_t LogCount(const std::string& part) const {
        const std::string text = LogText();
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++n;
        return n;
    }

    // The lines of events.jsonl.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir_ / "events.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    const std::filesystem::path& Dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    std::shared_ptr<EngineContext> context_;
    std::optional<EngineContext::Scope> scope_;
    std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace vp::test
