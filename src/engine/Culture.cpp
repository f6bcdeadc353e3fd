/*
 * Formats and parses dates, money and whole numbers through ICU for one selected culture per
 * engine context. A culture name is resolved to a locale with a region, its formatters are built
 * once and cached by language tag, and one set is made current. Formatting before any selection
 * picks the fallback culture. One mutex guards the cache, the selection, the zone and the use of
 * the formatters, as ICU date formatters are not thread-safe. It is not recursive, so the helpers
 * expect it held and do not lock.
 */
#include "engine/Culture.h"

#include <unicode/datefmt.h>
#include <unicode/decimfmt.h>
#include <unicode/localebuilder.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "engine/EngineContext.h"
#include "engine/Log.h"

namespace vp {

namespace {

constexpr const char* kFallbackCulture = "en-US";
// Longer texts are not dates of any culture; refusing them early bounds the parse's work.
constexpr std::size_t kMaxDateTextBytes = 256;

struct Formatters {
    std::string name;
    std::unique_ptr<icu::SimpleDateFormat> dateTime;
    std::unique_ptr<icu::NumberFormat> currency;
    std::unique_ptr<icu::NumberFormat> number;
};

// Cache entries are never erased or replaced, which keeps the raw current pointer valid for the
// life of this state.
struct CultureState {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Formatters>> cache;  // by language tag
    Formatters* current = nullptr;
    std::unique_ptr<icu::TimeZone> zone;  // null: the system's
};

CultureState& State() {
    return EngineContext::Current().Get<CultureState>();
}

std::string ToUtf8(const icu::UnicodeString& u) {
    std::string s;
    u.toUTF8String(s);
    return s;
}

// No-break spaces (U+00A0, U+202F, which ICU puts before "PM" in English) become plain spaces, so
// that stored date texts are plain and texts typed with either space read back.
void PlainSpaces(icu::UnicodeString& u) {
    u.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
    u.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x00A0)), icu::UnicodeString(u' '));
}

