/*
 * Draws a random set of prizes from weighted configuration entries and gives each a place on the
 * bar. GeneratePrizes takes its entries from PopulatePrizes, looks for a free place for each, and
 * has CreatePrize turn entry and place into a prize with its amount. The choice of entries and the
 * outcome of a roulette both rest on GetRandomIndex, whose -1 must be caught before it is used as
 * an index.
 */
#include "gameplay/hud/milestones/GameplayMilestonesController.h"

#include "core/logging/LogCategory.h"
#include "core/logging/VandorLogger.h"
#include "economy/EconomyController.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "features/FeatureManager.h"
#include "meta/world/WorldLeagueController.h"

#include <algorithm>

namespace Corvel {

namespace {

using Entry = GameplayMilestonesPrizeConfig;

// Bounds the search for a free place. An entry that finds none in this many draws is dropped, so a
// set can hold fewer prizes than were picked.
constexpr int PlaceAttempts = 12;
/// Places are hundredths, whose differences are not exact as floats.
constexpr float PlaceTolerance = 1e-5f;

// Snaps the draw to whole hundredths: 0.4278 becomes 42.78, then 43, then 0.43.
float DrawPlace(const Entry& entry) {
    return Math::Round(Random::Range(entry.Range.x, entry.Range.y) * 100.f) / 100.f;
}

int RefuseChances(std::string_view message) {
    VandorLogger::LogError(message, LogCategory::Gameplay);
    return -1;
}

} // namespace

// Prizes already in `result` count as neighbours for the new ones and are sorted along with them.
void GameplayMilestonesController::GeneratePrizes(MilestonePrizes& result) const {
    PrizeConfigs picks;
    // The integer range leaves out its upper bound, hence the + 1: limits of 2 and 4 give 2, 3 or
    // 4 picks.
    PopulatePrizes(picks, Random::Range(Config().MinPrizes, Config().MaxPrizes + 1));
    // The late ranges are the narrow ones, so they choose first.
    std::ranges::stable_sort(picks, std::greater{}, [](const Entry& entry) { return entry.Range.x; });
    for (const Entry& entry : picks) {
        for (int attempt = 0; attempt < PlaceAttempts; ++attempt) {
            if (const float place = DrawPlace(entry); !IsThisValueTooNearToAnotherPrize(place, result)) {
                result.push_back(CreatePrize(entry, place));
                break;
            }
        }
    }
    // The crown is added after the search, so it neither blocks a pick's place nor has to keep the
    // minimum distance itself.
    if (WorldLeagueController::UserEnrolled()) {
        result.push_back(FinalPrize(/*isCrown=*/true));
    }
    // Being stable, the sort leaves the crown behind a newly drawn prize that has the same place.
    std::ranges::stable_sort(result, {}, [](const auto& prize) { return prize->Position; });
}

void GameplayMilestonesController::PopulatePrizes(PrizeConfigs& prizes, int numberOfPrizes) const {
    const bool drawsBonusGame = Config().BonusGameWithWeightedChance;
    if (!drawsBonusGame) {
        // Without the weighted chance, one bonus game is put in at place 1 and uses up one of the
        // requested prizes: of 4, only 3 are then drawn. `isAllowed` bars the type from that draw,
        // so it does not come up twice.
        prizes.push_back({"BonusGame", "BonusGame", 50, {1.f, 1.f}});
        --numberOfPrizes;
    }
    const auto isAllowed = [drawsBonusGame](const Entry& entry) {
        if (entry.Type == Entry::PowerupType) {
            return FeatureManager::Configuration().PowerUps.IsEnabled();
        }
        return entry.Type != Entry::BonusGameType || (drawsBonusGame && Config().IncludeBonusGame);
    };
    std::vector<int> weights;
    for (const Entry& entry : _prizesConfig) {
        // A barred entry gets weight 0 instead of being left out, so that positions in `weights`
        // still match those in `_prizesConfig`. Negative weights are raised to 0 because
        // GetRandomIndex refuses a whole list for a single one.
        weights.push_back(isAllowed(entry) ? std::max(entry.Weight, 0) : 0);
    }
    // Also true for an empty list. Leaving here keeps a -1 from GetRandomIndex from indexing
    // `_prizesConfig` below.
    if (std::ranges::all_of(weights, std::logical_not{})) {
        return;
    }
    // Entries are not used up by being drawn, so the same one can be picked several times.
    for (int i = 0; i < numberOfPrizes; ++i) {
        prizes.push_back(_prizesConfig[GetRandomIndex(weights)]);
    }
}

bool GameplayMilestonesController::IsThisValueTooNearToAnotherPrize(float value, const MilestonePrizes& prizes) {
    // With a minimum of 0.1, places 0.3 and 0.4 may come out slightly closer than that as floats.
    // Comparing with 0.09999 still accepts them.
    const float least = Config().MinDistanceBetweenPrizes - PlaceTolerance;
    return std::ranges::any_of(prizes, [&](const auto& prize) { return std::abs(prize->Position - value) < least; });
}

Ref<GameplayMilestonesPrize> GameplayMilestonesController::CreatePrize(const Entry& entry, float place) const {
    auto prize = MakeRef<GameplayMilestonesPrize>();
    prize->Position = place;
    prize->IsRoulette = entry.Type == Entry::RouletteType;
    prize->IsBonusGame = entry.Type == Entry::BonusGameType;
    if (entry.Type == Entry::CurrencyType) {
        prize->Tap = entry.Tap;
        prize->CurrencyAmount = _economy->GetTap(entry.Tap);
    } else if (prize->IsRoulette) {
        // The outcome is settled when the prize is made, so showing the roulette later only
        // reveals an amount already stored here.
        prize->CurrencyAmount = GenerateRouletePrize();
    }
    return prize;
}

Ref<GameplayMilestonesPrize> GameplayMilestonesController::GenerateDebugPrize(const Entry& entry) const {
    auto prize = CreatePrize(entry, DrawPlace(entry));
    // A debug prize stands for its amount alone, and is not reported as coming from a tap.
    prize->Tap.clear();
    return prize;
}

// A chance and an outcome belong together by index, so both configured lists must have the same
// order. When the draw is refused or points past the outcomes, the first outcome is used, or a
// default amount if there are none.
CurrencyAmount GameplayMilestonesController::GenerateRouletePrize() const {
    const std::vector<CurrencyAmount> outcomes = _economy->GetTaps(Config().RouletteTaps);
    const int index = GetRandomIndex(Config().RouletteChances);
    // std::ssize is signed, so an index of -1 compares as less and goes on to the fallback.
    // Against an unsigned size it would turn into a huge number.
    if (index >= std::ssize(outcomes)) {
        VandorLogger::LogError("RouletteChances has more entries than RouletteTaps.", LogCategory::Gameplay);
    } else if (index >= 0) {
        return outcomes[index];
    }
    return outcomes.empty() ? CurrencyAmount{} : outcomes.front();
}

int GameplayMilestonesController::GetRandomIndex(std::span<const int> chances) {
    if (chances.empty()) {
        return RefuseChances("Chances array is null or empty!");
    }
    int sum = 0;
    for (const int chance : chances) {
        if (chance < 0) {
            return RefuseChances("Chances array contains a negative value!");
        }
        sum += chance;
    }
    if (sum == 0) {
        return RefuseChances("Chances array sum is zero!");
    }
    // Walks the chances until the lot is used up. With chances 5, 3 and 2 and a lot of 6, the
    // first leaves 1 and the second -2, so index 1 is returned. A chance of 0 cannot win, as it
    // leaves the lot unchanged.
    int lot = Random::Range(0, sum);
    for (int index = 0; index < std::ssize(chances); ++index) {
        lot -= chances[index];
        if (lot < 0) {
            return index;
        }
    }
    return RefuseChances("Error in selection logic!");
}

} // namespace Corvel
