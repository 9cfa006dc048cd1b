/*
 * Plays real matches and checks hero powers from charging to firing, along with shields, killing
 * areas, bots, gauges, previews and the revive pause. The fixture boots the game and starts a
 * match as a chosen hero; tests then pass game time by steering in a circle, fire by taps, key or
 * release, and read the result from the live powers controller, its gauge or the roster. A
 * configuration variant is laid down before the start helper, since that helper boots the game.
 * Tests that raise a shield by hand also register and deregister it through static helpers, which
 * hold no match object to do it for them.
 */
#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "core/services/ServiceController.h"
#include "engine/physics/CircleCollider.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "gameplay/bots/controllers/BotsProvider.h"
#include "gameplay/bots/controllers/DebugBotsController.h"
#include "gameplay/bots/debug/BotsDebugger.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/HomeJourney.h"
#include "powers/core/DoubleTapTrigger.h"
#include "powers/core/IPowersTrigger.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/core/PowersController.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "powers/shield/ShieldedAreaView.h"
#include "powers/ui/PowerHintCounter.h"
#include "powers/ui/PowerUIProgressView.h"
#include "powers/ui/PowerUIProgressViewV2.h"
#include "powers/ui/PowersUIProgressController.h"
#include "skins/view/SkinView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace Corvel {

namespace {

// Keeps just one piece of state of its own, the heading, so that several circling calls in one
// test join into a single curve.
class PowersJourney : public HomeJourney {
protected:
    /// A match as the hero, past its tutorial screen.
    void StartAsHero(std::string_view characterId, std::string_view botsCharacterId = {}, std::uint64_t seed = 1,
                     int botsCount = 0) {
        // Booting comes first because the services below are looked up in the running game, and
        // they are all set before Play so that the match starts with them.
        Boot(seed);
        // At the default of zero neither debug service is touched, and the number of bots stays
        // with the game's configuration.
        if (botsCount > 0) {
            ServiceController::Get<DebugBotsController>()->MaxBotCount = botsCount;
            ServiceController::Get<BotsProvider>()->SetDebugEnabled(true);
        }
        ServiceController::Get<CharactersManager>()->SelectCharacter(std::string(characterId));
        ServiceController::Get<BotsDebugger>()->ForcedBotCharacterOrSkinId = std::string(botsCharacterId);
        CharacterPowersTutorialScreenView::SetSeenFlagTrue();
        Match().Play();
        // The main player is tested before Local() is asked, as there is none until the match has
        // set one up. A failed assertion here leaves this helper but not the calling test, which
        // is why callers check the host again.
        ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    }

    // Looks the controller up afresh on each call, so it needs a main player to exist. The handle
    // may be empty, and tests assert on it before use.
    static Handle<CharacterController> Host() { return Local().GetCharacterController(); }

    /// Drives round in a wide circle, which keeps the player on its island, until the condition holds.
    bool Circle(float seconds, const std::function<bool()>& until = {}) {
        // The heading turns 12 degrees each quarter second, so a full circle takes 30 steps, or
        // 7.5 s.
        constexpr float Step = 0.25f;
        // Time is played in whole steps and rounded up: 10 s is 40 steps, while 0.3 s would play
        // two steps, or 0.5 s.
        for (float time = 0.f; time < seconds; time += Step) {
            // Asked before each step, so a condition that already holds costs no game time.
            if (until && until()) {
                return true;
            }
            // Wraps within 0 to 360: from 348 the next heading is 0.
            _heading = std::fmod(_heading + 12.f, 360.f);
            _game->Steer(_heading);
            _game->Wait(Step);
        }
        // Asks once more, since the last step is played after the loop's last look. Without a
        // condition the result is false and says nothing, so such callers ignore it.
        return until && until();
    }

    /// Lets go of the stick and taps twice, as a player fires.
    void DoubleTap() {
        // An empty direction means no touch on the stick. The short wait lets the game see the
        // release before the first tap comes.
        _game->Steer(std::nullopt);
        _game->Wait(0.1f);
        _game->Tap(TapPoint);
        // The gap of 0.2 s lies well inside the half second allowed between two taps.
        _game->Wait(0.2f);
        _game->Tap(TapPoint);
    }