// A two-letter year ("yy") outside quoted literals becomes the full year ("y"), as the desktop
// cultures' short dates show it ("12/23/2026", "23.12.2026") and so that no century is guessed.
icu::UnicodeString WidenYear(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    const int32_t n = pattern.length();
    for (int32_t i = 0; i < n;) {
        const UChar c = pattern.charAt(i);
        // A doubled quote, which stands for a literal apostrophe, flips the flag twice and so
        // leaves it as it was.
        if (c == u'\'') {
            quoted = !quoted;
            out.append(c);
            ++i;
            continue;
        }
        if (!quoted && c == u'y') {
            int32_t run = 0;
            while (i + run < n && pattern.charAt(i + run) == u'y') ++run;
            // Only a run of exactly two is shortened: "M/d/yy" becomes "M/d/y", while "dd.MM.yyyy"
            // stays as it is.
            out.append(icu::UnicodeString(run == 2 ? 1 : run, static_cast<UChar32>(u'y'),
                                          run == 2 ? 1 : run));
            i += run;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

icu::UnicodeString PatternOf(icu::DateFormat* f, const char* fallback) {
    icu::UnicodeString p;
    // The factory returns the base class, and only SimpleDateFormat can give its pattern; for
    // another kind the caller's fallback pattern is used.
    if (auto* s = dynamic_cast<icu::SimpleDateFormat*>(f)) {
        s->toPattern(p);
    } else {
        p = icu::UnicodeString::fromUTF8(fallback);
    }
    return p;
}

// The languages ICU has locale data for.
const std::set<std::string>& KnownLanguages() {
    // Collected once, since listing the locales on each culture change would repeat the same work.
    static const std::set<std::string> langs = [] {
        std::set<std::string> s;
        int32_t count = 0;
        const icu::Locale* all = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) s.insert(all[i].getLanguage());
        return s;
    }();
    return langs;
}

// A POSIX or BCP 47 culture name to an ICU locale with a region; nullopt (with the reason) when
// it names nothing ICU knows.
std::optional<icu::Locale> Resolve(std::string_view raw, std::string& why) {
    std::string s(raw);
    s = s.substr(0, s.find_first_of(".@"));  // "de_DE.UTF-8@euro" -> "de_DE"
    // "C.UTF-8" has become "C" by now, so the plain POSIX locales and an empty name use the
    // fallback without a warning.
    if (s.empty() || s == "C" || s == "POSIX") s = kFallbackCulture;
    // Language tags separate their parts with hyphens: "de_DE" becomes "de-DE".
    for (char& c : s) {
        if (c == '_') c = '-';
    }
    UErrorCode e = U_ZERO_ERROR;
    icu::Locale loc = icu::Locale::forLanguageTag(s, e);
    if (U_FAILURE(e) || loc.isBogus() || *loc.getLanguage() == '\0') {
        why = "not a culture name";
        return std::nullopt;
    }
    // A well-formed tag parses even if the language does not exist, so parsing alone does not show
    // that ICU can format for it.
    if (KnownLanguages().count(loc.getLanguage()) == 0) {
        why = "no culture data for this language";
        return std::nullopt;
    }
    // The currency depends on the region, so a bare language gets its most likely one: "de"
    // becomes "de-DE". Only the region is taken from the likely subtags, which keeps an added
    // script such as "Latn" out of the tag. If this fails the locale stays without a region.
    if (*loc.getCountry() == '\0') {
        icu::Locale likely = loc;
        UErrorCode le = U_ZERO_ERROR;
        likely.addLikelySubtags(le);
        if (U_SUCCESS(le) && *likely.getCountry() != '\0') {
            UErrorCode be = U_ZERO_ERROR;
            icu::Locale withRegion = icu::LocaleBuilder()
                                         .setLanguage(loc.getLanguage())
                                         .setScript(loc.getScript())
                                         .setRegion(likely.getCountry())
                                         .build(be);
            if (U_SUCCESS(be)) loc = withRegion;
        }
    }
    return loc;
}

// Returns null as soon as a needed formatter cannot be made, so the cache never holds a partial
// set. A null zone leaves the date formatter on ICU's default zone.
std::unique_ptr<Formatters> Build(const icu::Locale& loc, const icu::TimeZone* zone) {
    auto f = std::make_unique<Formatters>();
    UErrorCode e = U_ZERO_ERROR;
    f->name = loc.toLanguageTag<std::string>(e);
    if (U_FAILURE(e)) return nullptr;

    std::unique_ptr<icu::DateFormat> date(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, loc));
    std::unique_ptr<icu::DateFormat> time(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, loc));
    if (!date || !time) return nullptr;
    // Date, one space, then time, in that order for every culture: in US English this gives a text
    // like "12/23/2026 5:04:09 PM".
    icu::UnicodeString pattern = WidenYear(PatternOf(date.get(), "M/d/y"));
    pattern.append(u' ');
    pattern.append(PatternOf(time.get(), "h:mm:ss a"));
    // Done on the pattern before the formatter is built, so that formatted texts and the cleaned
    // input of ParseDateTime use the same spaces.
    PlainSpaces(pattern);
    e = U_ZERO_ERROR;
    f->dateTime = std::make_unique<icu::SimpleDateFormat>(pattern, loc, e);
    if (U_FAILURE(e)) return nullptr;
    // Strict parse: the whole field set of this pattern, nothing guessed.
    f->dateTime->setLenient(false);
    for (UDateFormatBooleanAttribute a :
         {UDAT_PARSE_ALLOW_WHITESPACE, UDAT_PARSE_ALLOW_NUMERIC, UDAT_PARSE_PARTIAL_LITERAL_MATCH,
          UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH}) {
        // Each attribute has its own status, so a refusal of one does not stop the others from
        // being switched off or fail the build.
        UErrorCode ae = U_ZERO_ERROR;
        f->dateTime->setBooleanAttribute(a, false, ae);
    }
    if (zone != nullptr) {
        f->dateTime->setTimeZone(*zone);
    }

    e = U_ZERO_ERROR;
    f->currency.reset(icu::NumberFormat::createCurrencyInstance(loc, e));
    if (U_FAILURE(e) || !f->currency) return nullptr;
    e = U_ZERO_ERROR;
    f->number.reset(icu::NumberFormat::createInstance(loc, e));
    if (U_FAILURE(e) || !f->number) return nullptr;
    // Applies to plain numbers only; money keeps the number of decimals its currency uses.
    f->number->setMaximumFractionDigits(0);
    for (icu::NumberFormat* nf : {f->currency.get(), f->number.get()}) {
        // ICU rounds halves to the even digit by default; with this, 2.125 in dollars shows as
        // 2.13, not 2.12.
        nf->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
        nf->setGroupingUsed(true);
        // Some cultures, Spanish among them, group only from five digits on. A minimum of one
        // makes 1234 appear as "1.234" there too.
        if (auto* df = dynamic_cast<icu::DecimalFormat*>(nf)) df->setMinimumGroupingDigits(1);
    }
    return f;
}

