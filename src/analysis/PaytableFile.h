#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "cards/Paytable.h"

namespace vp {

// Paytables from JSON, so that players can analyze the tables they meet on real machines:
//
//     {"name": "JACKS OR BETTER 9/6", "deck": "StandardDeck",
//      "rows": [{"combination": "CCRoyalFlush", "pays": [250, 500, 750, 1000, 4000]}, ...]}
//
// "deck" is StandardDeck, DeucesWildDeck, JokerDeck or DeucesAndJokerDeck; "rows" are in
// evaluation order (the first row whose combination holds decides), each a combination class
// name ("CCFlush", see CardCombinationCreator) and five whole, non-negative pays in credits for
// bets of 1 to 5, a zero filled by Paytable::Init with column 1 times the bet. Other keys are
// ignored, so an entry of `vpoker variants --json` is a valid file. At most kMaxPaytableFileRows
// rows, each combination once, pays at most kMaxPaytableFilePay; CCNone and the three combinations
// without a rule are refused.
inline constexpr int kMaxPaytableFileRows = 32;
inline constexpr int kMaxPaytableFilePay = 1000000;
inline constexpr std::size_t kMaxPaytableFileBytes = 1 << 20;

struct PaytableLoad {
    std::unique_ptr<Paytable> paytable;  // Init already run; null on error
    std::string error;                   // one line naming the row or field, when null
};

PaytableLoad ParsePaytableJson(std::string_view text);
PaytableLoad LoadPaytableFile(const std::string& path);

// The paytable a command names: a built-in variant by mode or class name (any letter case), or
// a file; exactly one of the two is given.
PaytableLoad ResolvePaytable(const std::string& variant, const std::string& path);

}  // namespace vp
