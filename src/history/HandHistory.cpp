/*
 * Writes played hands to the table "hands" and reads them back as records. The constructor
 * registers the table and takes the next session number. AddHand then puts a hand and its exact
 * values into the caller's batch, and AddDoubleUp updates the newest row. The static readers share
 * Select, which turns each row into a HandRecord through FromRow, so they need a store but no
 * HandHistory object.
 */
#include "history/HandHistory.h"

#include <chrono>

#include "analysis/HoldMasks.h"
#include "cards/CardText.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace vp {

namespace {

// The columns best, heldEV and bestEV may be null, for a hand that could not be valued. The id is
// left to the database, which numbers a new row one above the highest present; the pruning and the
// double-up update rely on that order.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS hands ("
    " id INTEGER PRIMARY KEY,"
    " time INTEGER NOT NULL,"
    " session INTEGER NOT NULL,"
    " variant TEXT NOT NULL,"
    " mode TEXT NOT NULL,"
    " bet INTEGER NOT NULL,"
    " coinValue INTEGER NOT NULL,"
    " staked INTEGER NOT NULL,"
    " dealt TEXT NOT NULL,"
    " held TEXT NOT NULL,"
    " best TEXT,"
    " heldEV REAL,"
    " bestEV REAL,"
    " mistake INTEGER NOT NULL DEFAULT 0,"
    " final TEXT NOT NULL,"
    " combination TEXT NOT NULL,"
    " combinationName TEXT NOT NULL,"
    " paid INTEGER NOT NULL,"
    " doubleUps INTEGER NOT NULL DEFAULT 0,"
    " doubleUpResult INTEGER NOT NULL DEFAULT 0,"
    " bankroll INTEGER NOT NULL"
    ");"
    "CREATE INDEX IF NOT EXISTS hands_session ON hands (session);";

// The parameters stand in the order of the Row built in AddHand, so a change here needs the same
// change there. The columns doubleUps and doubleUpResult are left out and start at their default
// 0.
constexpr const char* kInsert =
    "INSERT INTO hands (time, session, variant, mode, bet, coinValue, staked, dealt, held, best,"
    " heldEV, bestEV, mistake, final, combination, combinationName, paid, bankroll)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";
// The oldest hands beyond the limit go with each new one.
constexpr const char* kPrune = "DELETE FROM hands WHERE id <= (SELECT max(id) FROM hands) - ?1";
// A double-up pick belongs to the payout of the last hand played.
constexpr const char* kDoubleUp =
    "UPDATE hands SET doubleUps = doubleUps + 1, doubleUpResult = ?1, bankroll = ?2"
    " WHERE id = (SELECT max(id) FROM hands)";

// FromRow reads these 21 columns by position, so their order and number must match its indices.
constexpr const char* kColumns =
    "SELECT id, time, session, variant, mode, bet, coinValue, staked, dealt, held, best, heldEV,"
    " bestEV, mistake, final, combination, combinationName, paid, doubleUps, doubleUpResult,"
    " bankroll FROM hands";

using RecValue = PreferenceStore::RecordValue;
using Row = PreferenceStore::RecordRow;

// Takes a number stored in either form, cutting off the fraction of a real one; null or text gives
// 0.
std::int64_t Int(const RecValue& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
    if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return 0;
}
double Real(const RecValue& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* n = std::get_if<std::int64_t>(&v)) return static_cast<double>(*n);
    return 0;
}
// A null becomes "", which is how a record without a best hold is told apart.
std::string Text(const RecValue& v) {
    if (const auto* t = std::get_if<std::string>(&v)) return *t;
    return {};
}

HandRecord FromRow(const Row& r) {
    HandRecord h;
    // A row that is too short gives a record of defaults instead of reading past its end.
    if (r.size() < 21) return h;
    h.id = Int(r[0]);
    h.time = Int(r[1]);
    h.session = Int(r[2]);
    h.variant = Text(r[3]);
    h.mode = Text(r[4]);
    h.bet = static_cast<int>(Int(r[5]));
    h.coinsPerBet = Int(r[6]);
    h.staked = Int(r[7]);
    h.dealt = Text(r[8]);
    h.held = Text(r[9]);
    h.best = Text(r[10]);
    // The null has to be looked for in the raw column, because Real turns it into 0, which is also
    // a possible value.
    h.valued = !std::holds_alternative<std::nullptr_t>(r[11]) && !h.best.empty();
    h.heldEV = Real(r[11]);
    h.bestEV = Real(r[12]);
    h.mistake = h.valued && Int(r[13]) != 0;
    h.final = Text(r[14]);
    h.combination = Text(r[15]);
    h.combinationName = Text(r[16]);
    h.paid = Int(r[17]);
    h.doubleUps = static_cast<int>(Int(r[18]));
    h.doubleUpResult = Int(r[19]);
    h.bankroll = Int(r[20]);
    return h;
}