// Makes (once) and selects the formatters of a resolved locale; the caller holds the mutex.
bool Select(CultureState& s, const icu::Locale& loc) {
    UErrorCode e = U_ZERO_ERROR;
    const std::string tag = loc.toLanguageTag<std::string>(e);
    if (U_FAILURE(e)) return false;
    // The key is the normalised tag, so "de_DE.UTF-8" and "de-DE" share one entry. On failure the
    // earlier selection stays in force.
    auto it = s.cache.find(tag);
    if (it == s.cache.end()) {
        std::unique_ptr<Formatters> f = Build(loc, s.zone.get());
        if (!f) return false;
        it = s.cache.emplace(tag, std::move(f)).first;
    }
    s.current = it->second.get();
    return true;
}

// The current formatters, made for the fallback culture on first use; null only when ICU has no
// data at all. The caller holds the mutex.
Formatters* Current(CultureState& s) {
    if (s.current == nullptr) {
        std::string why;
        if (auto loc = Resolve(kFallbackCulture, why)) Select(s, *loc);
    }
    return s.current;
}

}  // namespace

void Culture::Set(std::string_view name) {
    CultureState& s = State();
    std::string warning;
    {
        std::lock_guard lock(s.mutex);
        std::string why;
        std::optional<icu::Locale> loc = Resolve(name, why);
        if (!loc || !Select(s, *loc)) {
            // Resolve gives a reason whenever it fails, so an empty one means that the name was
            // fine but Select failed.
            if (why.empty()) why = "ICU cannot format for it";
            warning = "culture \"" + std::string(name) + "\" cannot be used (" + why + "); using " +
                      kFallbackCulture;
            if (auto fb = Resolve(kFallbackCulture, why)) Select(s, *fb);
        }
    }
    // Logged after the lock is released: a logger that used this class would otherwise block on
    // the mutex.
    if (!warning.empty()) Log::Warning(warning);
}

void Culture::SetFromEnvironment() {
    // LC_ALL goes before LANG, and an empty variable counts as unset. The first one with text
    // decides: if its culture cannot be used, Set takes the fallback and LANG is not tried.
    for (const char* var : {"LC_ALL", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') {
            Set(v);
            return;
        }
    }
    Set(kFallbackCulture);
}

const std::string& Culture::Name() {
    CultureState& s = State();
    std::lock_guard lock(s.mutex);
    // The result is a reference, so the fallback name needs static storage; the other name lives
    // in a cache entry and outlasts the lock.
    static const std::string fallback = kFallbackCulture;
    Formatters* f = Current(s);
    return f != nullptr ? f->name : fallback;
}