    // Both taps of a pair land on this one point, so the tests vary nothing but their timing.
    static constexpr Vector2 TapPoint{270.f, 600.f};

    /// Whether a bot's powers are on.
    static bool AnyBotPowerActive() {
        // Empty roster entries and the local player become a null host, which counts as not
        // active, as does a bot without powers.
        return std::ranges::any_of(Roster().Players(), [](const Handle<Player>& player) {
            const Handle<CharacterController> host =
                player && !player->IsLocalPlayer() ? player->GetCharacterController() : nullptr;
            return host && host->PowerController() && host->PowerController()->IsActive();
        });
    }

    // In degrees. It is not reset by a double tap, so circling goes on from where it was.
    float _heading = 0.f;
};

TEST_F(PowersJourney, TheShieldHeroChargesRaisesItsDomeByDoubleTapAndLowersItWhenItsTimeIsUp) {
    // Half a minute of circling leaves a long trail, which a hunting bot would cut before the charge is full.
    KeepBotsAway();
    StartAsHero("kraby_char");
    const Handle<CharacterController> host = Host();
    ASSERT_TRUE(host && host->PowerController());
    // With a single power, the charge read below is the shield's own.
    ASSERT_EQ(host->PowerController()->ActivePowers().size(), 1u);
    Circle(10.f);
    Look("charging");
    // The charge grows evenly to full in 30 s, so 10 s should give about 0.33; the tolerance
    // equals 1.5 s of charging.
    EXPECT_NEAR(host->PowerController()->CurrentCharge(), 10.f / 30.f, 0.05f);
    // Together with the first 10 s this makes 30.5 s, half a second beyond a full charge.
    Circle(20.5f);
    ASSERT_TRUE(host->PowerController()->IsCharged());
    Look("charged");
    DoubleTap();
    ASSERT_TRUE(_game->WaitUntil([&] { return host->PowerController()->IsActive(); }, 2.f));
    _game->Wait(0.1f);
    Look("released");
    // Gives the dome half a second in all to open before its area is asked about.
    _game->Wait(0.4f);
    EXPECT_TRUE(ShieldedAreaHelpers::IsInShieldedArea(Local().Transform().Position()));
    Look("shielded");
    // Nothing lowers the shield here: its time has to run out by itself. It lasts about 10 s, so
    // 15 s leaves slack without waiting for ever.
    ASSERT_TRUE(_game->WaitUntil([&] { return !host->PowerController()->IsActive(); }, 15.f));
    EXPECT_FALSE(ShieldedAreaHelpers::IsInShieldedArea(Local().Transform().Position()));
    Stop();
}

TEST_F(PowersJourney, TwoClicksFireThePowerWhileTheStickStillSteers) {
    StartAsHero("kraby_char");
    const Handle<CharacterController> host = Host();
    ASSERT_TRUE(host && host->PowerController());
    host->PowerController()->ChargePowersInstantly();
    // The stick is held throughout, unlike in DoubleTap, which lets go first; the taps must count
    // as a second touch beside the steering.
    _game->Steer(90.f);
    _game->Wait(0.2f);
    _game->Tap(TapPoint);
    _game->Wait(0.2f);
    _game->Tap(TapPoint);
    EXPECT_TRUE(_game->WaitUntil([&] { return host->PowerController()->IsActive(); }, 1.f));
    Stop();
}

TEST_F(PowersJourney, ItsKeyFiresThePowerOnceChargedWhileTheKeysSteer) {
    StartAsHero("kraby_char");
    const Handle<CharacterController> host = Host();
    ASSERT_TRUE(host && host->PowerController());
    _game->Steer(90.f);
    // Pressed once on an empty gauge first, so that the later success is known to need the charge
    // and not just the key.
    _game->Press(DoubleTapTrigger::PowerKey);
    _game->Wait(0.3f);
    EXPECT_FALSE(host->PowerController()->IsActive()) << "an empty gauge fires nothing";
    host->PowerController()->ChargePowersInstantly();
    _game->Wait(0.2f);
    _game->Press(DoubleTapTrigger::PowerKey);
    EXPECT_TRUE(_game->WaitUntil([&] { return host->PowerController()->IsActive(); }, 1.f));
    Stop();
}

/// A killing area of the local player's power, laid at a spot, with a trigger in each collision world.
Handle<PowerKillerCollider> LayKiller(Player& owner, Vector2 at, float radius, bool killInsideShields = false) {
    // Hung on the scene root and not on the owner, so the area stays at its spot when the owner
    // drives on.
    Node& node = Scenes::Active().Root().CreateChild("Killer");
    node.SetPosition(ToVector3(at));
    auto& trigger = node.Add<CircleCollider>();
    // Both triggers get the same radius, so a test means the same whichever collision path is
    // configured.
    trigger.SetRadius(radius);
    trigger.SetTrigger(true);
    auto& custom = node.Add<CustomCircleTrigger>();
    custom.Radius = radius;
    // Limits the custom trigger to heads, so that trails do not set it off.
    custom.MaskBits = CollisionCategory::Head;
    auto& killer = node.Add<PowerKillerCollider>();
    // The custom trigger and the shield rule are handed over before Setup, which then ties the
    // area to its owner, the death reason and the radius.
    killer.SetCustomTrigger(custom);
    killer.SetKillInsideShieldedArea(killInsideShields);
    killer.Setup(owner, DeathReason::shock_wave_power, radius);
    return killer;
}

/// A shield of that player, open where it stands.
Handle<ShieldedAreaView> RaiseShield(Player& owner, float radius) {
    // Callers register the power before raising a shield, then deregister it and destroy the
    // player colliders when done.
    const Handle<ShieldedAreaView> shield = ShieldedAreaView::Build(Scenes::Active().Root());
    shield->Setup(owner, radius, ShieldedAreaHelpers::GetShieldColliderForPlayer(owner));
    // Placed before it is activated, so that it opens around the owner and not where it was built.
    shield->SetPosition(owner.Transform().Position());
    shield->Activate(true);
    return shield;
}

// The parameter picks the collision path: true lays the custom collision variant over the
// configuration, false leaves the default.
class KillerJourney : public PowersJourney, public testing::WithParamInterface<bool> {};

TEST_P(KillerJourney, KillsAnOpponentInTheOwnersNameButNotInsideTheOpponentsShield) {
    if (GetParam()) {
        ConfigureVariant("custom-collision");
    }
    // The spots lie far apart: the bots are 24 units from each other, so an area of radius 3 on
    // one cannot reach the other, nor can the shield of radius 6.
    StartEmptyMatch({0.f, -20.f});
    const Handle<Player> shielded = SpawnBot({-12.f, 12.f});
    const Handle<Player> bare = SpawnBot({12.f, 12.f});
    ShieldedAreaHelpers::RegisterPower();
    const Handle<ShieldedAreaView> shield = RaiseShield(*shielded, 6.f);
    // The areas are laid once the dome is fully open, as one still opening might not cover the bot
    // yet.
    _game->Wait(ShieldedAreaView::OpenSeconds + 0.1f);

    std::vector<Handle<IPlayer>> killed;
    // The shielded bot's area is laid first, yet the first victim reported must be the bare one.
    // Both areas write to the same list, so a wrong kill would show at its front.
    for (const Handle<Player>& bot : {shielded, bare}) {
        LayKiller(Local(), bot->Position2D(), 3.f)->OnPlayerKilled.Subscribe([&](const Handle<IPlayer>& victim) {
            killed.push_back(victim);
        });
    }
    _game->Wait(0.2f);
    EXPECT_TRUE(bare->IsDead());
    EXPECT_FALSE(shielded->IsDead());
    ASSERT_FALSE(killed.empty());
    EXPECT_EQ(killed.front().Get(), bare.Get());
    // The owner's own head is spared.
    LayKiller(Local(), Local().Position2D(), 3.f);
    _game->Wait(0.2f);
    EXPECT_FALSE(Local().IsDead());

    // Where shields give no protection, the shielded bot goes too.
    LayKiller(Local(), shielded->Position2D(), 3.f, /*killInsideShields=*/true);
    _game->Wait(0.2f);
    // The shield is still up at this point, so the death comes from the area's own setting and not
    // from a lowered dome.
    EXPECT_TRUE(shielded->IsDead());
    shield->Activate(false);
    ShieldedAreaHelpers::DeregisterPower();
    ShieldedAreaHelpers::TryDestroyAllPlayerColliders();
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Collisions, KillerJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Custom" : "Engine"; });

class ShieldRimJourney : public PowersJourney, public testing::WithParamInterface<bool> {};

// The shield stands at (0, -20) with radius 5, so the bot coming up from y = -36 meets its rim at
// y = -25. The check allows half a unit more.
TEST_P(ShieldRimJourney, StopsAnOpponentThatDrivesIntoIt) {
    if (GetParam()) {
        ConfigureVariant("custom-collision");
    }
    StartEmptyMatch({20.f, -20.f});
    // Away from the bot's way, so that it meets no trail.
    _game->Steer(0.f);
    ShieldedAreaHelpers::RegisterPower();
    const Handle<ShieldedAreaView> shield = RaiseShield(Local(), 5.f);
    shield->SetPosition({0.f, -20.f, 0.f});
    // It drives at the middle of the arena, through where the shield stands.
    const Handle<Player> bot = SpawnBot({0.f, -36.f});
    ShieldedAreaHelpers::GetShieldColliderForPlayer(*bot);
    _game->Wait(4.f);
    ASSERT_TRUE(bot && !bot->IsDead());
    EXPECT_LT(bot->Position2D().y, -24.5f);
    shield->Activate(false);
    // With the shield down the same bot must drive on, which shows that the shield was what held
    // it. It covers at least 9.5 units in these 3 s; at that pace the 4 s before would have taken
    // it from -36 to about -23, past the limit checked above.
    _game->Wait(3.f);
    EXPECT_GT(bot->Position2D().y, -15.f);
    ShieldedAreaHelpers::DeregisterPower();
    ShieldedAreaHelpers::TryDestroyAllPlayerColliders();
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Collisions, ShieldRimJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Custom" : "Engine"; });

// The two stretches of circling are chosen around the charge time. The first ends at 25 s, before
// the 30 s charge is full; the second ends at 50 s, beyond the 40 s by which a bot fires at the
// latest.
TEST_F(PowersJourney, BotsWaitForTheLocalPlayersFirstSecondsThenFireOnTheirOwn) {
    StartAsHero("kraby_char", "kraby_char");
    // Waits for at least one bot, without which the loop below would check nothing.
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().Players().size() > 1; }, 10.f));
    for (const Handle<Player>& player : Roster().Players()) {
        if (player && !player->IsLocalPlayer()) {
            const Handle<CharacterController> host = player->GetCharacterController();
            ASSERT_TRUE(host && host->PowerController() && host->PowerController()->HasPower(PowerType::ShieldedArea));
            EXPECT_EQ(host->PowersTrigger()->TriggerType(), PowersTriggerType::Auto);
        }
    }
    // Nobody is charged yet, and bots hold their powers during the local player's first 15 s anyway.
    EXPECT_FALSE(Circle(25.f, AnyBotPowerActive));
    // Charged 30 s after they came in; then they fire by chance near others, or at the latest 10 s later.
    EXPECT_TRUE(Circle(25.f, AnyBotPowerActive));
    Stop();
}

