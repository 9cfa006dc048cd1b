#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/services/ServiceController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowersController.h"
#include "powers/shield/ShieldedAreaHelpers.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

class PowersJourney : public MatchJourney {
protected:
    /// A match as the hero, past its tutorial screen.
    void StartAsHero(std::string_view characterId, std::uint64_t seed = 1) {
        Boot(seed);
        ServiceController::Get<CharactersManager>()->SelectCharacter(std::string(characterId));
        CharacterPowersTutorialScreenView::SetSeenFlagTrue();
        Match().Play();
        ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    }

    static Handle<CharacterController> Host() { return Local().GetCharacterController(); }
};

TEST_F(PowersJourney, TheShieldHeroChargesRaisesItsDomeByDoubleTapAndLowersItWhenItsTimeIsUp) {
    StartAsHero("kraby_char");
    const Handle<CharacterController> host = Host();
    ASSERT_TRUE(host && host->PowerController());
    ASSERT_EQ(host->PowerController()->ActivePowers().size(), 1u);
    _game->Steer(90.f);
    Look("charging");
    EXPECT_FALSE(host->PowerController()->IsCharged());
    _game->Wait(10.f);
    EXPECT_NEAR(host->PowerController()->CurrentCharge(), 10.f / 30.f, 0.05f);
    ASSERT_TRUE(_game->WaitUntil([&] { return host->PowerController()->IsCharged(); }, 25.f));
    _game->Wait(1.f);
    Look("charged");
    _game->Steer(std::nullopt);
    _game->Wait(0.1f);
    _game->Tap(Vector2{270.f, 600.f});
    _game->Wait(0.2f);
    _game->Tap(Vector2{270.f, 600.f});
    ASSERT_TRUE(_game->WaitUntil([&] { return host->PowerController()->IsActive(); }, 2.f));
    _game->Wait(0.5f);
    EXPECT_TRUE(ShieldedAreaHelpers::IsInShieldedArea(Local().Transform().Position()));
    Look("shielded");
    ASSERT_TRUE(_game->WaitUntil([&] { return !host->PowerController()->IsActive(); }, 15.f));
    EXPECT_FALSE(ShieldedAreaHelpers::IsInShieldedArea(Local().Transform().Position()));
    Stop();
}

} // namespace

} // namespace Corvel
