// `--hold chart`: holds what the strategy chart of the table's paytable says, as a player who
// learnt the chart would. The chart comes from the run's data directory when it is cached there,
// else it is worked out at the first hand (a few seconds) and kept there.
#include <memory>

#include "analysis/strategy/ChartFile.h"
#include "analysis/strategy/ChartPlayer.h"
#include "app/HoldStrategy.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"

namespace vp {

namespace {

constexpr int kChartLines = 40;

class ChartHold : public HoldStrategy {
  public:
    std::array<bool, 5> ChooseHolds(const HoldSituation& s) override {
        const std::uint64_t key = ChartKey(s.paytable, s.betNumber, kChartLines);
        if (!player || key != playerKey || &s.paytable != playerTable) {
            ObtainedChart chart =
                ObtainChart(s.paytable, s.betNumber, kChartLines, DataDirectory::Get(), 0,
                            [](const std::string& line) { Log::Warning("chart: " + line); });
            player = std::make_unique<ChartPlayer>(s.paytable, std::move(chart.lines));
            playerKey = key;
            playerTable = &s.paytable;
        }
        const int hold = player->Choose(s.dealt).hold;
        std::array<bool, 5> held{};
        for (std::size_t i = 0; i < 5; ++i) held[i] = ((hold >> i) & 1) != 0;
        return held;
    }

  private:
    std::unique_ptr<ChartPlayer> player;
    std::uint64_t playerKey = 0;
    const Paytable* playerTable = nullptr;
};

}  // namespace

VP_REGISTER_HOLD_STRATEGY("chart", "hold what the paytable's strategy chart says", ChartHold);

}  // namespace vp