TEST_F(PowersJourney, TwoTapsFireOnlyWithinHalfASecondAndTapsBeforeTheChargeAreForgotten) {
    StartAsHero("kraby_char");
    const Ref<PowersController> powers = Host()->PowerController();
    _game->Steer(std::nullopt);
    _game->Wait(0.1f);
    _game->Tap(TapPoint);
    powers->ChargePowersInstantly();
    _game->Wait(0.2f);
    _game->Tap(TapPoint);
    _game->Wait(0.6f);
    EXPECT_FALSE(powers->IsActive()) << "the first tap came before the charge";
    _game->Tap(TapPoint);
    EXPECT_FALSE(powers->IsActive()) << "too late after the last";
    _game->Wait(0.3f);
    _game->Tap(TapPoint);
    EXPECT_TRUE(_game->WaitUntil([&] { return powers->IsActive(); }, 0.2f));
    Stop();
}

TEST_F(PowersJourney, WithTheReleaseTriggerLettingGoFiresButNotTheTouchThatEndsAPause) {
    ConfigureVariant("powers-release-trigger");
    StartAsHero("kraby_char");
    const Handle<CharacterController> host = Host();
    EXPECT_EQ(host->PowersTrigger()->TriggerType(), PowersTriggerType::Release);
    host->ChargePowersInstantly();
    _game->Steer(0.f);
    _game->Wait(0.2f);
    // The finger that closes the pause lifts in the frame of the resume.
    Match().PauseGame(/*pauseJoystick=*/false);
    Match().ResumeGame();
    _game->Steer(std::nullopt);
    _game->Wait(0.05f);
    // The first question after the resume is refused.
    EXPECT_FALSE(host->PowerController()->IsActive());
    // A fresh touch and release must fire, which shows that the refusal spent neither the charge
    // nor the trigger.
    _game->Steer(90.f);
    _game->Wait(0.2f);
    _game->Steer(std::nullopt);
    ASSERT_TRUE(_game->WaitUntil([&] { return host->PowerController()->IsActive(); }, 0.5f));
    Stop();
}

