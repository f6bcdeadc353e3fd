/*
 * Splits text with b, i and color tags into runs of one style each, or strips the tags by joining
 * those runs. Parse walks the text once, asks ReadTag about each '<', and keeps the current style
 * with a stack of styles to return to. A tag that is malformed or unknown is not an error: it
 * stays in the result as text.
 */
#include "engine/RichText.h"

#include <string>

namespace vp {

namespace {

struct Style {
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
};

enum class TagKind { None, Color, Bold, Italic };

struct Tag {
    TagKind kind = TagKind::None;
    bool closing = false;
    std::optional<Color> color;
    std::size_t length = 0;
};

// The tag starting at text[pos] ('<'), or kind None when it is not one we understand.
Tag ReadTag(std::string_view text, std::size_t pos) {
    const std::size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return {};
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    Tag tag;
    // Counts both brackets, so "<b>" gives 3 and the caller can step over the whole tag.
    tag.length = end - pos + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    if (body == "b") {
        tag.kind = TagKind::Bold;
    } else if (body == "i") {
        tag.kind = TagKind::Italic;
    } else if (body == "color" && tag.closing) {
        tag.kind = TagKind::Color;
    } else if (!tag.closing && body.starts_with("color=")) {
        // One matching pair of quotes is removed, so "red" in quotes and bare red parse alike. A
        // value Color::Parse rejects leaves the kind None, and the tag is shown as text.
        std::string_view value = body.substr(6);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        tag.color = Color::Parse(value);
        if (tag.color) tag.kind = TagKind::Color;
    }
    return tag;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<std::pair<TagKind, Style>> stack;  // the style before each open tag
    Style style;
    std::string current;
    // Has to run before each style change, because it gives the pending text the current style.
    // Text styled like the last run extends it: "a<b></b>b" ends as one run, "ab".
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
            runs.back().italic == style.italic) {
            runs.back().text += current;
        } else {
            runs.push_back({current, style.color, style.bold, style.italic});
        }
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            current += text[i++];
            continue;
        }
        const Tag tag = ReadTag(text, i);
        if (tag.kind == TagKind::None) {
            // Takes only the '<', so a real tag later is still found: in "1 < 2 <b>" the first '<'
            // reads as far as the last '>' and is no tag, yet "<b>" is met afterwards.
            current += text[i++];
            continue;
        }
        if (tag.closing) {
            // Only the innermost open tag of the same kind closes; otherwise it is text.
            if (stack.empty() || stack.back().first != tag.kind) {
                // In "<b><i>x</b>" the innermost tag is italic, so "</b>" joins the text and both
                // styles stay on.
                current.append(text.substr(i, tag.length));
                i += tag.length;
                continue;
            }
            flush();
            style = stack.back().second;
            stack.pop_back();
        } else {
            flush();
            // Saves the whole style, so closing an inner color brings back the outer one.
            stack.emplace_back(tag.kind, style);
            if (tag.kind == TagKind::Color) style.color = tag.color;
            if (tag.kind == TagKind::Bold) style.bold = true;
            if (tag.kind == TagKind::Italic) style.italic = true;
        }
        i += tag.length;
    }
    // Tags left open need no closing; the remaining text takes their style.
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // Drops just the tags Parse acts on, so a stray "</b>" remains.
    for (const TextRun& run : Parse(text)) out += run.text;
    return out;
}

}  // namespace vp
