#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "gameplay/match/GameplayController.h"
#include "journeys/MatchJourney.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/spawning/BonusGameSpawnManager.h"
#include "ui/framework/UIController.h"

namespace Corvel {
namespace {

class BonusGameJourney : public MatchJourney {
protected:
    BonusGameJourney() {
        Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [6], "RvCountPerBonusGame": [-1]}})");
    }

    static BonusGameController& Bonus() { return *ServiceController::Get<BonusGameController>(); }

    static bool ScreenIs(std::string_view name) {
        const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
        return screen && screen->TypeName() == name;
    }

    static bool PopupIs(std::string_view name) {
        const auto popup = ServiceController::Get<UIController>()->CurrentPopup();
        return popup && popup->TypeName() == name;
    }

    /// Wins the match at once, and waits for the round's countdown.
    void WinIntoTheRound() {
        StartEmptyMatch({});
        Local().DebugFillLevelCompletely();
        ASSERT_TRUE(_game->WaitUntil([] { return ScreenIs("BonusGameScreenView"); }, 5.f));
        ASSERT_TRUE(Bonus().IsBonusGameOngoing());
        _game->Wait(0.6f);
        Look("start");
        ASSERT_TRUE(_game->WaitUntil([] { return Bonus().SecondsLeft() > 0.f; }, 5.f));
    }

    /// Round and round, through the prizes about the middle.
    void Collect(float seconds) {
        for (float turned = 0.f; turned < seconds; turned += 0.5f) {
            _game->Steer(std::fmod(turned * 70.f, 360.f));
            _game->Wait(0.5f);
        }
        _game->Steer(std::nullopt);
    }
};

TEST_F(BonusGameJourney, AWonMatchPlaysTheRoundThenPaysWhatWasTakenBeforeTheMatchFinishes) {
    const std::int64_t before = CurrenciesController::GetCurrency(Currency::CO);
    WinIntoTheRound();
    EXPECT_GT(Bonus().SpawnManager()->ActivePrizeCount(), 0);
    Collect(3.f);
    Look("collecting");
    EXPECT_FALSE(Bonus().PendingPrizes().empty());
    ASSERT_TRUE(_game->WaitUntil([] { return PopupIs("BonusGameRvPopupView"); }, 10.f));
    _game->Wait(0.5f);
    Look("extension");
    _game->Tap("Decline");
    _game->Wait(1.2f);
    Look("end");
    ASSERT_TRUE(_game->WaitUntil([] { return !Bonus().IsBonusGameOngoing(); }, 15.f));
    EXPECT_GT(CurrenciesController::GetCurrency(Currency::CO), before);
}

} // namespace
} // namespace Corvel
