/*
 * Checks a framework configuration and prints a summary of it, or prints the complete example
 * text. Run settles which configuration is meant, gathers a possible refusal into one string and
 * only then prints: a refusal goes to standard error with status 2, a summary to standard output.
 * Summary turns the configuration into JSON and passes the keys through Secret, so their values
 * stay out of the output.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Halyard/FrameworkConfiguration.h"
#include "Halyard/HLYConfiguration.h"
#include "app/AppOptions.h"
#include "app/CommandRegistry.h"
#include "base/PrintableText.h"

namespace vp {

namespace {

using nlohmann::json;

const char* ProviderName(AnalyticsProvider::ServiceProvider p) {
    switch (p) {
        case AnalyticsProvider::ServiceProvider::EngineStats:
            return "EngineStats";
        case AnalyticsProvider::ServiceProvider::GameStats:
            return "GameStats";
        case AnalyticsProvider::ServiceProvider::Attribution:
            return "Attribution";
        case AnalyticsProvider::ServiceProvider::Debug:
            return "Debug";
    }
    // Reached for a value outside the cases above, so the caller still gets text to put into the
    // JSON.
    return "unknown";
}

// Secrets are never printed, only whether they are set.
const char* Secret(const std::string& value) {
    return value.empty() ? "(empty)" : "(set)";
}

json Summary(const FrameworkConfiguration& c) {
    const HLYSwitches& s = c.switches;
    json out{{"switches",
              {{"Ads", s.Ads},
               {"Notifications", s.Notifications},
               {"Analytics", s.Analytics},
               {"isFireOS", s.isFireOS}}}};
    // An absent block becomes an explicit null, so a reader of the JSON finds the same four
    // top-level keys whichever blocks the configuration has.
    if (c.platformStrings) {
        json strings = json::array();
        for (const auto& row : c.platformStrings->stringData) strings.push_back(row.id);
        out["platformStrings"] = strings;
    } else {
        out["platformStrings"] = nullptr;
    }
    if (c.ads) {
        out["ads"] = {{"adNetworkSdkKey", Secret(c.ads->adNetworkSdkKey)}};
    } else {
        out["ads"] = nullptr;
    }
    if (c.analytics) {
        out["analytics"] = {{"serviceProvider", ProviderName(c.analytics->serviceProvider)},
                            {"gameKey", Secret(c.analytics->gameStatsKeys.gameKey)},
                            {"secretKey", Secret(c.analytics->gameStatsKeys.secretKey)},
                            {"eventTokens", c.analytics->eventTokens.size()}};
    } else {
        out["analytics"] = nullptr;
    }
    return out;
}

void Run(bool example, const std::string& file, bool asJson) {
    // The example wins over the other two options: neither the file nor the JSON flag is looked
    // at.
    if (example) {
        const std::string_view text = ConfigurationFile::ExampleText();
        // A string_view need not end in a null character, so the text is written by its length.
        // The newline below is added only where the text lacks one.
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
        return;
    }
    // The same checks as the start-up's, so that what passes here is what the game can use.
    FrameworkConfiguration c;
    // Stays empty when the configuration can be used. Both branches report through it, so they
    // share one message form and one exit status.
    std::string refusal;
    if (file.empty()) {
        c = ConfigurationFile::Defaults();
        if (const auto stop = HLYConfiguration::FindStop(c))
            refusal = "the built-in configuration cannot be used: " +
                      HLYConfiguration::StopLine(stop->message);
    } else {
        refusal = CheckConfigurationFile(file, c);
    }
    if (!refusal.empty()) {
        std::fprintf(stderr, "vpoker config: %s\n", EscapedText(refusal).c_str());
        CommandRegistry::SetExitStatus(2);
        return;
    }
    const json summary = Summary(c);
    if (asJson) {
        std::printf("%s\n", summary.dump(1).c_str());
    } else {
        std::printf("%s: the configuration can be used\n%s\n",
                    file.empty() ? "built-in" : PrintableText(file, 200).c_str(),
                    summary.dump(2).c_str());
    }
}

void Setup(CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "config", "Check a configuration file of the framework, or print a complete example");
    // Held by shared pointers, which the callback copies: it runs after Setup has returned, and
    // must see what parsing wrote.
    auto example = std::make_shared<bool>(false);
    auto asJson = std::make_shared<bool>(false);
    auto file = std::make_shared<std::string>();
    cmd->add_flag("--example", *example,
                  "Print a complete example with every key (the built-in configuration)");
    cmd->add_option("--config", *file, "The file to check (default: the built-in one)")
        ->type_name("FILE");
    cmd->add_flag("--json", *asJson, "Print the summary as JSON");
    cmd->callback([=] { Run(*example, *file, *asJson); });
}

}  // namespace

VP_REGISTER_COMMAND(90, Setup);

}  // namespace vp