TEST_F(PowersJourney, TheGaugeFillsPulsesWhenFullAsksForTheDoubleTapAndDrainsWhileThePowerRuns) {
    // Three quarters of a minute of circling, whose trail a hunting bot would cut.
    KeepBotsAway();
    StartAsHero("kraby_char");
    const Handle<CharacterController> host = Host();
    const Ref<PowersUIProgressController> gauge = host->PowersUIProgressController();
    ASSERT_TRUE(gauge && gauge->IsViewValid());
    // The cast gives null for another kind of gauge, so the assertion also pins which view the
    // default configuration builds.
    auto* view = dynamic_cast<PowerUIProgressViewV2*>(gauge->View());
    ASSERT_NE(view, nullptr);
    Circle(15.f);
    EXPECT_NEAR(view->FillAmount(), 0.5f, 0.05f);
    Look("half");
    // Now 30.5 s in: the gauge is full, but the call to action is not due at once. It must be
    // there by 39 s, after the next stretch.
    Circle(15.5f);
    EXPECT_TRUE(view->IsCharged());
    EXPECT_FALSE(gauge->VisibleCta());
    Circle(8.5f);
    EXPECT_TRUE(gauge->VisibleCta());
    EXPECT_EQ(PowerHintCounter::TimesHintShown(), 1);
    Look("call-to-action");
    DoubleTap();
    ASSERT_TRUE(_game->WaitUntil([&] { return host->PowerController()->IsActive(); }, 1.f));
    EXPECT_FALSE(gauge->VisibleCta());
    Circle(5.f);
    // The gauge runs backwards while the power is on: half left after 5 s means a power of about
    // 10 s. The tolerance covers the short time before the circling starts.
    EXPECT_NEAR(view->FillAmount(), 0.5f, 0.06f);
    Look("draining");
    Stop();
}

