/*
 * Prepares and ends a run of the game for the commands that play it. The helpers turn a name or a
 * file into a paytable or steps and print the refusal themselves. GameRun then applies the
 * options, puts the table's paytable into the global GameRound::CurrentPaytable, and on ending
 * takes down the engine before that paytable.
 */
#include "app/GameRun.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "Halyard/HLYConfiguration.h"
#include "backends/headless/HeadlessDriver.h"
#include "backends/headless/ScriptFile.h"
#include "base/PrintableText.h"
#include "game/GameRound.h"
#include "screens/library/GameLibrary.h"
#include "variants/VariantCatalogue.h"

namespace vp {

std::unique_ptr<Paytable> ChosenVariant(const char* command, const std::string& name) {
    std::unique_ptr<Paytable> variant = VariantCatalogue::Create(name);
    if (!variant)
        std::fprintf(stderr, "vpoker %s: unknown variant \"%s\" (see vpoker variants)\n", command,
                     PrintableText(name, 80).c_str());
    return variant;
}

std::unique_ptr<Paytable> ChosenPaytableFile(const char* command, const std::string& file) {
    std::string error;
    std::unique_ptr<Paytable> paytable = GameLibrary::OpenFile(file, error);
    if (!paytable) std::fprintf(stderr, "vpoker %s: %s\n", command, EscapedText(error).c_str());
    return paytable;
}

bool ReadStepsFile(const char* command, const std::string& file, nlohmann::json& steps) {
    std::string error;
    if (LoadScriptFile(file, steps, error)) return true;
    std::fprintf(stderr, "vpoker %s: %s\n", command, EscapedText(error).c_str());
    return false;
}

GameRun::GameRun(const char* command, CommonOptions common, DefaultDataDir dataDir,
                 std::unique_ptr<Paytable> table) {
    // This comes before the options are applied, because they decide which directory the store is
    // opened in.
    if (dataDir == DefaultDataDir::Fresh) {
        bool ok = true;
        fresh_ = FreshDataDirUnlessGiven(common, command, ok);
        // Leaves started_ false, so End will not touch a paytable this run did not set.
        if (!ok) return;
    }
    ApplyCommonOptions(common);
    // The table's paytable is the game screen's, as if the player had chosen it.
    if (table) GameRound::CurrentPaytable = std::move(table);
    started_ = true;
}

GameRun::~GameRun() {
    End();
}

HeadlessDriver& GameRun::StartHeadless(double stepSeconds) {
    driver_ = std::make_unique<HeadlessDriver>(stepSeconds);
    // The framework starts before any service is used, as the app's first screen starts it.
    Framework::Start();
    return *driver_;
}

void GameRun::End() {
    // May run twice, once by an explicit call and again from the destructor; resetting an empty
    // pointer does nothing. The fresh directory is a member, so it outlives this body and is still
    // there while the engine goes.
    driver_.reset();
    if (started_) GameRound::CurrentPaytable.reset();
}

}  // namespace vp
