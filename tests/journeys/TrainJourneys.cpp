/*
 * Plays seeded-by-hand matches in which the local player drags a train of cars, and checks where
 * the cars ride, which skins they carry and how many the pool has lent out. The base fixture picks
 * animated or plain cars before the match starts; a test then starts a match, fills trains,
 * triggers a death, boost, pad or turn, and lets game time pass before it looks. The waits matter
 * because cars join, leave and close up over several frames. Many tests end on one shared check
 * that the train has settled, and a derived fixture holds the tests that need animated cars.
 */
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "features/ReviveArgs.h"
#include "gameplay/arena/pump/PumpTowerPool.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostBehavior.h"
#include "gameplay/arena/train/GameplayTrain.h"
#include "gameplay/arena/train/StealBotTrainController.h"
#include "gameplay/arena/train/cars/BotTrainAnimationsTrainCar.h"
#include "gameplay/arena/train/cars/EnemyTrainCarsPool.h"
#include "gameplay/arena/train/cars/IEnemyTrainSpeedboostCar.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "journeys/MechanicsJourney.h"
#include "sdk/analytics/GameplayTrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"

namespace Corvel {

namespace {

// The distance between neighbouring cars at normal speed. Tests state other gaps as factors of it:
// bunched up is 0.2 * 1.5 = 0.3, stretched at speed is 1.4 * 1.5 = 2.1.
constexpr float Spacing = 1.5f;

/// Runs with plain cars and with animated ones.
class TrainJourney : public MechanicsJourney, public testing::WithParamInterface<bool> {
protected:
    // Configuration has to be in place before a match starts, and the constructor runs before any
    // test body. A parameter of false selects the plain cars, true leaves the default.
    TrainJourney() {
        Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
        if (!GetParam()) {
            ConfigureVariant("plain-train");
        }
    }

    static GameplayTrain& Train() { return *Local().GetGameplayTrain(); }
    static const IEnemyTrain::CarList& Cars() { return Train().Cars(); }
    static float Multiplier() { return Local().SpeedModel()->LinearMultiplier(); }

    // Adds cars in the order of the list, so the first skin rides at the front when the train was
    // empty.
    static void Give(Player& player, std::initializer_list<const char*> skins) {
        for (const char* skin : skins) {
            player.Train()->AddEnemy(
                {ServiceController::Get<SkinController>()->GetSkinById(skin), {}, Vector3(1.f), Colors::White});
        }
    }

    // The wait lets all four cars join and reach their distance, so that tests can measure
    // positions right away.
    void StartWithCars() {
        StartEmptyMatch({0.f, -35.f});
        Give(Local(), {"FROG", "PIGGY", "PIRATE", "MUMMY"});
        _game->Wait(1.2f);
    }

    // Skin ids from the front of the local train to its back. It reads the data of each entry's
    // skin, so it doesn't suit a train holding an entry with a null skin.
    static std::vector<std::string> Skins() {
        std::vector<std::string> ids;
        for (const EnemyTrainData& data : Train().Enemies()) {
            ids.push_back(data.Skin->Id());
        }
        return ids;
    }

    // A car without a character doesn't count, nor does one whose character is hidden through a
    // parent node.
    static int ShownCars() {
        return static_cast<int>(std::ranges::count_if(Cars(), [](const auto& car) {
            return car->GetSkinView() && car->GetSkinView()->Owner().ActiveInHierarchy();
        }));
    }

    // Adds up both variants because the parameter decides which one is in use. The count covers
    // the trains of all players, so it also reveals cars that a dead bot's train failed to return.
    static int CarsOnLoan() {
        const auto pool = ServiceController::Get<EnemyTrainCarsPool>();
        return static_cast<int>(pool->GetActiveItems().size() +
                                pool->GetActiveItems(EnemyTrainCarsPool::AnimatedVariant).size());
    }