TEST_F(PowersJourney, TheClassicGaugeShowsTheClassIconAndTheTriggersWord) {
    ConfigureVariant("powers-classic-gauge");
    StartAsHero("kraby_char");
    const Ref<PowersUIProgressController> gauge = Host()->PowersUIProgressController();
    ASSERT_TRUE(gauge && gauge->IsViewValid());
    auto* view = dynamic_cast<PowerUIProgressView*>(gauge->View());
    ASSERT_NE(view, nullptr);
    // One second beyond the 30 s charge; the call to action is then given 3.5 s more to appear.
    Circle(31.f);
    EXPECT_TRUE(view->IsCharged());
    Circle(3.5f);
    EXPECT_TRUE(gauge->VisibleCta());
    Look("classic");
    Stop();
}

// A bot's classic gauge goes with its name tag when the bot leaves the screen, and the one made when it comes back
// follows its skin as the first did: shown while the skin shows.
TEST_F(PowersJourney, ABotsClassicGaugeMadeAnewFollowsItsSkin) {
    ConfigureVariant("powers-classic-gauge");
    // Several bots make it likelier that one leaves the screen and comes back within the time
    // limit.
    StartAsHero("kraby_char", "kraby_char", /*seed=*/1, /*botsCount=*/4);
    // The pointers serve for comparison alone and are not followed, so it does not matter if a
    // gauge is gone by then.
    std::map<const Player*, const PowersUIProgressController*> firstGauges;
    const auto remadeGauge = [&]() -> Handle<Player> {
        for (const Handle<Player>& player : Roster().Players()) {
            const Handle<CharacterController> host =
                player && !player->IsLocalPlayer() ? player->GetCharacterController() : nullptr;
            const Ref<PowersUIProgressController> gauge = host ? host->PowersUIProgressController() : nullptr;
            // A bot off the screen has no valid view; it is passed over and its first gauge stays
            // on record.
            if (!gauge || !gauge->IsViewValid()) {
                continue;
            }
            // try_emplace leaves an existing entry alone, so the map keeps the first gauge seen
            // for each bot. A bot first seen with gauge A and later with gauge B is returned once
            // its skin shows.
            const auto [first, isNew] = firstGauges.try_emplace(player.Get(), gauge.Get());
            if (!isNew && first->second != gauge.Get() && player->GetSkinView()->IsSkinVisible()) {
                return player;
            }
        }
        return nullptr;
    };
    Handle<Player> bot;
    // The assignment inside the condition keeps the bot that ended the circling, for the checks
    // below.
    ASSERT_TRUE(Circle(120.f, [&] { return static_cast<bool>(bot = remadeGauge()); }));
    auto* view =
        dynamic_cast<PowerUIProgressView*>(bot->GetCharacterController()->PowersUIProgressController()->View());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsSkinVisible());
    Stop();
}

