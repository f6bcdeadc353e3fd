#include "services/StandInSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace vp {

namespace {

void BadValue(std::string_view origin, std::string_view key, std::string_view expected) {
    Log::Error(std::string(origin) + ": \"social\"." + std::string(key) + " must be " +
               std::string(expected) + "; the default is used");
}

}  // namespace

SocialStandInOptions SocialStandInOptions::FromJson(const nlohmann::json& section,
                                                    std::string_view origin) {
    SocialStandInOptions o;
    // A null section means nothing was configured and is no error; any other non-object is
    // reported below.
    if (section.is_null()) return o;
    if (!section.is_object()) {
        Log::Error(std::string(origin) + ": \"social\" must be an object; the defaults are used");
        return o;
    }
    // Both helpers capture section and origin by reference, which is fine because they are used
    // only within this call. A missing key leaves out at its default without a message.
    auto text = [&](const char* key, std::string& out) {
        if (auto it = section.find(key); it != section.end()) {
            if (it->is_string()) {
                out = it->get<std::string>();
            } else {
                BadValue(origin, key, "a text");
            }
        }
    };
    auto flag = [&](const char* key, bool& out) {
        if (auto it = section.find(key); it != section.end()) {
            if (it->is_boolean()) {
                out = it->get<bool>();
            } else {
                BadValue(origin, key, "true or false");
            }
        }
    };
    if (auto it = section.find("login"); it != section.end()) {
        static const std::pair<const char*, SocialLoginOutcome> kOutcomes[] = {
            {"grant", SocialLoginOutcome::Grant},
            {"noEmail", SocialLoginOutcome::NoEmail},
            {"cancel", SocialLoginOutcome::Cancel},
            {"failure", SocialLoginOutcome::Failure},
        };
        // Names must match exactly, so "Grant" is refused where "grant" is taken. A value that is
        // not a text matches no row, which lets one error after the loop cover both a wrong type
        // and an unknown name.
        bool found = false;
        for (const auto& [name, outcome] : kOutcomes) {
            if (it->is_string() && it->get<std::string>() == name) {
                o.login = outcome;
                found = true;
            }
        }
        if (!found) BadValue(origin, "login", "\"grant\", \"noEmail\", \"cancel\" or \"failure\"");
    }
    flag("initFailure", o.initFailure);
    flag("loggedIn", o.loggedIn);
    flag("profileFailure", o.profileFailure);
    text("userId", o.userId);
    text("firstName", o.firstName);
    text("lastName", o.lastName);
    text("email", o.email);
    if (auto it = section.find("inviteRecipients"); it != section.end()) {
        // The whole list is checked before it is converted: ["Ann", 5] is refused as a whole, not
        // cut down to "Ann". An empty list passes, since all_of is true for it, and means no
        // friend is picked.
        const bool ok = it->is_array() && std::all_of(it->begin(), it->end(),
                                                      [](const auto& v) { return v.is_string(); });
        if (ok) {
            o.inviteRecipients = it->get<std::vector<std::string>>();
        } else {
            BadValue(origin, "inviteRecipients", "a list of texts");
        }
    }
    if (auto it = section.find("answerSeconds"); it != section.end()) {
        // Whole and fractional numbers both count, and the bounds are included: 0, 0.25 and 60
        // pass, -1 and 60.5 do not.
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 60) {
            o.answerSeconds = it->get<float>();
        } else {
            BadValue(origin, "answerSeconds", "a number of seconds from 0 to 60");
        }
    }
    return o;
}

}  // namespace vp