    /// Every car shows, at its own size and its usual distance, and no reaction holds it.
    static void ExpectInLine() {
        EXPECT_EQ(ShownCars(), std::ssize(Cars()));
        for (const Handle<EnemyTrainCar>& car : Cars()) {
            EXPECT_NEAR(car->DistanceFromPreviousCar, Spacing, 0.01f) << "car " << car->Index;
            EXPECT_EQ(car->Owner().LocalScale(), Vector3(1.f));
            // The cast yields null for plain cars, which skips the check on reactions for them.
            if (const auto animated = car.As<BotTrainAnimationsTrainCar>()) {
                EXPECT_EQ(animated->ActiveAnimation(), ExclusiveAnimation::None);
            }
        }
    }
};

TEST_P(TrainJourney, CarsFollowTheWayThatTheirOwnerWent) {
    StartWithCars();
    for (const Handle<EnemyTrainCar>& car : Cars()) {
        // The first car rides 0.5 + 1.5 = 2 units behind its owner and the fourth 0.5 + 6 = 6.5.
        // The offset is straight down because the match starts with the owner heading up.
        const Vector2 behind(0.f, -0.5f - Spacing * static_cast<float>(car->Index + 1));
        EXPECT_LT(Distance(car->Owner().Position2D(), Local().Position2D() + behind), 0.05f);
    }
    _game->Steer(0.f);
    _game->Wait(0.5f);
    Look("turn");
    // Half a second after the turn the front car has rounded the corner while the last is still on
    // the old line: cars follow the path, not the owner's present direction.
    EXPECT_GT(Cars().front()->Position().x, 1.f);
    EXPECT_NEAR(Cars().back()->Position().x, 0.f, 0.2f);
    _game->Wait(1.5f);
    ExpectInLine();
}

TEST_P(TrainJourney, AVictimJoinsWithItsOwnTrainAsFarAsThereIsRoom) {
    // Room for five: GLOBE is there already, the victim takes the second place, and three of its
    // four cars fill the rest. They join in reverse order, front car last, and MUMMY is left out.
    Configure(R"({"Corvel.StealBotTrain.StealBotTrainConfig": {"PlayerMaxTrainSize": 5}})");
    StartEmptyMatch({0.f, -35.f});
    const Handle<Player> bot = SpawnBot({30.f, 30.f});
    const std::string victim = bot->SkinId();
    Give(Local(), {"GLOBE"});
    Give(*bot, {"FROG", "PIGGY", "PIRATE", "MUMMY"});
    _game->Wait(0.6f);
    bot->Die({.Reason = DeathReason::hit_trail, .Killer = Local()});
    _game->Wait(0.6f);
    Look("stealing");
    _game->Wait(2.f);
    EXPECT_EQ(Skins(), (std::vector<std::string>{"GLOBE", victim, "PIRATE", "PIGGY", "FROG"}));
    EXPECT_EQ(CarsOnLoan(), 5);
    ExpectInLine();
}

TEST_P(TrainJourney, AStealEndsWhenTheKillersTrainIsGone) {
    StartEmptyMatch({0.f, -35.f});
    const Handle<Player> bot = SpawnBot({30.f, 30.f});
    Give(*bot, {"FROG", "PIGGY"});
    bot->Die({.Reason = DeathReason::hit_trail, .Killer = Local()});
    const auto thief = ServiceController::Get<StealBotTrainController>();
    EXPECT_TRUE(thief->IsStealing(Train()));
    // Destroys the train while the steal is still running. The steal must notice and end, and no
    // car of either player may stay on loan.
    Train().DestroyTrain();
    _game->Wait(0.6f);
    EXPECT_FALSE(thief->IsStealing(Train()));
    EXPECT_EQ(CarsOnLoan(), 0);
}

TEST_P(TrainJourney, ABotTakesItsVictimsCarsOnlyWhereBotsMaySteal) {
    for (const bool botsSteal : {false, true}) {
        SCOPED_TRACE(botsSteal);
        // Doubled braces are literal ones to the formatter, and the bool prints as true or false,
        // which is valid JSON.
        Configure(fmt::format(R"({{"Corvel.StealBotTrain.StealBotTrainConfig": {{"BotsCanSteal": {}}}}})", botsSteal));
        StartEmptyMatch({0.f, -35.f});
        const Handle<Player> killer = SpawnBot({-30.f, 30.f});
        const Handle<Player> victim = SpawnBot({30.f, 30.f});
        Give(*victim, {"FROG", "PIGGY"});
        _game->Wait(0.6f);
        victim->Die({.Reason = DeathReason::hit_trail, .Killer = killer});
        _game->Wait(2.5f);
        // The kill brings one car in either case; with stealing allowed, the victim's two cars
        // follow, which makes three.
        EXPECT_EQ(killer->Train()->Cars().size(), botsSteal ? 3u : 1u);
    }
}

TEST_P(TrainJourney, ACarWhoseCharacterCannotBeBuiltRidesOnWithItsTrailAlone) {
    StartEmptyMatch({0.f, -35.f});
    ExpectErrors(1);
    // The null skin stands for a character that can't be built. The car still takes its place in
    // the train, active but without a view, and FROG must line up behind it as usual.
    Train().AddEnemy({nullptr, {}, Vector3(1.f), Colors::White});
    Give(Local(), {"FROG"});
    _game->Steer(0.f);
    _game->Wait(1.5f);
    ASSERT_EQ(Cars().size(), 2u);
    EXPECT_FALSE(Cars().front()->GetSkinView());
    EXPECT_TRUE(Cars().front()->Owner().ActiveSelf());
    EXPECT_TRUE(Cars().back()->GetSkinView()->Owner().ActiveInHierarchy());
}

TEST_P(TrainJourney, AFlickOrAKeySpendsTheFrontCarOnABurstOfSpeed) {
    StartWithCars();
    // A slow drag, 100 units in 0.6 s or about 167 per second, must not boost. The next one covers
    // 200 in 0.1 s, 2000 per second, and counts as a flick.
    _game->Drag({270.f, 700.f}, {270.f, 600.f}, 0.6f);
    _game->Wait(0.05f);
    EXPECT_FLOAT_EQ(Multiplier(), 1.f);

    _game->Drag({270.f, 700.f}, {270.f, 500.f}, 0.1f);
    _game->Wait(0.05f);
    EXPECT_FLOAT_EQ(Multiplier(), 3.f);
    // Pressed while the flick's boost still runs, so it must not spend another car: the counter
    // stays at 1. The press after it comes late enough to start the second boost.
    _game->Press(Key::Space);
    _game->Wait(0.15f);
    EXPECT_EQ(GameplayTrackingHelper::LocalPlayerSpeedBoostsUsed, 1);
    _game->Press(Key::Space);
    _game->Wait(0.2f);
    Look("boost");
    EXPECT_FLOAT_EQ(Multiplier(), 3.f);
    _game->Wait(0.2f);
    EXPECT_FLOAT_EQ(Multiplier(), 1.f);

    _game->Steer(0.f);
    _game->Wait(2.5f);
    // Two boosts took FROG and PIGGY from the front, and the wait gave the other two time to close
    // up.
    EXPECT_EQ(Skins(), (std::vector<std::string>{"PIRATE", "MUMMY"}));
    EXPECT_EQ(Local().GetEnemyTrainSpeedboostBehavior()->ConsumedBoosts(), 2);
    ExpectInLine();
}

TEST_P(TrainJourney, UsedCarsStayAtTheBackAndNewOnesJoinInFrontOfThem) {
    ConfigureVariant("expended-train");
    StartEmptyMatch({0.f, -35.f});
    const Handle<Player> bot = SpawnBot({30.f, 30.f});
    const std::string victim = bot->SkinId();
    Give(Local(), {"GLOBE", "MUMMY"});
    Give(*bot, {"FROG", "PIGGY"});
    _game->Wait(0.7f);
    _game->Press(Key::Enter);
    _game->Wait(0.2f);
    Look("expended");
    bot->Die({.Reason = DeathReason::hit_trail, .Killer = Local()});
    _game->Wait(3.f);
    // MUMMY was spent by the boost and keeps the last place. The victim and its cars, reversed
    // again, go between GLOBE and MUMMY, so only the last car is unavailable.
    EXPECT_EQ(Skins(), (std::vector<std::string>{"GLOBE", victim, "PIGGY", "FROG", "MUMMY"}));
    for (const Handle<EnemyTrainCar>& car : Cars()) {
        EXPECT_EQ(car.As<IEnemyTrainSpeedboostCar>()->IsAvailable(), car != Cars().back());
    }
    ExpectInLine();
}

TEST_P(TrainJourney, TheFirstCarBringsAHintThatABoostTakesAway) {
    StartWithCars();
    EXPECT_NE(_game->Ui().Dump().find("BoostHint"), std::string::npos);
    _game->Press(Key::Space);
    _game->Wait(0.5f);
    EXPECT_EQ(_game->Ui().Dump().find("BoostHint"), std::string::npos);
}

TEST_P(TrainJourney, ADeathInMidBoostHidesTheTrainAndAReviveBringsTheRestBack) {
    StartWithCars();
    _game->Press(Key::Space);
    _game->Wait(0.25f);
    Local().Die({.Reason = DeathReason::zone_cut});
    // The boost has already used one of the four cars. Death hides the other three but leaves them
    // in the train, ready for the revive.
    EXPECT_EQ(Cars().size(), 3u);
    _game->Wait(0.75f);
    EXPECT_EQ(ShownCars(), 0);

    Match().OnReviveCallback({.Success = true});
    // Waits for exactly one visible car, which holds only if the cars return one after another and
    // not all at once.
    ASSERT_TRUE(_game->WaitUntil([] { return ShownCars() == 1; }, 3.f));
    _game->Wait(0.2f);
    Look("revived");
    _game->Wait(2.f);
    EXPECT_FLOAT_EQ(Multiplier(), 1.f);
    ExpectInLine();

    Match().TerminateGameWithoutProgress();
    _game->Wait(0.1f);
    EXPECT_EQ(CarsOnLoan(), 0);
}

TEST_P(TrainJourney, TheTrainComesThroughATowerARampAndATunnel) {
    Start();
    Give(Local(), {"FROG", "PIGGY", "PIRATE", "MUMMY"});
    MakeRef<PumpTowerInstanceSource>()->GetInstance()->OnSpawn(ToVector3(Ahead));
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsPumping(); }, 2.f));
    _game->Wait(1.2f);
    Look("tower");
    ASSERT_TRUE(_game->WaitUntil([] { return !Local().IsPumping(); }, 4.f));

    for (const std::string_view pad : {Ramp, Tunnel}) {
        _game->Steer(pad == Ramp ? 90.f : 270.f);
        _game->Wait(0.6f);
        // The owner's up axis is its heading, so the pad lies 4 units ahead. The wait before it
        // lets the turn finish; otherwise the player could miss the pad.
        Lay(pad, Local().Position2D() + ToVector2(Local().Owner().Up()) * 4.f);
        ASSERT_TRUE(_game->WaitUntil([] { return Local().IsJumping(); }, 1.f));
        _game->Wait(0.5f);
        Look(pad);
        // In mid-jump all four cars stay visible over a ramp, while a tunnel hides them all.
        EXPECT_EQ(ShownCars(), pad == Ramp ? 4 : 0);
        WaitForArrival();
    }
    Local().SetMovementEnabled(false, &Match());
    _game->Wait(2.5f);
    ExpectInLine();
}

