/*
 * Lists the games found in the paytables directory with their returns, as text or as JSON. Run
 * scans and sorts the entries, fills the gaps in the return cache, and saves it if it changed. It
 * then builds one JSON list that serves both outputs: --json dumps it, and the text listing reads
 * its fields back. Setup ties the options to Run and passes its result on as the exit status.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/CommandRegistry.h"
#include "base/PrintableText.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "screens/library/GameLibrary.h"
#include "screens/library/LibraryReturns.h"
#include "screens/library/ReturnWorker.h"

namespace vp {

namespace {

struct LibraryOptions {
    std::string dataDir;
    bool json = false;
};

int Run(const LibraryOptions& o) {
    Log::SetConsoleLevel(LogLevel::Warning);
    // Must come before the scan and the cache path below, since the option chooses the directory
    // that both are taken from.
    if (!o.dataDir.empty()) DataDirectory::Set(o.dataDir);
    std::vector<LibraryEntry> entries = GameLibrary::Scan(GameLibrary::PaytablesDir());
    // As the library lists them: by deck, the player's own last, by name within each.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LibraryEntry& a, const LibraryEntry& b) {
                         if (a.group != b.group) return a.group < b.group;
                         return a.name < b.name;
                     });
    // Returns come from the game's cache when it has them; the rest are worked out here, on
    // every core, and kept for the game.
    ReturnCache cache;
    cache.Load(LibraryReturns::CacheFile());
    for (const LibraryEntry& e : entries) {
        // An entry that did not load has no definition to work on. Find also sees what earlier
        // rounds put in, so two entries with the same hash are analyzed once.
        if (!e.Loads() || cache.Find(e.hash) != nullptr) continue;
        const ReturnWorker::Result r = ReturnWorker::Analyze(e.definition, 0);
        // A failed analysis stores nothing, so the game is still listed, with a null return in
        // JSON and "?" in the text.
        if (r.ok) cache.Put(e.hash, {r.returnValue, r.sd});
    }
    if (cache.Dirty()) {
        std::error_code ec;
        std::filesystem::create_directories(LibraryReturns::CacheFile().parent_path(), ec);
        // Failing to save costs only the stored copy: the listing below reads the cache in memory,
        // and the exit status stays 0.
        if (std::string error; !cache.Save(LibraryReturns::CacheFile(), error))
            std::fprintf(stderr, "vpoker library: the returns are not kept: %s\n", error.c_str());
    }

    nlohmann::json list = nlohmann::json::array();
    for (const LibraryEntry& e : entries) {
        nlohmann::json j{{"name", e.name},
                         {"class", e.className},
                         {"group", std::string(GameLibrary::GroupTitle(e.group))},
                         {"custom", e.custom}};
        if (e.Loads()) {
            j["deck"] = std::string(DeckClassName(e.definition.deck));
            const ReturnCache::Value* v = cache.Find(e.hash);
            j["return"] = v != nullptr ? nlohmann::json(v->returnValue) : nlohmann::json();
            j["sd"] = v != nullptr ? nlohmann::json(v->sd) : nlohmann::json();
            j["pays"] = e.pays;
        } else {
            j["deck"] = nullptr;
            j["return"] = nullptr;
            j["error"] = e.error;
        }
        if (e.custom) j["file"] = e.file;
        list.push_back(std::move(j));
    }
    if (o.json) {
        // With the default handler dump throws on text that is not UTF-8; replace keeps one odd
        // name from ending the whole listing.
        std::printf("%s\n",
                    list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        return 0;
    }
    std::string group;
    for (const nlohmann::json& j : list) {
        if (j["group"] != group) {
            // A heading is printed when the group changes from one entry to the next, which relies
            // on the sort by group above.
            group = j["group"].get<std::string>();
            std::printf("%s\n", group.c_str());
        }
        const std::string name = EscapedText(j["name"].get<std::string>());
        if (j.contains("error")) {
            std::printf("  %-32s %s\n", name.c_str(),
                        EscapedText(j["error"].get<std::string>()).c_str());
            continue;
        }
        const std::string ret =
            j["return"].is_number() ? GameLibrary::ReturnText(j["return"].get<double>()) : "?";
        // The list is read through const references, where operator[] must not be given a missing
        // key, so "file" is read only for custom entries, the ones that have it.
        const std::string where = j["custom"].get<bool>()
                                      ? "file " + EscapedText(j["file"].get<std::string>())
                                      : j["class"].get<std::string>();
        std::printf("  %-32s %9s  %s\n", name.c_str(), ret.c_str(), where.c_str());
    }
    return 0;
}

void Setup(CLI::App& app) {
    // The callback holds a share of the options, so they outlive Setup and are there when the
    // command line is parsed.
    auto o = std::make_shared<LibraryOptions>();
    auto* cmd = app.add_subcommand(
        "library", "List every game of the library with its return (bet 5, optimal play)");
    cmd->add_option("--data-dir", o->dataDir,
                    "The data directory whose paytables/ and returns to use (default: the "
                    "player's)")
        ->type_name("DIR");
    cmd->add_flag("--json", o->json,
                  "Print a JSON list: name, class, deck, return, custom (with file), error");
    cmd->callback([o] { CommandRegistry::SetExitStatus(Run(*o)); });
}

}  // namespace

VP_REGISTER_COMMAND(55, Setup);

}  // namespace vp
