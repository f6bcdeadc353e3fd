#include "trainer/TrainerSearch.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "engine/Log.h"
#include "engine/Random.h"

namespace vp {

namespace {

std::string_view ValueName(Value v) {
    switch (v) {
        case Value::Two:
            return "Two";
        case Value::Three:
            return "Three";
        case Value::Four:
            return "Four";
        case Value::Five:
            return "Five";
        case Value::Six:
            return "Six";
        case Value::Seven:
            return "Seven";
        case Value::Eight:
            return "Eight";
        case Value::Nine:
            return "Nine";
        case Value::Ten:
            return "Ten";
        case Value::Jack:
            return "Jack";
        case Value::Queen:
            return "Queen";
        case Value::King:
            return "King";
        case Value::Ace:
            return "Ace";
        case Value::Joker:
            return "Joker";
        case Value::WildTwo:
            return "WildTwo";
        case Value::Nothing:
            return "Nothing";
    }
    return "?";
}

std::string_view SuitName(Suit s) {
    switch (s) {
        case Suit::Spade:
            return "Spade";
        case Suit::Heart:
            return "Heart";
        case Suit::Diamond:
            return "Diamond";
        case Suit::Club:
            return "Club";
    }
    return "?";
}

// A log line built in a fixed buffer, so that logging costs no allocation.
class LineBuffer {
  public:
    LineBuffer& operator<<(std::string_view text) {
        const std::size_t n = std::min(text.size(), buffer.size() - length);
        std::copy_n(text.data(), n, buffer.data() + length);
        length += n;
        return *this;
    }
    LineBuffer& operator<<(int value) { return Number(value); }
    LineBuffer& operator<<(float value) { return Number(value); }
    std::string_view View() const { return {buffer.data(), length}; }

  private:
    template <typename T>
    LineBuffer& Number(T value) {
        const auto r = std::to_chars(buffer.data() + length, buffer.data() + buffer.size(), value);
        if (r.ec == std::errc{}) length = static_cast<std::size_t>(r.ptr - buffer.data());
        return *this;
    }
    std::array<char, 256> buffer{};
    std::size_t length = 0;
};

}  // namespace

void RangeGenerator::DrawPartners(std::span<int> partners) {
    const int n = static_cast<int>(partners.size());
    for (int k = 0; k < n; ++k) partners[static_cast<std::size_t>(k)] = Range(0, n - k);
}

int SharedRandomRange::Range(int minInclusive, int maxExclusive) {
    return Random::Range(minInclusive, maxExclusive);
}

SharedRandomRange& SharedRandomRange::instance() {
    static SharedRandomRange shared;
    return shared;
}

void TrainerRandom::Seed(std::uint64_t seed) {
    // Spread the seed over the four words (splitmix64), so that no seed gives the all-zero state.
    for (std::uint64_t& word : s) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = z ^ (z >> 31);
    }
}

void TrainerRandom::SeedFromShared() {
    constexpr int kBits = 30;
    std::uint64_t seed = 0;
    for (int k = 0; k < 3; ++k) {
        seed = (seed << kBits) ^ static_cast<std::uint64_t>(Random::Range(0, 1 << kBits));
    }
    Seed(seed);
}