INSTANTIATE_TEST_SUITE_P(Cars, TrainJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Animated" : "Plain"; });

// A fixture of its own, so that its tests can be instantiated with animated cars alone. The tests
// of the base fixture aren't run again through it.
class AnimatedTrainJourney : public TrainJourney {};

TEST_P(AnimatedTrainJourney, CarsBunchUpAtAWallAndSpreadOutAtSpeed) {
    StartEmptyMatch({0.f, 25.f});
    Give(Local(), {"FROG", "PIGGY", "PIRATE"});
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsAtEdge(); }, 2.f));
    _game->Wait(0.3f);
    Look("stop");
    // At the wall the cars first close up to 0.3 units, then return to 1.5 even though the owner
    // hasn't been steered away.
    EXPECT_NEAR(Cars().front()->DistanceFromPreviousCar, 0.2f * Spacing, 0.01f);
    _game->Wait(1.f);
    ExpectInLine();

    _game->Steer(270.f);
    Local().SpeedModel()->AddMultiplier(1.2f, 1.f);
    _game->Wait(2.3f);
    EXPECT_NEAR(Cars().front()->DistanceFromPreviousCar, 1.4f * Spacing, 0.02f);
}

TEST_P(AnimatedTrainJourney, APumpThatCannotStartGivesTheSpacingBack) {
    StartEmptyMatch({0.f, -35.f});
    Give(Local(), {"FROG"});
    _game->Wait(0.7f);
    // The revive reaction comes first, so the pump request meets a car that is already busy. If
    // that request kept hold of the spacing, the speed-up below couldn't stretch it to 2.1.
    Cars().front()->OnRevive(0, 1);
    Train().PlayPumpAnimation();
    Local().SpeedModel()->AddMultiplier(1.5f, 1.f);
    _game->Wait(1.7f);
    EXPECT_NEAR(Cars().front()->DistanceFromPreviousCar, 1.4f * Spacing, 0.01f);
}

