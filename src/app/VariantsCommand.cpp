/*
 * Registers the "variants" command, which builds every paytable of the catalogue and prints its
 * class, name, deck and rows. One loop serves both forms of output: JSON objects gathered in an
 * array, or lines gathered in a string. Either is printed once, after the last variant has been
 * built.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/CommandRegistry.h"
#include "variants/VariantCatalogue.h"

namespace vp {

namespace {

nlohmann::json VariantToJson(const Paytable& p) {
    nlohmann::json rows = nlohmann::json::array();
    for (const PaytableRow& r : p.rows) {
        rows.push_back(
            {{"combination", std::string(r.cc->ClassName())},
             {"label", r.cc->GetName()},
             {"pays", {r.payColumn1, r.payColumn2, r.payColumn3, r.payColumn4, r.payColumn5}}});
    }
    return {{"class", std::string(p.ClassName())},
            {"name", p.modeName},
            {"deck", std::string(p.deck->ClassName())},
            {"rows", rows}};
}

void Run(bool json) {
    nlohmann::json all = nlohmann::json::array();
    std::string text;
    for (const VariantDefinition& d : VariantCatalogue::All()) {
        const auto p = VariantCatalogue::Create(d.className);
        if (json) {
            all.push_back(VariantToJson(*p));
            continue;
        }
        text += std::string(p->ClassName()) + "  \"" + p->modeName + "\"  " +
                std::string(p->deck->ClassName()) + "\n";
        for (const PaytableRow& r : p->rows) {
            // The widths alone come to 91 characters with the line break. Longer names push the
            // columns right, and snprintf stops at 159 characters.
            char line[160];
            std::snprintf(line, sizeof line, "  %-24s %-28s %6d %6d %6d %6d %6d\n",
                          std::string(r.cc->ClassName()).c_str(), r.cc->GetName().c_str(),
                          r.payColumn1, r.payColumn2, r.payColumn3, r.payColumn4, r.payColumn5);
            text += line;
        }
    }
    if (json) {
        std::printf("%s\n", all.dump(1).c_str());
    } else {
        std::fputs(text.c_str(), stdout);
    }
}

void Setup(CLI::App& app) {
    auto* cmd = app.add_subcommand("variants", "List the 39 variants with their paytable rows");
    // The flag is shared with the callback because parsing fills it in and runs the callback after
    // Setup has returned; a local bool would be gone by then.
    auto json = std::make_shared<bool>(false);
    cmd->add_flag("--json", *json, "Print a JSON list");
    cmd->callback([json] { Run(*json); });
}

}  // namespace

VP_REGISTER_COMMAND(20, Setup);

}  // namespace vp