namespace {

using XoshiroState = std::array<std::uint64_t, 4>;

inline std::uint64_t XoshiroNext(XoshiroState& s) {
    const auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

// A value in [0, width) for 0 < width, from the top 32 bits of a 32 x 32 product; draws whose
// low half falls below 2^32 mod width are rejected, so every value is equally likely. half is
// the first 32 random bits; more are drawn only on a rejection.
inline std::uint32_t XoshiroBelow(XoshiroState& s, std::uint32_t half, std::uint32_t width) {
    std::uint64_t m = std::uint64_t{half} * width;
    auto low = static_cast<std::uint32_t>(m);
    if (low < width) {
        const std::uint32_t threshold = (0u - width) % width;
        while (low < threshold) {
            m = (XoshiroNext(s) >> 32) * width;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

}  // namespace

int TrainerRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // An int range is at most 2^32 - 1 wide.
    const auto width = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                  static_cast<std::int64_t>(minInclusive));
    const auto half = static_cast<std::uint32_t>(XoshiroNext(s) >> 32);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + XoshiroBelow(s, half, width));
}

void TrainerRandom::DrawPartners(std::span<int> partners) {
    // Two partners from each 64-bit draw, one from each half. The state is worked on in a local
    // copy so that it stays in registers.
    XoshiroState st = s;
    const auto n = static_cast<std::uint32_t>(partners.size());
    std::uint32_t k = 0;
    for (; k + 1 < n; k += 2) {
        const std::uint64_t draw = XoshiroNext(st);
        partners[k] =
            static_cast<int>(XoshiroBelow(st, static_cast<std::uint32_t>(draw >> 32), n - k));
        partners[k + 1] =
            static_cast<int>(XoshiroBelow(st, static_cast<std::uint32_t>(draw), n - k - 1));
    }
    if (k < n) {
        partners[k] = static_cast<int>(
            XoshiroBelow(st, static_cast<std::uint32_t>(XoshiroNext(st) >> 32), n - k));
    }
    s = st;
}

TrainerSearch::TrainerSearch(HandDetector& detector) : random(&ownRandom), detector(&detector) {}

TrainerSearch::TrainerSearch(RangeGenerator& random, HandDetector& detector)
    : random(&random), detector(&detector) {}

bool TrainerSearch::ArgumentsUsable(int betIncrement, std::size_t pileSize) {
    LineBuffer line;
    if (betIncrement < 1 || betIncrement > 5) {
        Log::Error(
            (line << "Trainer: the bet must be 1 to 5 credits, not " << betIncrement).View());
        return false;
    }
    if (pileSize < 5 || pileSize > static_cast<std::size_t>(kMaxPile)) {
        Log::Error((line << "Trainer: a pile of " << static_cast<int>(pileSize)
                         << " cards cannot be searched")
                       .View());
        return false;
    }
    return true;
}

bool TrainerSearch::Begin(const Paytable& paytable, int betIncrement,
                          const std::array<Card, 5>& hand, std::span<const Card> pile) {
    state = State::Idle;
    if (!ArgumentsUsable(betIncrement, pile.size())) return false;
    std::array<int, kMaxPile> codes{};
    for (std::size_t i = 0; i < pile.size(); ++i) codes[i] = pile[i].Code();
    return Begin(paytable, betIncrement, hand, std::span<const int>(codes.data(), pile.size()));
}

bool TrainerSearch::Begin(const Paytable& paytable, int betIncrement,
                          const std::array<Card, 5>& hand, std::span<const int> pileCodes) {
    state = State::Idle;
    if (!ArgumentsUsable(betIncrement, pileCodes.size())) return false;

    {
        LineBuffer line;
        Log::Info((line << "Start trainer for: " << paytable.modeName).View());
    }
    {
        LineBuffer line;
        line << "HAND: ";
        for (int i = 0; i < 5; ++i) {
            if (i > 0) line << " - ";
            line << ValueName(hand[i].value) << "/" << SuitName(hand[i].suit);
        }
        Log::Info(line.View());
    }

    if (random == &ownRandom) ownRandom.SeedFromShared();
    this->paytable = &paytable;
    this->betIncrement = betIncrement;
    detector->SetPaytable(&paytable);
    startTime = std::chrono::steady_clock::now();

    cardsHoldNum = 5;
    combinationCounter = 0;
    highestVal = -1;
    creditsFromCombination.fill(0);
    holdCombinations.fill(HoldPattern{});
    resultHand.fill(kNoCard);
    result = TrainerResult{};

    remainingCount = static_cast<int>(pileCodes.size());
    std::copy(pileCodes.begin(), pileCodes.end(), remainingCards.begin());
    for (int i = 0; i < 5; ++i) modHand[i] = hand[i].Code();

    state = State::Evaluating;
    return true;
}

void TrainerSearch::StepPattern() {
    if (state != State::Evaluating) return;
    // The game shares the detector; put our variant back before using it.
    detector->SetPaytable(paytable);
    if (combinationCounter < kPatternCount) {
        EvaluatePattern();
    } else {
        Finish();
    }
}

void TrainerSearch::RunToEnd() {
    while (state == State::Evaluating) StepPattern();
}

HoldPattern TrainerSearch::PatternAt(int index) {
    const int bits = kPatternCount - 1 - index;
    return {(bits >> 4) & 1, (bits >> 3) & 1, (bits >> 2) & 1, (bits >> 1) & 1, bits & 1};
}

void TrainerSearch::ShuffleDeck(std::span<int> cards, RangeGenerator& random) {
    // The partner comes from 0..i-1, never i itself, as in the game's own deck shuffle.
    const int n = static_cast<int>(cards.size());
    if (n < 2) return;
    if (n > kMaxPile) {
        for (int i = n - 1; i >= 1; --i) {
            std::swap(cards[static_cast<std::size_t>(i)],
                      cards[static_cast<std::size_t>(random.Range(0, i))]);
        }
        return;
    }
    std::array<int, kMaxPile> partners;
    random.DrawPartners(std::span<int>(partners.data(), static_cast<std::size_t>(n - 1)));
    for (int i = n - 1; i >= 1; --i) {
        std::swap(cards[static_cast<std::size_t>(i)],
                  cards[static_cast<std::size_t>(partners[static_cast<std::size_t>(n - 1 - i)])]);
    }
}

void TrainerSearch::Quicksort(std::span<int> values, std::span<HoldPattern> patterns, int left,
                              int right) {
    int i = left;
    int j = right;
    const int pivot = values[static_cast<std::size_t>((left + right) / 2)];
    while (i <= j) {
        while (values[static_cast<std::size_t>(i)] < pivot) ++i;
        while (values[static_cast<std::size_t>(j)] > pivot) --j;
        if (i <= j) {
            std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
            std::swap(patterns[static_cast<std::size_t>(i)], patterns[static_cast<std::size_t>(j)]);
            ++i;
            --j;
        }
    }
    if (left < j) Quicksort(values, patterns, left, j);
    if (i < right) Quicksort(values, patterns, i, right);
}

int TrainerSearch::TrimmedSum(std::span<int, kSamples> samples) {
    std::sort(samples.begin(), samples.end());
    int sum = 0;
    for (int k = kTrim; k < kSamples - kTrim; ++k) sum += samples[static_cast<std::size_t>(k)];
    return sum;
}

void TrainerSearch::EvaluatePattern() {
    const HoldPattern pattern = PatternAt(combinationCounter);
    int held = 0;
    for (int i = 0; i < 5; ++i) {
        if (pattern[i] == 1) tmpHand[held++] = modHand[i];
    }

    const std::span<int> pile(remainingCards.data(), static_cast<std::size_t>(remainingCount));
    for (int s = 0; s < kSamples; ++s) {
        // Shuffled again from wherever the last sample left it; holding all five still shuffles.
        ShuffleDeck(pile, *random);
        for (int k = held; k < 5; ++k) tmpHand[k] = pile[static_cast<std::size_t>(k - held)];
        samples[static_cast<std::size_t>(s)] = detector->GetCoinValueForHand(tmpHand, betIncrement);
    }
    const int sum = TrimmedSum(samples);

    creditsFromCombination[combinationCounter] = sum;
    holdCombinations[combinationCounter] = pattern;
    ++combinationCounter;

    // The best so far, for the log only: on equal sums the hold with fewer cards wins, and of
    // two with as many cards the earlier one stays.
    if (sum > highestVal || (sum == highestVal && held < cardsHoldNum)) {
        highestVal = sum;
        cardsHoldNum = held;
        for (int i = 0; i < 5; ++i) resultHand[i] = pattern[i] == 1 ? modHand[i] : kNoCard;
    }
}

void TrainerSearch::Finish() {
    Quicksort(creditsFromCombination, holdCombinations, 0, kPatternCount - 1);
    float total = 0.0f;
    for (int k = 0; k < kPatternCount; ++k) {
        result.entries[k] = TrainerEntry{holdCombinations[k], creditsFromCombination[k]};
        total += static_cast<float>(creditsFromCombination[k]);
    }
    result.winPerc = total / static_cast<float>(betIncrement * kSamples * kPatternCount);
    state = State::Finished;

    {
        LineBuffer line;
        Log::Info((line << "Return value: " << result.winPerc).View());
    }
    {
        LineBuffer line;
        line << "Optimal Choice: ";
        for (int code : resultHand) line << code << " | ";
        Log::Info(line.View());
    }
    {
        const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - startTime;
        LineBuffer line;
        Log::Info((line << "Time: " << elapsed.count()).View());
    }
}

}  // namespace vp
