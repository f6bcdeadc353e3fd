#pragma once

#include <cstdint>

namespace vp {

// The bankroll as the store holds it under "coins", read whatever SQLite type it was stored
// as: the decimal text the game writes (spaces around it allowed), an INTEGER (a tool's
// `prefs set coins N --int`, a hand edit) or a REAL with a whole value. Nothing stored, or the
// empty text, is a new player's 2000, written first. A value read from any other form is
// stored again as its decimal text. A value that cannot be read as a bankroll is never simply
// replaced: its old content is logged and kept beside the key under
// "coins.unreadable-YYYYMMDD-HHMMSS" (written together with the new "2000"), and play starts
// again from 2000.
std::int64_t ReadStoredBankroll();

}  // namespace vp