bool Culture::SetTimeZone(std::string_view ianaId) {
    CultureState& s = State();
    std::lock_guard lock(s.mutex);
    std::unique_ptr<icu::TimeZone> zone;
    if (!ianaId.empty()) {
        const auto id = icu::UnicodeString::fromUTF8(
            icu::StringPiece(ianaId.data(), static_cast<int32_t>(ianaId.size())));
        zone.reset(icu::TimeZone::createTimeZone(id));
        icu::UnicodeString got;
        // For an unknown id ICU returns its "unknown" zone, not null, so the id has to be
        // compared. Leaving here keeps the previous zone and formatters unchanged.
        if (!zone || zone->getID(got) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return false;
    }
    s.zone = std::move(zone);
    std::unique_ptr<icu::TimeZone> system;
    const icu::TimeZone* use = s.zone.get();
    // An empty id means the system zone. Cached formatters may still hold an earlier zone, so the
    // default has to be set on them explicitly.
    if (use == nullptr) {
        system.reset(icu::TimeZone::createDefault());
        use = system.get();
    }
    // Cached formatters of all cultures are updated, not just the current one, because Select
    // reuses them as they are. Those built later get the zone from Build.
    for (auto& [tag, f] : s.cache) {
        if (use != nullptr) f->dateTime->setTimeZone(*use);
    }
    return true;
}

std::string Culture::FormatDateTime(Clock::TimePoint t) {
    CultureState& s = State();
    std::lock_guard lock(s.mutex);
    // Floor, not truncation, keeps times before 1970 in the right second: half a second before the
    // epoch gives -1, not 0. Without formatters this count itself is the text.
    const auto secs = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
    Formatters* f = Current(s);
    if (f == nullptr) return std::to_string(secs);
    icu::UnicodeString out;
    // ICU dates count milliseconds, hence the factor 1000.
    f->dateTime->format(static_cast<UDate>(secs) * 1000.0, out);
    return ToUtf8(out);
}

std::optional<Clock::TimePoint> Culture::ParseDateTime(std::string_view text) {
    // Measured before trimming, so surrounding blanks count towards the limit.
    if (text.size() > kMaxDateTextBytes) return std::nullopt;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    PlainSpaces(u);

    CultureState& s = State();
    std::lock_guard lock(s.mutex);
    Formatters* f = Current(s);
    if (f == nullptr) return std::nullopt;
    icu::ParsePosition pos(0);
    const UDate ms = f->dateTime->parse(u, pos);
    // The whole text must be used up: a valid date followed by " x" stops the parse before the end
    // and is refused.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length() || !std::isfinite(ms)) {
        return std::nullopt;
    }
    // Only instants the clock's time point can hold (about the years 1678 to 2261).
    using Seconds = std::chrono::duration<double>;
    const double secs = std::floor(ms / 1000.0);
    const double lo =
        std::chrono::duration_cast<Seconds>(Clock::TimePoint::min().time_since_epoch()).count();
    const double hi =
        std::chrono::duration_cast<Seconds>(Clock::TimePoint::max().time_since_epoch()).count();
    // The margin of one second at both ends keeps rounding in the double bounds from letting
    // through a value that would overflow the conversion below.
    if (!(secs > lo + 1.0 && secs < hi - 1.0)) return std::nullopt;
    return Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(
        std::chrono::seconds(static_cast<std::int64_t>(secs))));
}

std::string Culture::FormatCurrency(double amount) {
    CultureState& s = State();
    std::lock_guard lock(s.mutex);
    Formatters* f = Current(s);
    // Without ICU data the amount has six decimals and no currency sign: 2.5 gives "2.500000".
    if (f == nullptr) return std::to_string(amount);
    icu::UnicodeString out;
    f->currency->format(amount, out);
    return ToUtf8(out);
}

std::string Culture::FormatNumber(std::int64_t value) {
    CultureState& s = State();
    std::lock_guard lock(s.mutex);
    Formatters* f = Current(s);
    if (f == nullptr) return std::to_string(value);
    icu::UnicodeString out;
    // The integer overload keeps large values exact: 9007199254740993 would lose its last digit as
    // a double and show as ...992.
    f->number->format(static_cast<int64_t>(value), out);
    return ToUtf8(out);
}

}  // namespace vp
