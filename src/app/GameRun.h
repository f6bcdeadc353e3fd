#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/AppOptions.h"
#include "cards/Paytable.h"

namespace vp {

class HeadlessDriver;

// What the commands that run the game (play, screenshot, script, autoplay) read before they
// start it; hand and trainer name their variant the same way. Each says its refusal as one
// line "vpoker COMMAND: ..." on standard error and gives back nothing; the command exits with
// status 2.
//
// The variant named by --variant (mode name or class name, any letter case).
std::unique_ptr<Paytable> ChosenVariant(const char* command, const std::string& name);
// The paytable of a --paytable file (the vpoker analyze --paytable format).
std::unique_ptr<Paytable> ChosenPaytableFile(const char* command, const std::string& file);
// A file of steps (vpoker script's format, a window's synthetic input): a JSON list, comments
// allowed, of bounded size and nesting.
bool ReadStepsFile(const char* command, const std::string& file, nlohmann::json& steps);

// One run of the game from its start to its end, for play, screenshot, script and autoplay:
// the data directory (without --data-dir, a tool's run gets a fresh one of its own, never the
// player's bankroll, removed when the run ends), then ApplyCommonOptions (the lock, the log, the
// store, the seed, the culture, the configuration, the notification opened from), then the
// paytable chosen for the table, which the game screen plays until the run ends. The headless
// engine, when the command asks for one, starts with the framework as the app's first screen
// would start it, and goes before the table's paytable.
class GameRun {
  public:
    GameRun(const char* command, CommonOptions common, DefaultDataDir dataDir,
            std::unique_ptr<Paytable> table = nullptr);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // False when a fresh data directory could not be made (said on standard error): nothing
    // was started, and the command exits with status 1.
    bool Started() const { return started_; }
    // Whether the run plays in a fresh data directory of its own.
    bool OnFreshDirectory() const { return fresh_ != nullptr; }

    // A headless engine stepping frames of stepSeconds, and the framework started in it.
    HeadlessDriver& StartHeadless(double stepSeconds = 1.0 / 60.0);
    // The engine goes (its components' last writes land in the store), then the paytable.
    void End();

  private:
    std::unique_ptr<FreshDataDir> fresh_;
    std::unique_ptr<HeadlessDriver> driver_;
    bool started_ = false;
};

}  // namespace vp
