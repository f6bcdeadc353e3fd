// vpoker prefs: shows and sets the preference store of a data directory, so that a tester can
// look at what a run left behind or prepare a state (a low bankroll, a running gift countdown)
// before `vpoker script` or a game run.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "base/PrintableText.h"
#include "engine/DataDirectory.h"
#include "engine/PreferenceStore.h"
#include "engine/Preferences.h"

namespace vp {

namespace {

struct PrefsOptions {
    CommonOptions common;
    bool json = false;
    std::string key;
    std::string value;
    bool asInt = false;
};

// Keys and texts may hold any byte; JSON output replaces what is not UTF-8.
std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ValueJson(const std::variant<std::int32_t, std::string>& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return {{"type", "int"}, {"value", *i}};
    return {{"type", "string"}, {"value", std::get<std::string>(v)}};
}

std::string ValueText(const std::variant<std::int32_t, std::string>& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return "\"" + EscapedText(std::get<std::string>(v)) + "\"";
}

// Whether the data directory given can be the one to look at: a directory that is there. Only
// a write (prefs set) makes a missing one, as a game run does. Says what is wrong otherwise
// (exit status 2: bad input) and then nothing has been made.
bool DataDirUsable(const PrefsOptions& o, bool mayCreate) {
    if (o.common.dataDir.empty()) return true;
    std::error_code ec;
    const auto st = std::filesystem::status(o.common.dataDir, ec);
    if (std::filesystem::is_directory(st)) return true;
    if (!std::filesystem::exists(st)) {
        if (mayCreate) return true;
        std::fprintf(stderr, "vpoker prefs: the data directory \"%s\" does not exist\n",
                     PrintableText(o.common.dataDir).c_str());
    } else {
        std::fprintf(stderr, "vpoker prefs: \"%s\" is not a directory\n",
                     PrintableText(o.common.dataDir).c_str());
    }
    CommandRegistry::SetExitStatus(2);
    return false;
}

// The store of the data directory, opened the way a game run opens it; null (with the line
// said and the status set) when it cannot be looked at.
PreferenceStore* OpenStore(const PrefsOptions& o, bool forWriting) {
    if (!DataDirUsable(o, forWriting)) return nullptr;
    ApplyCommonOptions(o.common);
    PreferenceStore& store = Preferences::Store();
    if (!forWriting && store.Unread()) {
        // An empty listing would say the store is empty; it is not, it cannot be read.
        std::fprintf(stderr, "vpoker prefs: the store in \"%s\" cannot be read (%s)\n",
                     PrintableText(DataDirectory::Get().string()).c_str(),
                     store.SaveProblem().c_str());
        CommandRegistry::SetExitStatus(1);
        return nullptr;
    }
    return &store;
}

void List(const PrefsOptions& o) {
    PreferenceStore* opened = OpenStore(o, false);
    if (opened == nullptr) return;
    PreferenceStore& store = *opened;
    const auto entries = store.Entries();
    if (o.json) {
        nlohmann::json all = nlohmann::json::array();
        for (const auto& e : entries) {
            nlohmann::json j = ValueJson(e.value);
            j["key"] = e.key;
            all.push_back(j);
        }
        std::printf("%s\n", Dump(all).c_str());
        return;
    }
    for (const auto& e : entries)
        std::printf("%s = %s\n", EscapedText(e.key).c_str(), ValueText(e.value).c_str());
}

void Get(const PrefsOptions& o) {
    PreferenceStore* opened = OpenStore(o, false);
    if (opened == nullptr) return;
    PreferenceStore& store = *opened;
    for (const auto& e : store.Entries()) {
        if (e.key != o.key) continue;
        if (o.json) {
            nlohmann::json j = ValueJson(e.value);
            j["key"] = e.key;
            std::printf("%s\n", Dump(j).c_str());
        } else {
            std::printf("%s\n", ValueText(e.value).c_str());
        }
        return;
    }
    if (o.json) {
        std::printf("%s\n", Dump({{"key", o.key}, {"type", "absent"}}).c_str());
    } else {
        std::fprintf(stderr, "vpoker prefs: \"%s\" is not in the store (it reads 0 or \"\")\n",
                     PrintableText(o.key).c_str());
    }
    CommandRegistry::SetExitStatus(1);
}

void Set(const PrefsOptions& o) {
    std::int32_t number = 0;
    if (o.asInt) {
        const char* end = o.value.data() + o.value.size();
        const auto [at, ec] = std::from_chars(o.value.data(), end, number);
        if (o.value.empty() || ec != std::errc() || at != end) {
            std::fprintf(stderr, "vpoker prefs: \"%s\" is not a 32-bit integer\n",
                         PrintableText(o.value).c_str());
            CommandRegistry::SetExitStatus(2);
            return;
        }
    }
    PreferenceStore* opened = OpenStore(o, true);
    if (opened == nullptr) return;
    PreferenceStore& store = *opened;
    if (store.InMemory()) {
        const std::string why = store.SaveProblem();
        std::fprintf(stderr,
                     "vpoker prefs: the store cannot be written (%s); nothing was written\n",
                     why.empty() ? "no store file" : why.c_str());
        CommandRegistry::SetExitStatus(1);
        return;
    }
    const bool kept = o.asInt ? store.SetInt(o.key, number) : store.SetString(o.key, o.value);
    if (!kept) {
        const std::string why = store.SaveProblem();
        std::fprintf(stderr,
                     "vpoker prefs: cannot write \"%s\" (%s); the store keeps what it held\n",
                     PrintableText(o.key).c_str(),
                     why.empty() ? "the value is too large for the store" : why.c_str());
        CommandRegistry::SetExitStatus(1);
    }
}

void AddDataDir(CLI::App& cmd, PrefsOptions& o) {
    cmd.add_option("--data-dir", o.common.dataDir,
                   "Directory of the preference store (default: $XDG_DATA_HOME/vpoker)")
        ->type_name("DIR");
}

void Setup(CLI::App& app) {
    auto o = std::make_shared<PrefsOptions>();
    auto* prefs =
        app.add_subcommand("prefs", "Show or set the preference store of a data directory");
    prefs->require_subcommand(1);

    auto* list = prefs->add_subcommand("list", "Every key with its type and value");
    AddDataDir(*list, *o);
    list->add_flag("--json", o->json, "Print a JSON list");
    list->callback([o] { List(*o); });

    auto* get = prefs->add_subcommand("get", "One key's value (exit status 1 when it is absent)");
    get->add_option("KEY", o->key, "Key (case-sensitive)")->required();
    AddDataDir(*get, *o);
    get->add_flag("--json", o->json, "Print JSON");
    get->callback([o] { Get(*o); });

    auto* set = prefs->add_subcommand("set", "Write one key, committed at once");
    set->add_option("KEY", o->key, "Key (case-sensitive)")->required();
    set->add_option("VALUE", o->value, "Value (a string unless --int)")->required();
    set->add_flag("--int", o->asInt, "Write a 32-bit integer");
    AddDataDir(*set, *o);
    set->callback([o] { Set(*o); });
}

}  // namespace

VP_REGISTER_COMMAND(80, Setup);

}  // namespace vp
