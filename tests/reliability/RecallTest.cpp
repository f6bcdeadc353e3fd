// A round cut off at each point the store records it (after the deal, after holds, after DRAW,
// in a double-up before the pick), then the program started again and the player's way back
// taken through the menus: start screen, mode selection, DEUCES WILD. The table must come back
// exactly as it was, nothing staked anew, and the round must end as the same round played
// without the cut ends. Everything is driven by element name, as a player would.
#include <gtest/gtest.h>

#include <string>

#include "Halyard/FrameworkFixture.h"
#include "Halyard/PrefKeys.h"
#include "cards/CardText.h"
#include "engine/Element.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "game/GameCore.h"
#include "game/GameRound.h"
#include "rewards/CoinGift.h"
#include "screens/StartScreen.h"
#include "table/UICard.h"

namespace vp {
namespace {

enum class Cut { AfterDeal, AfterHolds, AfterDraw, InDoubleUp };

class Recall : public test::FrameworkTest {
  protected:
    void TearDown() override {
        GameRound::CurrentPaytable.reset();
        GameRound::ResumableRound.reset();
        FrameworkTest::TearDown();
    }

    // A new process: nothing of the last one but the store (and the clock) is left, and its
    // generator is seeded anew.
    void NewProcess(unsigned seed) {
        FreshProcess();
        GameRound::coins = -1;
        GameRound::coinsPerBet = 77;
        Random::Seed(seed);
        Start(ConfigWith([](nlohmann::json&) {}));
    }

    void Press(const std::string& path) {
        const DriverResult r = Driver().Press(path);
        ASSERT_TRUE(r.ok) << path << ": " << r.message;
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(Driver().Touch(path).ok) << path;
        ASSERT_TRUE(Driver().Release().ok) << path;
    }

    // The start screen (which goes on by itself at the first launch), mode selection, and the
    // game in DEUCES WILD.
    void OpenDeucesWild() {
        Driver().LoadScreen("startScreen");
        Frames(2);
        if (Driver().ScreenName() == "startScreen") {
            Press("StartButton");
            Frames(2);
        }
        ASSERT_EQ(Driver().ScreenName(), "modeSelection");
        Press("PTDeucesWild");
        Frames(2);
        ASSERT_EQ(Driver().ScreenName(), "game");
        ASSERT_EQ(Driver().Text("ModeName"), "DEUCES WILD");
    }

    GameCore& Core() { return *Driver().Find("GameCore")->GetComponent<GameCore>(); }

    // The table as the player sees it, with the faces of the cards still face down.
    std::string Table() {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            const UICard& view = Core().CardView(i);
            out += CardToText(Card(view.cardSuit, view.cardValue)) +
                   (view.IsFaceShown() ? "" : "(down)") + (view.IsHolded() ? "(held)" : "") +
                   (view.isDoubleUpGame ? "(pick)" : "") + " ";
        }
        for (const char* text : {"BetText", "CashText", "CreditsText", "StatusText", "WinText",
                                 "DealButton/Text", "CreditsButton/Text"})
            out += "| " + Driver().Text(text) + " ";
        out += Driver().Visible("DoubleButton") ? "| double" : "| no double";
        out += Driver().Interactable("DealButton") ? ", deal on" : ", deal off";
        return out;
    }
    std::string Store() { return PrefKeys::coins.Get() + " | " + PrefKeys::roundInPlay.Get(); }

    // From a fresh install (in a new process) to the cut, at bet 3.
    void PlayTo(Cut cut) {
        CoinGift::getInstance().receiveGift();  // no gift popup over the table
        OpenDeucesWild();
        Press("Bet1Button");
        Press("Bet1Button");
        if (cut == Cut::InDoubleUp) {
            // Hands held whole until one pays.
            for (int hand = 0; hand < 40 && !Driver().Visible("DoubleButton"); ++hand) {
                Press("DealButton");
                Frames(6);
                for (int card = 1; card <= 5; ++card) Tap("Card" + std::to_string(card));
                Press("DealButton");
                Frames(2);
            }
            ASSERT_TRUE(Driver().Visible("DoubleButton"));
            Press("DoubleButton");
            Frames(2);
            return;
        }
        Press("DealButton");
        Frames(6);
        if (cut == Cut::AfterDeal) return;
        Tap("Card1");
        Tap("Card3");
        Tap("Card4");
        Tap("Card4");  // and let go again
        if (cut == Cut::AfterHolds) return;
        Press("DealButton");  // cut off at once, while the new cards turn
    }

    // The rest of the round, the same whether it was cut or not; the table at its end.
    std::string Finish(Cut cut) {
        if (cut == Cut::AfterDeal) {
            Tap("Card2");
            Tap("Card5");
        }
        if (cut == Cut::InDoubleUp) {
            Tap("Card3");
        } else if (cut != Cut::AfterDraw) {
            Press("DealButton");
        }
        Frames(20);
        return Table() + " | stored " + Store();
    }
};

TEST_F(Recall, ARoundCutOffAtEachStoredPointComesBackExactlyThroughTheMenus) {
    const struct {
        Cut cut;
        const char* name;
    } cases[] = {{Cut::AfterDeal, "after the deal"},
                 {Cut::AfterHolds, "after holds"},
                 {Cut::AfterDraw, "after DRAW"},
                 {Cut::InDoubleUp, "in a double-up before the pick"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round played through without a cut.
        Preferences::OpenInMemory();
        NewProcess(5);
        PlayTo(c.cut);
        if (HasFatalFailure()) return;
        const std::string uncut = Finish(c.cut);

        // The same round, cut off: the process dies (nothing more reaches the store) and the
        // next one starts with a generator of its own.
        Preferences::OpenInMemory();
        NewProcess(5);
        PlayTo(c.cut);
        if (HasFatalFailure()) return;
        const std::string table = Table();
        const std::string stored = Store();
        NewProcess(999);
        ASSERT_EQ(Store(), stored);
        OpenDeucesWild();
        if (HasFatalFailure()) return;
        EXPECT_EQ(Store(), stored) << "nothing staked or given back anew";
        if (c.cut != Cut::AfterDraw) {
            Frames(6);  // the cards turn over again
            EXPECT_EQ(Table(), table);
        }
        EXPECT_EQ(Finish(c.cut), uncut);
        EXPECT_EQ(PrefKeys::roundInPlay.Get(), "");
    }
}

}  // namespace
}  // namespace vp
