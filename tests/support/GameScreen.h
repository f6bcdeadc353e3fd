#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/HeadlessDriver.h"
#include "cards/CardText.h"
#include "engine/Culture.h"
#include "engine/Element.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/SoundPool.h"
#include "game/GameCore.h"
#include "game/GameServices.h"
#include "table/UICard.h"
#include "variants/VariantCatalogue.h"

namespace vp::test {

// The game screen driven headlessly at 10 ms a frame, from a fresh store and a seeded
// generator. Hands are put on the table through the debug deal, the path a developer takes.
class GameScreenTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.01;

    void SetUp() override {
        Preferences::OpenInMemory();
        Culture::Set("en-US");
        Random::Seed(11);
        GameRound::CurrentPaytable.reset();
        GameServices::Set(GameServices::Quiet());  // no gift, no ads unless a test brings them
    }
    void TearDown() override {
        GameRound::CurrentPaytable.reset();
        GameServices::Set(nullptr);
    }

    // Loads the game screen (a variant name chooses CurrentPaytable first).
    void Start(std::string_view variant = {}) {
        if (!variant.empty()) GameRound::CurrentPaytable = VariantCatalogue::Create(variant);
        driver.LoadScreen("game");
        ASSERT_EQ(driver.ScreenName(), "game");
        Element* e = driver.Find("GameCore");
        ASSERT_NE(e, nullptr);
        core = e->GetComponent<GameCore>();
        ASSERT_NE(core, nullptr);
        ClearSounds();
    }

    GameCore& Core() { return *core; }
    const std::string& Text(std::string_view path) { return driver.Text(path); }
    bool Visible(std::string_view path) { return driver.Visible(path); }
    void Wait(double seconds) { driver.Seconds(seconds); }

    std::array<Card, 5> Parse(std::string_view hand) {
        std::array<Card, 5> cards{};
        std::string error;
        EXPECT_TRUE(ParseHandLine(hand, *GameRound::CurrentPaytable->deck, cards, error)) << error;
        return cards;
    }

    // Deals exactly these five cards and waits until DRAW is offered.
    void DealHand(std::string_view hand) {
        const auto c = Parse(hand);
        core->DebugDeal(c[0], c[1], c[2], c[3], c[4]);
        Wait(0.55);
    }

    // Touches the given card views (1..5) to toggle their holds.
    void Hold(std::initializer_list<int> cards) {
        for (int n : cards) {
            ASSERT_TRUE(driver.Touch("Card" + std::to_string(n)));
            ASSERT_TRUE(driver.Release());
        }
    }

    // DRAW, then waits until the round is paid.
    void DrawAndWait() {
        ASSERT_TRUE(driver.Press("DealButton"));
        Wait(0.6);
    }

    // The ids played through the sound pool since the last ClearSounds, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> ids;
        const RecordingSoundPool* pool = RecordingSoundPool::Latest();
        if (pool == nullptr) return ids;
        for (std::size_t i = soundsSeen_; i < pool->playbacks.size(); ++i)
            ids.push_back(std::filesystem::path(pool->playbacks[i].path).stem().string());
        return ids;
    }
    void ClearSounds() {
        const RecordingSoundPool* pool = RecordingSoundPool::Latest();
        soundsSeen_ = pool == nullptr ? 0 : pool->playbacks.size();
    }
    bool Played(std::string_view id) const {
        for (const auto& s : Sounds())
            if (s == id) return true;
        return false;
    }

    HeadlessDriver driver{kStep};
    GameCore* core = nullptr;

  private:
    std::size_t soundsSeen_ = 0;
};

}  // namespace vp::test
