/*
 * Estimates by random sampling what each of the 32 ways to hold a hand is worth. Begin checks the
 * arguments and copies hand and pile as card codes; until it succeeds, StepPattern does nothing.
 * Each step then shuffles the copied pile for every sample, has the detector price the completed
 * hand and stores the trimmed sum under combinationCounter, which also picks the pattern. Once the
 * counter reaches 32, the next step sorts sums and patterns together and fills the result.
 */
#include "trainer/TrainerSearch.h"

#include <algorithm>
#include <charconv>
#include <string_view>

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
        // Text that does not fit is cut, but a number is left out whole: to_chars reports an error
        // and length stays put.
        const auto r = std::to_chars(buffer.data() + length, buffer.data() + buffer.size(), value);
        if (r.ec == std::errc{}) length = static_cast<std::size_t>(r.ptr - buffer.data());
        return *this;
    }
    std::array<char, 256> buffer{};
    std::size_t length = 0;
};

}  // namespace

// Drops each deck card that SameCard matches with one of the hand; a hand card absent from the
// deck removes nothing.
std::vector<Card> PileWithoutHand(const Deck& deck, const std::array<Card, 5>& hand) {
    std::vector<Card> pile;
    pile.reserve(deck.cards.size());
    for (const Card& c : deck.cards) {
        bool dealt = false;
        for (const Card& h : hand) dealt = dealt || SameCard(c, h);
        if (!dealt) pile.push_back(c);
    }
    return pile;
}

TrainerSearch::TrainerSearch(RangeGenerator& random, HandDetector& detector, TrainerLog log)
    : random(&random), detector(&detector), log(log) {}

// Later code relies on these limits: holding nothing draws five cards, remainingCards has kMaxPile
// entries, and a bet of at least 1 keeps the divisor in Finish above zero.
bool TrainerSearch::ArgumentsUsable(int betIncrement, std::size_t pileSize) const {
    LineBuffer line;
    if (betIncrement < 1 || betIncrement > 5) {
        line << "Trainer: the bet must be 1 to 5 credits, not " << betIncrement;
    } else if (pileSize < 5 || pileSize > static_cast<std::size_t>(kMaxPile)) {
        line << "Trainer: a pile of " << static_cast<int>(pileSize) << " cards cannot be searched";
    } else {
        return true;
    }
    if (log.error != nullptr) log.error(line.View());
    return false;
}

bool TrainerSearch::Begin(const Paytable& paytable, int betIncrement,
                          const std::array<Card, 5>& hand, std::span<const Card> pile) {
    // Idle comes first, so a refused Begin also ends a search that was under way.
    state = State::Idle;
    if (!ArgumentsUsable(betIncrement, pile.size())) return false;

    if (log.info != nullptr) {
        LineBuffer title;
        log.info((title << "Start trainer for: " << paytable.modeName).View());
        LineBuffer cards;
        cards << "HAND: ";
        for (int i = 0; i < 5; ++i) {
            if (i > 0) cards << " - ";
            cards << ValueName(hand[i].value) << "/" << SuitName(hand[i].suit);
        }
        log.info(cards.View());
    }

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

    remainingCount = static_cast<int>(pile.size());
    for (std::size_t i = 0; i < pile.size(); ++i) remainingCards[i] = pile[i].Code();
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
    // Counts down from 31 and reads the bits from the high end: index 5 gives 26, binary 11010,
    // which holds cards 1, 2 and 4.
    const int bits = kPatternCount - 1 - index;
    return {(bits >> 4) & 1, (bits >> 3) & 1, (bits >> 2) & 1, (bits >> 1) & 1, bits & 1};
}

void TrainerSearch::ShuffleDeck(std::span<int> cards, RangeGenerator& random) {
    // The partner comes from 0..i, i itself included, as in the game's own deck shuffle: every
    // order is equally likely, so a drawn card can come up again in the next sample.
    const int n = static_cast<int>(cards.size());
    // With no entries, n - 1 would turn into a huge size in the span below.
    if (n < 2) return;
    // Too long for the partners array, so each partner is drawn on its own; a search never gets
    // here, because Begin refuses such piles.
    if (n > kMaxPile) {
        for (int i = n - 1; i >= 1; --i) {
            std::swap(cards[static_cast<std::size_t>(i)],
                      cards[static_cast<std::size_t>(random.Range(0, i + 1))]);
        }
        return;
    }
    std::array<int, kMaxPile> partners;
    random.DrawPartners(std::span<int>(partners.data(), static_cast<std::size_t>(n - 1)));
    // Partners are used in drawing order: with 48 cards, entry 47 takes partners[0], drawn from
    // 0..47, and entry 1 takes partners[46], drawn from 0..1.
    for (int i = n - 1; i >= 1; --i) {
        std::swap(cards[static_cast<std::size_t>(i)],
                  cards[static_cast<std::size_t>(partners[static_cast<std::size_t>(n - 1 - i)])]);
    }
}

// Partitions around the middle value. Both scans stop at values equal to the pivot, so equal sums
// are swapped too and change order. If all 32 sums are equal, each level reverses its range, and
// the last entry ends up as evaluation index 10, the hold 10101. Another pivot or comparison could
// change such recommendations.
void TrainerSearch::Quicksort(std::span<int> values, std::span<HoldPattern> patterns, int left,
                              int right) {
    int i = left;
    int j = right;
    const int pivot = values[static_cast<std::size_t>((left + right) / 2)];
    while (i <= j) {
        while (values[static_cast<std::size_t>(i)] < pivot) ++i;
        while (values[static_cast<std::size_t>(j)] > pivot) --j;
        // Equality counts too: when both meet on one entry the swap changes nothing, but i and j
        // must still pass each other or the loop would not end.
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

// Ten payouts of 4000 among 990 zeros give 0, because the ten highest samples are dropped. The
// caller's array is left sorted.
int TrainerSearch::TrimmedSum(std::span<int, kSamples> samples) {
    std::sort(samples.begin(), samples.end());
    int sum = 0;
    for (int k = kTrim; k < kSamples - kTrim; ++k) sum += samples[static_cast<std::size_t>(k)];
    return sum;
}

void TrainerSearch::EvaluatePattern() {
    const HoldPattern pattern = PatternAt(combinationCounter);
    int held = 0;
    // Held cards are packed to the front: pattern 10101 puts cards 1, 3 and 5 into slots 0 to 2,
    // and each sample fills slots 3 and 4 from the pile.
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
    // The divisor counts all 1000 samples a hold, while each sum has 980. If every sample paid 5
    // on a bet of 5, each sum would be 4900 and winPerc 156800 / 160000 = 0.98.
    result.winPerc = total / static_cast<float>(betIncrement * kSamples * kPatternCount);
    // Set before the log check, so a silent search finishes too.
    state = State::Finished;

    if (log.info == nullptr) return;
    LineBuffer ret;
    log.info((ret << "Return value: " << result.winPerc).View());
    LineBuffer choice;
    choice << "Optimal Choice: ";
    for (int code : resultHand) choice << code << " | ";
    log.info(choice.View());
    // Measured from Begin, so the time between steps is included.
    const std::chrono::duration<float> elapsed = std::chrono::steady_clock::now() - startTime;
    LineBuffer time;
    log.info((time << "Time: " << elapsed.count()).View());
}

}  // namespace vp