// In a language that reads from the right the mark still ends the sentence, which the bidirectional layout draws at
// its left.
TEST_F(PowersJourney, TheClassicGaugesWordKeepsItsMarkAtItsEndInArabic) {
    // The override is set before the game boots and is lifted by the destructor, so a failed
    // assertion that leaves the test early does not pass Arabic on to the next one.
    struct Arabic {
        Arabic() { Locale::Override("ar_EG.UTF-8"); }
        ~Arabic() { Locale::Override(""); }
    } arabic;
    ConfigureVariant("powers-classic-gauge");
    StartAsHero("kraby_char");
    ASSERT_TRUE(Localization::IsRightToLeft());
    const Ref<PowersUIProgressController> gauge = Host()->PowersUIProgressController();
    ASSERT_TRUE(gauge && gauge->IsViewValid());
    auto* view = dynamic_cast<PowerUIProgressView*>(gauge->View());
    ASSERT_NE(view, nullptr);
    int marked = 0;
    // Hidden labels are searched too, because the gauge is still empty here and its word may not
    // be showing.
    for (const Handle<Label>& label : view->Owner().GetAllInChildren<Label>(Search::IncludeInactive)) {
        if (label->Text().find('!') == std::string::npos) {
            continue;
        }
        ++marked;
        // The text is held in reading order, so the mark belongs at the end of the string even
        // though it is drawn on the left.
        EXPECT_TRUE(label->Text().ends_with("!") && !label->Text().starts_with("!")) << label->Text();
    }
    // Exactly one label must carry the mark; with none, the loop would have passed without
    // checking anything.
    EXPECT_EQ(marked, 1);
    Stop();
}

TEST_F(PowersJourney, WithAreasOfEffectOnAChargedShieldShowsWhereItWillStand) {
    ConfigureVariant("powers-area-preview");
    StartAsHero("kraby_char");
    const Handle<PowerPreviewEffectView> preview =
        Local().Owner().GetInChildren<PowerPreviewEffectView>(Search::IncludeInactive);
    ASSERT_TRUE(preview);
    // The preview exists from the start but stays hidden until the charge is full.
    EXPECT_FALSE(preview->Graphics()->ActiveSelf());
    Circle(30.5f);
    ASSERT_TRUE(Host()->PowerController()->IsCharged());
    _game->Wait(0.3f);
    EXPECT_TRUE(preview->Graphics()->ActiveSelf());
    Look("preview");
    DoubleTap();
    ASSERT_TRUE(_game->WaitUntil([&] { return Host()->PowerController()->IsActive(); }, 1.f));
    _game->Wait(0.3f);
    EXPECT_FALSE(preview->Graphics()->ActiveSelf()) << preview->Graphics()->LocalScale().x;
    Stop();
}