TEST_P(AnimatedTrainJourney, BendingCarsStepAsideForAnOpponent) {
    ConfigureVariant("expended-train");
    StartEmptyMatch({0.f, -20.f});
    const Handle<Player> bot = SpawnBot({30.f, 30.f});
    bot->SetMovementEnabled(false, &Match());
    // With both players held still, only the bending can move the car. Its place is read before
    // the bot is set down 1 unit to its right, so it has to give way to the left.
    Local().SetMovementEnabled(false, &Match());
    Give(Local(), {"FROG", "PIGGY", "PIRATE", "MUMMY", "GLOBE"});
    _game->Wait(0.2f);
    const Vector2 place = Cars().back()->Owner().Position2D();
    bot->Owner().SetPosition2D(place + Vector2(1.f, 0.f));
    _game->Wait(0.3f);
    EXPECT_LT(Cars().back()->Position().x, place.x);
    EXPECT_NEAR(Distance(Cars().back()->Owner().Position2D(), bot->Position2D()), EnemyTrainCar::BendingRadius, 0.05f);
}

// A car leans by the turn of its own heading: the front one into the turn while it turns, every one upright again once
// the train runs straight.
TEST_P(AnimatedTrainJourney, CarsLeanIntoATurnAndStraightenAfterIt) {
    StartWithCars();
    const auto tilts = [] {
        std::vector<float> each;
        for (const Handle<EnemyTrainCar>& car : Cars()) {
            each.push_back(car->Owner().GetInChildren<Animator>()->GetFloat("Tilt"));
        }
        return each;
    };
    for (const float tilt : tilts()) {
        EXPECT_NEAR(tilt, 0.f, 0.02f);
    }
    _game->Steer(0.f);
    _game->Wait(0.3f);
    Look("lean");
    // Steering from up to right is a clockwise turn, which gives a negative tilt.
    EXPECT_LT(tilts().front(), -0.05f);
    _game->Wait(3.f);
    for (const float tilt : tilts()) {
        EXPECT_NEAR(tilt, 0.f, 0.02f);
    }
}

// A hidden car's animator forgets its parameters: shown again while its owner still speeds, it leans forward again.
TEST_P(AnimatedTrainJourney, ACarShownAgainAtSpeedShowsItsSpeedAgain) {
    StartWithCars();
    const auto speeds = [] {
        std::vector<float> each;
        for (const Handle<EnemyTrainCar>& car : Cars()) {
            each.push_back(car->Owner().GetInChildren<Animator>(Search::IncludeInactive)->GetFloat("Speed"));
        }
        return each;
    };
    Local().SpeedModel()->AddMultiplier(1.5f, 1.f);
    _game->Wait(2.f);
    for (const float speed : speeds()) {
        EXPECT_EQ(speed, 1.f);
    }
    Train().HideCars();
    _game->Wait(0.2f);
    Train().ShowTrain(/*revive=*/false);
    _game->Wait(0.2f);
    // Makes sure that the cars really are back before their animators are read.
    EXPECT_EQ(ShownCars(), std::ssize(Cars()));
    for (const float speed : speeds()) {
        EXPECT_EQ(speed, 1.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, AnimatedTrainJourney, testing::Values(true));

} // namespace

} // namespace Corvel
