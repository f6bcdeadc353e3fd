/*
 * Turns a JSON value into a short text and measures how deeply one nests. Render appends to one
 * shared string and stops early on depth, item count or length; JsonExcerpt then makes the final
 * cut. JsonDepth walks the value with a stack of its own.
 */
#include "engine/JsonExcerpt.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace vp {

namespace {

constexpr int kMaxDepth = 3;
constexpr std::size_t kMaxItems = 6;

void Render(const nlohmann::json& v, int depth, std::string& out, std::size_t budget) {
    if (out.size() > budget) return;
    if (!v.is_structured()) {
        // A long text is appended whole and left for JsonExcerpt to cut; invalid UTF-8 is
        // replaced, where the default handler would throw.
        out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    const bool object = v.is_object();
    if (depth >= kMaxDepth) {
        out += v.empty() ? (object ? "{}" : "[]") : (object ? "{…}" : "[…]");
        return;
    }
    out += object ? '{' : '[';
    std::size_t n = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++n) {
        if (n > 0) out += ',';
        // The comma is already out, so the numbers 1 to 7 give [1,2,3,4,5,6,…].
        if (n == kMaxItems || out.size() > budget) {
            out += "…";
            break;
        }
        if (object)
            out += nlohmann::json(it.key()).dump(-1, ' ', false,
                                                 nlohmann::json::error_handler_t::replace) +
                   ":";
        Render(*it, depth + 1, out, budget);
    }
    out += object ? '}' : ']';
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxLength) {
    std::string out;
    Render(value, 0, out, maxLength);
    if (out.size() > maxLength) {
        // Cut on a character boundary of the UTF-8 text.
        std::size_t cut = maxLength;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        // The mark comes on top of maxLength, adding three bytes.
        out += "…";
    }
    return out;
}

std::size_t JsonDepth(const nlohmann::json& value) {
    std::size_t deepest = 0;
    // Each entry pairs a value with the number of containers around it: in [[1]] the outer array
    // gives 1, the inner 2.
    std::vector<std::pair<const nlohmann::json*, std::size_t>> stack{{&value, 0}};
    while (!stack.empty()) {
        const auto [v, depth] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *v) stack.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace vp
