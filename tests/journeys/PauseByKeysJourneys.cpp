#include "core/services/ServiceController.h"
#include "engine/input/Key.h"
#include "engine/scene/Scenes.h"
#include "gameplay/arena/tutorial/QuickRespawnPopupView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/Player.h"
#include "journeys/MatchJourney.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvel {
namespace {

enum class Moment { Splat, Cover, Landing };

std::string NameOf(const testing::TestParamInfo<Moment>& info) {
    switch (info.param) {
    case Moment::Splat:
        return "Splat";
    case Moment::Cover:
        return "Cover";
    case Moment::Landing:
        return "Landing";
    }
    return "";
}

/// A newcomer dies on their own trail in the first match and presses Escape once, somewhere between the death and the
/// return that the second chance brings: the pause comes, at the latest when the player is back, and the match waits
/// under it rather than run on.
class PauseByKeysJourney : public MatchJourney, public testing::WithParamInterface<Moment> {
protected:
    static bool IsCoverUp() { return static_cast<bool>(Scenes::FindFirst<QuickRespawnPopupView>()); }
    static bool IsPauseUp() {
        const auto popup = ServiceController::Get<UIController>()->CurrentPopup();
        return popup && popup->TypeName() == "MatchPausePopupView";
    }
};

TEST_P(PauseByKeysJourney, OneEscapeBetweenADeathAndTheReturnPauses) {
    StartMatch();
    _game->Wait(1.f);
    Local().Die({.Reason = DeathReason::hit_own_trail});
    switch (GetParam()) {
    case Moment::Splat:
        _game->Wait(0.3f);
        ASSERT_TRUE(Local().IsDead() && !IsCoverUp());
        break;
    case Moment::Cover:
        ASSERT_TRUE(_game->WaitUntil(IsCoverUp, 3.f));
        _game->Wait(0.5f);
        ASSERT_TRUE(IsCoverUp());
        break;
    case Moment::Landing:
        ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsDead() && !Local().IsStarted() && !IsCoverUp(); }, 5.f));
        break;
    }
    _game->Press(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil(IsPauseUp, 5.f)) << "the one Escape was lost";
    EXPECT_FALSE(Local().IsDead());
    EXPECT_TRUE(Match().IsPaused()) << "the match waits under the panel";
    _game->Wait(1.f);
    EXPECT_TRUE(IsPauseUp()) << "and the panel stays until it is answered";
    _game->Press(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([] { return !Match().IsPaused(); }, 6.f)) << "Escape again plays on";
    _game->Wait(1.f);
    EXPECT_FALSE(IsPauseUp()) << "and the pause asked once comes once";
}

INSTANTIATE_TEST_SUITE_P(Moments, PauseByKeysJourney, testing::Values(Moment::Splat, Moment::Cover, Moment::Landing),
                         NameOf);

} // namespace
} // namespace Corvel