TEST_F(PowersJourney, AChargeFilledAtOnceShowsThePreviewToo) {
    ConfigureVariant("powers-area-preview");
    StartAsHero("kraby_char");
    const Handle<PowerPreviewEffectView> preview =
        Local().Owner().GetInChildren<PowerPreviewEffectView>(Search::IncludeInactive);
    ASSERT_TRUE(preview);
    // Fills the charge through the manager in one go, where the test above lets it build up over
    // 30 s; the preview has to react to both.
    ServiceController::Get<CharactersManager>()->MultiplyPowersCharge(1.f, true);
    _game->Wait(0.3f);
    ASSERT_TRUE(Host()->PowerController()->IsCharged());
    EXPECT_TRUE(preview->Graphics()->ActiveSelf());
    Stop();
}

TEST_F(PowersJourney, TheOutsideChargerFillsOnlyOutOfTheOwnZone) {
    ConfigureVariant("powers-outside-charger");
    StartAsHero("kraby_char");
    const Ref<PowersController> powers = Host()->PowerController();
    int insideSteps = 0;
    int outsideSteps = 0;
    float charge = powers->CurrentCharge();
    // At most 80 steps of a quarter second, or 20 s. It stops early on a full charge, which could
    // gain no more, or on the player's death.
    for (int step = 0; step < 80 && !powers->IsCharged() && !Local().IsDead(); ++step) {
        const bool inside = Local().IsInOwnZone() && !Local().IsInEnemyZone();
        Circle(0.25f);
        const float gained = powers->CurrentCharge() - charge;
        charge = powers->CurrentCharge();
        // The zone is compared before and after the step. A step that crosses the border gains for
        // part of its time, so it is counted on neither side.
        if (inside && Local().IsInOwnZone()) {
            EXPECT_EQ(gained, 0.f) << step;
            ++insideSteps;
        } else if (!inside && !Local().IsInOwnZone()) {
            EXPECT_GT(gained, 0.f) << step;
            ++outsideSteps;
        }
    }
    // Both kinds of step must have occurred, or one half of the rule would have gone untested.
    EXPECT_GT(insideSteps, 0);
    EXPECT_GT(outsideSteps, 0);
    Stop();
}

TEST_F(PowersJourney, TheTerritoryChargerFillsWithCapturedAreaButNotWithTheStartingZone) {
    ConfigureVariant("powers-territory-charger");
    StartAsHero("kraby_char");
    const Ref<PowersController> powers = Host()->PowerController();
    EXPECT_EQ(powers->CurrentCharge(), 0.f);
    Circle(3.f);
    // Three seconds later the gauge must still be empty, so the ground given at the start is not
    // counted late either.
    EXPECT_EQ(powers->CurrentCharge(), 0.f);
    // A loop back into the zone captures ground; the character's 15 square units are soon reached and passed.
    ASSERT_TRUE(Circle(20.f, [&] { return powers->CurrentCharge() > 0.f; }));
    // The result is dropped on purpose: running the full 10 s is no failure, as the next line
    // decides whether the gauge is full.
    Circle(10.f, [&] { return powers->CurrentCharge() > 1.f; });
    EXPECT_TRUE(powers->IsCharged());
    Stop();
}

TEST_F(PowersJourney, TheReviveOfferPausesThePowersAndTheRespawnResumesThem) {
    // The offer whatever share the bots have left the player, who circles for half a minute.
    Configure(R"({"Corvel.Core.Revive.ReviveRequirementsConfig": {"PaintPercentMin": 0}})");
    // Called before the match starts, like the configuration above, so that no bot cuts the long
    // trail needed for a full charge.
    KeepBotsAway();
    StartAsHero("kraby_char");
    const Handle<CharacterController> host = Host();
    Circle(31.f);
    ASSERT_TRUE(host->PowerController()->IsCharged());
    Local().Die({.Reason = DeathReason::hit_trail, .IsTakingTerritory = false});
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "RevivePopupView"; }, 3.f));
    EXPECT_TRUE(host->PowerController()->IsPaused());
    _game->Wait(1.f);
    Tap("Video");
    ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsDead() && Local().IsStarted(); }, 8.f));
    EXPECT_FALSE(host->PowerController()->IsPaused());
    // The charge earned before the death must survive the pause and the respawn.
    EXPECT_TRUE(host->PowerController()->IsCharged());
    _game->Wait(0.5f);
    auto* gauge = dynamic_cast<PowerUIProgressViewV2*>(host->PowersUIProgressController()->View());
    ASSERT_NE(gauge, nullptr);
    // Checks the gauge's node as well as its scale, so that a gauge that is back but still shrunk
    // fails too.
    EXPECT_TRUE(gauge->Owner().ActiveInHierarchy()) << gauge->Owner().Path();
    EXPECT_GT(gauge->FillScale(), 0.5f);
    Look("respawned");
    Stop();
}