// The tail is joined to the SQL text as it is, so values to filter by go in through the parameters
// in values.
std::vector<HandRecord> Select(PreferenceStore& store, const std::string& tail, const Row& values) {
    std::vector<HandRecord> out;
    // A store without the table (never played on) has no hands.
    store.Query(std::string(kColumns) + tail, values,
                [&](const Row& r) { out.push_back(FromRow(r)); });
    return out;
}

}  // namespace

PreferenceStore::RecordTable HandHistory::Table() {
    return {"hands", kTableVersion, kCreate};
}

HandHistory::HandHistory(PreferenceStore& store, std::int64_t limit)
    : store_(store), limit_(limit < 1 ? 1 : limit), values_(std::make_unique<ExactHandValues>()) {
    // The table is registered before the query below reads from it.
    store_.AddRecordTable(Table());
    // With sessions up to 4 stored this one is 5; an empty table gives 0 + 1 = 1. The number is
    // derived from stored hands, so a session that ends without one leaves its number to the next.
    store_.Query("SELECT coalesce(max(session), 0) + 1 FROM hands", {},
                 [&](const Row& r) { session_ = r.empty() ? 1 : Int(r[0]); });
}

void HandHistory::SetValueSource(std::unique_ptr<HandValueSource> source) {
    // A null source is ignored, so values_ can be used in AddHand without a check.
    if (source) values_ = std::move(source);
}

void HandHistory::AddHand(const PlayedHand& hand, const Paytable& paytable,
                          PreferenceStore::Batch& batch) {
    const std::optional<HandValues> v =
        values_->ValuesOf(paytable, hand.bet, hand.dealt, hand.heldMask);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::Now().time_since_epoch()).count();
    // The order is that of the parameters in kInsert. The stake is multiplied in 64 bits: bet 5 at
    // 25 coins stores 125. Without values the hold columns become null and mistake 0.
    Row row{std::int64_t{now},
            session_,
            hand.variant,
            hand.mode,
            std::int64_t{hand.bet},
            hand.coinsPerBet,
            std::int64_t{hand.bet} * hand.coinsPerBet,
            HandToText(hand.dealt),
            HoldPatternText(hand.heldMask),
            v ? RecValue(HoldPatternText(v->bestMask)) : RecValue(nullptr),
            v ? RecValue(v->heldEV) : RecValue(nullptr),
            v ? RecValue(v->bestEV) : RecValue(nullptr),
            std::int64_t{v && v->mistake ? 1 : 0},
            HandToText(hand.final),
            hand.combination,
            hand.combinationName,
            hand.paid,
            hand.bankroll};
    batch.Execute(kInsert, std::move(row));
    // Queued after the insert, so that max(id) is the new hand: at id 250 and a limit of 100, ids
    // up to 150 go and 151 to 250 stay.
    batch.Execute(kPrune, {limit_});
}

void HandHistory::AddDoubleUp(std::int64_t result, std::int64_t bankroll,
                              PreferenceStore::Batch& batch) {
    // The row is found by the highest id, so this has to follow the AddHand of the same payout.
    // The count grows while the result is replaced: picks leaving 40 and then 0 give 2 picks and a
    // result of 0.
    batch.Execute(kDoubleUp, {result, bankroll});
}

std::vector<HandRecord> HandHistory::Recent(PreferenceStore& store, std::int64_t count,
                                            bool mistakesOnly) {
    // A negative count is raised to 0, since the database would take a negative LIMIT as no limit.
    return Select(
        store,
        std::string(mistakesOnly ? " WHERE mistake <> 0" : "") + " ORDER BY id DESC LIMIT ?1",
        {count < 0 ? std::int64_t{0} : count});
}

std::vector<HandRecord> HandHistory::All(PreferenceStore& store) {
    return Select(store, " ORDER BY id", {});
}

std::vector<HandRecord> HandHistory::OfSession(PreferenceStore& store, std::int64_t session) {
    return Select(store, " WHERE session = ?1 ORDER BY id", {session});
}

std::vector<HandRecord> HandHistory::OfVariant(PreferenceStore& store, const std::string& variant) {
    return Select(store, " WHERE variant = ?1 ORDER BY id", {variant});
}

std::int64_t HandHistory::LastSession(PreferenceStore& store) {
    std::int64_t last = 0;
    store.Query("SELECT coalesce(max(session), 0) FROM hands", {},
                [&](const Row& r) { last = r.empty() ? 0 : Int(r[0]); });
    return last;
}

}  // namespace vp