/// Every hero against bots of its own kind: a crowded match in which everybody fires, and nothing is logged as an
/// error.
class EveryHeroJourney : public PowersJourney, public testing::WithParamInterface<const char*> {};

TEST_P(EveryHeroJourney, PlaysAFullMatchOfFiringHeroesWithoutAnError) {
    // Thirteen bots and the player make fourteen; the wait below settles for twelve.
    StartAsHero(GetParam(), GetParam(), 7, 13);
    const Handle<CharacterController> host = Host();
    ASSERT_TRUE(host && host->PowerController());
    ASSERT_FALSE(host->PowerController()->ActivePowers().empty());
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().Players().size() >= 12; }, 10.f)) << Roster().Players().size();
    // Asked before and during the steps below because the player may die in the crowd. It looks
    // for the main player before touching Local().
    const auto playing = [&] { return Roster().MainPlayer() && !Local().IsDead() && host && host->PowerController(); };
    // A bot has fired once a charge it was seen to hold is spent; an instant power is over within its activation.
    std::set<int> chargedBots;
    // Keeps its memory between calls, so it has to be polled: a bot seen charged is noted by its
    // ID, and if a later look finds it uncharged, it has fired.
    const auto aBotFired = [&] {
        for (const Handle<Player>& player : Roster().Players()) {
            const Handle<CharacterController> bot =
                player && !player->IsLocalPlayer() ? player->GetCharacterController() : nullptr;
            if (!bot || !bot->PowerController()) {
                continue;
            }
            if (bot->PowerController()->IsCharged()) {
                chargedBots.insert(player->ID());
            } else if (chargedBots.contains(player->ID())) {
                return true;
            }
        }
        return false;
    };
    // Past the local player's first seconds, the bots are charged at once: each then fires within the time cap. They
    // hold their powers while there is no local player, as after its death.
    Circle(16.f, [&] { return !playing(); });
    // The local player is in the roster too and gets its charge here along with the bots.
    for (const Handle<Player>& player : Roster().Players()) {
        if (const Handle<CharacterController> bot = player ? player->GetCharacterController() : nullptr) {
            bot->ChargePowersInstantly();
        }
    }
    // Leaves 2 s over the bots' 10 s cap. The player's death also ends the wait without a failure,
    // because the bots hold their fire from then on.
    EXPECT_TRUE(Circle(12.f, [&] { return aBotFired() || !playing(); }));
    for (int round = 0; round < 2 && playing(); ++round) {
        host->PowerController()->ChargePowersInstantly();
        Circle(0.5f);
        DoubleTap();
        // Looks for the spent charge and not for an active power, since an instant power may be
        // over before the first look.
        EXPECT_TRUE(_game->WaitUntil([&] { return !playing() || !host->PowerController()->IsCharged(); }, 1.f));
        // One picture for each hero, taken 0.3 s after the first firing so that the effect is in
        // view.
        if (round == 0) {
            _game->Wait(0.3f);
            Look(GetParam());
        }
        Circle(5.f, [&] { return !playing(); });
    }
    Stop();
}

// The hero's id doubles as the test's name, so ids must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Heroes, EveryHeroJourney,
                         testing::Values("cubby_char", "dotti_char", "spook_char", "sandy_char", "squiddo_char",
                                         "pengu_char", "eko_char", "cheery_char", "bunbun_char", "paws_char",
                                         "kraby_char", "chimp_char", "spike_char", "flaps_char", "oracle_char"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

} // namespace Corvel
