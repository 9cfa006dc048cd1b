#include "journeys/soak/SoakedGame.h"

#include "app/Game.h"
#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/audio/AudioDevice.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scenes.h"
#include "features/ShippedConfiguration.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/HeroPowers.h"
#include "journeys/InterfaceCover.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"
#include "powers/core/PowersController.h"
#include "powers/vision/MiniMapRadarPower.h"
#include "powers/vision/MiniMapRadarPowerView.h"
#include "sdk/rating/AppRaterDialog.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyShortcut.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr int MostStepsHome = 120;
constexpr float StepSeconds = 0.6f;
constexpr float SteeringSeconds = 0.1f;
/// The ends of the paths of buttons that lead out of a view.
constexpr std::array Exits = {"Close", "Decline", "Cancel", "Continue", "Claim", "Back", "Home", "Ok", "Accept"};
/// Not F1: the debug menu is there to break things.
constexpr std::array Keys = {Key::Escape, Key::Escape, Key::Enter, Key::Space, Key::Tab, Key::Backspace,
                             Key::W,      Key::A,      Key::Right, Key::Down,  Key::End};
/// Held with Control after selecting all that a field holds: copy, cut and paste.
constexpr std::array Shortcuts = {Key::C, Key::X, Key::V};
constexpr std::array Texts = {"a", "Zoë", "<b>{0}%s\"", "名前", "مرحبا", "🙂", "                                  "};
constexpr std::array AbsenceSeconds = {0.1, 2.0, 20.0, 400.0, 4000.0, 100'000.0};

template <class Range>
const auto& PickFrom(const Range& range, RandomStream& dice) {
    return range[dice.Range(0, static_cast<int>(std::size(range)))];
}

Handle<GameplayController> Match() {
    return ServiceController::TryGet<GameplayController>();
}

/// Keeps `now` in `was`, and answers whether it has just come on.
bool TurnsOn(bool& was, bool now) {
    return !std::exchange(was, now) && now;
}

bool IsBonusRoundOn() {
    const auto bonus = ServiceController::TryGet<BonusGameController>();
    return bonus && bonus->IsBonusGameOngoing();
}

/// Empty unless it is in a running match, landed and alive: a player wins or loses nothing while the match is paused.
/// The round after a win is no match.
Handle<Player> ActivePlayer() {
    const Handle<Player> player = Match() && !Match()->IsPaused() ? Match()->GetLocalPlayer() : nullptr;
    return player && player->IsStarted() && !player->IsDead() && !player->IsFinished() && !IsBonusRoundOn() ? player
                                                                                                            : nullptr;
}

Ref<PowersController> PowersOf(const Player& player) {
    const Handle<CharacterController>& character = player.GetCharacterController();
    return character ? character->PowerController() : nullptr;
}

/// The zones of the rivals whose mud or syrup is on them: the player is slowed or sinks in there.
std::vector<Handle<Zone>> ZonesThatHoldRivals() {
    std::vector<Handle<Zone>> zones;
    for (const Handle<Player>& rival : ServiceController::Get<ZoneManager>()->Players()) {
        const Ref<PowersController> powers =
            rival && !rival->IsLocalPlayer() && !rival->IsDead() ? PowersOf(*rival) : nullptr;
        if (powers && powers->IsActive() && rival->PlayerZone() &&
            (powers->HasPower(PowerType::MuddyTerrain) || powers->HasPower(PowerType::TerritoryViscosity))) {
            zones.push_back(rival->PlayerZone());
        }
    }
    return zones;
}

/// Where a player who tries the powers out heads while they act: to the nearest pump tower while his radar looks for
/// them, or into the nearest zone of a rival whose mud or syrup is on it. Nowhere once he stands in such a zone.
std::optional<Vector2> WhereThePowersAct(const Player& player) {
    const Vector2 position = player.Position2D();
    std::optional<Vector2> nearest;
    const auto consider = [&](Vector2 at) {
        if (!nearest || SqrDistance(at, position) < SqrDistance(*nearest, position)) {
            nearest = at;
        }
    };
    const Ref<PowersController> own = PowersOf(player);
    if (own && own->IsActive() && own->HasPower(PowerType::MiniMapRadar)) {
        for (const Handle<Spawnable>& item : ServiceController::Get<SpawnManager>()->SpawnedObjects()) {
            if (item && item->type == SpawnManager::PumpTowerId && item->Owner().ActiveInHierarchy()) {
                const Vector3 at = item->Owner().Position();
                consider({at.x, at.y});
            }
        }
    }
    // A little way past the zone's edge, so that he is well inside when he gets there.
    constexpr float IntoTheZone = 2.f;
    for (const Handle<Zone>& zone : ZonesThatHoldRivals()) {
        if (zone->IsPointInside(position)) {
            return std::nullopt;
        }
        const PointSpan outline = zone->ZonePoints();
        const auto edge = std::ranges::min_element(outline, {}, [&](Vector2 at) { return SqrDistance(at, position); });
        if (edge != outline.end()) {
            consider(*edge + Normalized(*edge - position) * IntoTheZone);
        }
    }
    return nearest;
}

float HeadingHome(const Player& player) {
    const PointSpan outline = player.PlayerZone() ? player.PlayerZone()->ZonePoints() : PointSpan();
    const Vector2 position = player.Position2D();
    const auto nearest = std::ranges::min_element(outline, {}, [&](Vector2 at) { return SqrDistance(at, position); });
    return nearest == outline.end() ? 0.f : Heading(*nearest - position);
}

/// Logs what the rules of the match should never allow.
void CheckTheRules() {
    constexpr float FurthestOverTheEdge = 3.f;
    constexpr float MostPaintedShare = 1.1f;
    const PlaygroundView& arena = *ServiceController::Get<PlaygroundView>();
    float painted = 0.f;
    for (const Handle<Player>& player : ServiceController::Get<ZoneManager>()->Players()) {
        if (!player->IsStarted() || player->IsDead() || player->IsFinished() || !player->PlayerZone()) {
            continue;
        }
        painted += player->PlayerZone()->MeshArea();
        const Vector2 at = player->Position2D();
        if (!arena.IsPositionInside(at) && !arena.IsPointNearPlaygroundBorder(at, FurthestOverTheEdge)) {
            Log::Error(
                fmt::format("Player {} is outside the arena at {}, {}, {} s into its life; pumping: {}, jumping: {}",
                            player->ID(), at.x, at.y, player->Lifetime(), player->IsPumping(), player->IsJumping()));
        }
    }
    if (!(painted <= arena.Area() * MostPaintedShare)) {
        Log::Error("The zones add up to more than the arena");
    }
}

} // namespace

int SoakSetting(const char* name, int shortForm) {
    const char* value = std::getenv(name);
    return value ? Numbers::TryParseInt(value).value() : shortForm;
}

SoakedGame::SoakedGame(const DriveOptions& options, const Json& overlay)
    : _listener([this](LogType type, std::string_view message) { Record(type, message); }),
      _dice(options.seed),
      _driver(options, [&] {
          // Warnings too on request, to count what ordinary play says that it should not.
          Log::SetPrintedFrom(SoakSetting("CORVEL_SOAK_WARNINGS", 0) != 0 ? LogType::Warning : LogType::Error);
          // The sounds are made and mixed as on a player's machine, into an output that plays nothing.
          AudioDevice::OpenOffline();
          ShippedConfiguration::AddOverlay(overlay);
          Game::Start();
      }) {}

bool SoakedGame::Load() {
    const bool isLoaded = _driver.WaitUntil(
        [] { return Match() && Match()->IsStarted() && ServiceController::Get<PlaygroundView>()->IsReady(); });
    const auto ui = ServiceController::Get<UIController>();
    ui->ScreenOpened.Subscribe([this](const Handle<UIScreenView>& screen) {
        ++_reached[screen->TypeName()];
        _hasNewSight |= _seenViews.insert(screen->TypeName()).second;
    });
    ui->PopupOpened.Subscribe(
        [this](const Handle<UIPopupView>& popup) { _hasNewSight |= _seenViews.insert(popup->TypeName()).second; });
    _driver.Wait(1.f);
    Glance();
    return isLoaded;
}

bool SoakedGame::IsInMatch() {
    return Match() && Match()->IsInGame();
}

bool SoakedGame::StartMatch() {
    // A rival's loop may close over the spot where the player is still landing: that match is lost before it began,
    // and the player presses Play again.
    constexpr int Tries = 3;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        for (int step = 0; step < MostStepsHome && !IsInMatch(); ++step) {
            if (CanvasQuery::FindButton("Play")) {
                _driver.Tap("Play");
            } else {
                PressOnward();
            }
            _driver.WaitUntil(IsInMatch, StepSeconds);
        }
        _driver.Steer(0.f);
        bool wasLostLanding = false;
        const bool isActive = _driver.WaitUntil([&] {
            const Handle<Player> player = Match() ? Match()->GetLocalPlayer() : nullptr;
            wasLostLanding = wasLostLanding || (player && player->IsDead() && !player->IsStarted());
            return ActivePlayer() || (wasLostLanding && !IsInMatch());
        });
        // Each match is looked at as it starts.
        _hasNewSight = true;
        Glance();
        if (ActivePlayer()) {
            LookUnderTheInterface();
        }
        if (!isActive || ActivePlayer()) {
            return isActive;
        }
        ++_reached["lost while landing"];
    }
    return false;
}

bool SoakedGame::IsInAnyMatch() {
    const auto manager = ServiceController::TryGet<GameManager>();
    return manager && manager->IsInGame();
}

bool SoakedGame::StartPartyMatch(std::string_view mode) {
    if (!IsHome() || !CanvasQuery::FindButton("PartyButton")) {
        return false;
    }
    _driver.Tap("PartyButton");
    if (Reaches("Unlock", 5.f)) {
        _driver.Tap("Unlock");
    }
    if (!Reaches("Bottom/Start", 5.f)) {
        return false;
    }
    if ((!mode.empty() || _dice.Value() < 0.5f) && CanvasQuery::FindButton("ModePill")) {
        _driver.Tap("ModePill");
        _driver.Wait(0.6f);
        std::vector<CanvasSighting> modes = CanvasQuery::Buttons();
        std::erase_if(modes, [mode](const CanvasSighting& button) {
            return !Strings::Contains(button.path, "ModeList") || !button.path.ends_with(mode);
        });
        if (!modes.empty()) {
            _driver.Tap(PickFrom(modes, _dice).path);
        }
        _driver.Wait(1.5f);
    }
    if (!Reaches("Bottom/Start", 5.f)) {
        return false;
    }
    Glance();
    _driver.Tap("Bottom/Start");
    return _driver.WaitUntil(IsInAnyMatch, 30.f);
}

bool SoakedGame::StartTeamBattle() {
    if (CanvasQuery::FindButton("Events/Buttons/Column/TeamBattle")) {
        _driver.Tap("Events/Buttons/Column/TeamBattle");
    }
    if (Reaches("BlueTeam", 3.f)) {
        _driver.Tap(_dice.Value() < 0.5f ? "BlueTeam" : "RedTeam");
    }
    if (!Reaches("Start", 10.f)) {
        return false;
    }
    Glance();
    _driver.Tap("Start");
    return _driver.WaitUntil(IsInAnyMatch, 30.f);
}

bool SoakedGame::Reaches(std::string_view path, float seconds) {
    return _driver.WaitUntil([path] { return CanvasQuery::FindButton(path).has_value(); }, seconds);
}

void SoakedGame::PlayAnyMatch(float seconds) {
    constexpr float LegSeconds = 1.f;
    float heading = _dice.Range(0.f, 360.f);
    _hasNewSight = true;
    for (float left = seconds; left > 0.f && IsInAnyMatch(); left -= LegSeconds) {
        if (_dice.Value() < 0.2f) {
            heading = _dice.Range(0.f, 360.f);
        }
        heading += 120.f;
        _driver.Steer(heading);
        _driver.Wait(LegSeconds);
        Glance();
    }
    _driver.Steer(std::nullopt);
    // Mostly lets the results come up before anything is pressed.
    if (!IsInAnyMatch() && _dice.Value() < 0.8f) {
        _driver.Wait(6.f);
    }
}

void SoakedGame::Paint(float seconds, bool isCareful) {
    constexpr int LegsOut = 3;
    float heading = _dice.Range(0.f, 360.f);
    float turn = 90.f;
    float legSeconds = isCareful ? 0.4f : 1.f;
    float secondsOut = 0.f;
    for (float left = seconds; left > 0.f && IsInMatch(); left -= SteeringSeconds) {
        const Handle<Player> player = ActivePlayer();
        if (!player && IsBonusRoundOn() && _driver.State()["popups"].Size() == 0) {
            RunAboutTheBonusRound();
            left -= StepSeconds;
            continue;
        }
        if (!player) {
            PressOnward();
            _driver.Wait(StepSeconds);
            left -= StepSeconds;
            continue;
        }
        CheckTheRules();
        FireThePowersWhenCharged(*player);
        CountWhatThePowersMet(*player);
        if (!player->IsInOwnZone()) {
            secondsOut += SteeringSeconds;
        } else if (std::exchange(secondsOut, 0.f) > 0.f || _dice.Value() < 0.02f) {
            heading = _dice.Range(0.f, 360.f);
            turn = _dice.Value() < 0.5f ? 90.f : -90.f;
            legSeconds = _dice.Range(0.3f, isCareful ? 0.5f : 1.6f);
        }
        const float leg = std::floor(secondsOut / legSeconds);
        const std::optional<Vector2> lure = _goesWhereThePowersAct ? WhereThePowersAct(*player) : std::nullopt;
        _driver.Steer(lure            ? Heading(*lure - player->Position2D())
                      : leg < LegsOut ? heading + leg * turn
                                      : HeadingHome(*player));
        _driver.Wait(SteeringSeconds);
        Glance();
    }
}

void SoakedGame::FireThePowersWhenCharged(const Player& player) {
    constexpr float BetweenTapsSeconds = 0.1f;
    // Longer than either gauge waits before it calls on the player to fire.
    constexpr float UntilCalledOn = 9.f;
    const Ref<PowersController> powers = PowersOf(player);
    if (!powers || !powers->IsCharged() || powers->IsActive()) {
        _chargeWaits.reset();
        return;
    }
    if (!_chargeWaits) {
        _chargeWaits = _dice.Value() < 0.2f ? UntilCalledOn : 0.f;
        _chargedSeconds = 0.f;
    }
    if (_chargedSeconds < *_chargeWaits || player.IsJumping()) {
        _chargedSeconds += SteeringSeconds;
        return;
    }
    const Vector2 middle = Screen::Size() / 2.f;
    _driver.Tap(middle);
    _driver.Wait(BetweenTapsSeconds);
    _driver.Tap(middle);
    if (powers->IsActive()) {
        ++_reached["powers fired"];
    }
}

void SoakedGame::CountWhatThePowersMet(const Player& player) {
    const Handle<CharacterController>& character = player.GetCharacterController();
    const Handle<MiniMapRadarPower> radar = character ? FindPower<MiniMapRadarPower>(*character) : nullptr;
    if (TurnsOn(_wasRadarFollowing, radar && radar->View() && !radar->View()->Followed().empty())) {
        ++_reached["radar found a pickup"];
    }
    const Vector2 position = player.Position2D();
    if (TurnsOn(_wasHeldByARival, std::ranges::any_of(ZonesThatHoldRivals(), [&](const Handle<Zone>& zone) {
                    return zone->IsPointInside(position);
                }))) {
        ++_reached["in a rival's mud or syrup"];
    }
}

void SoakedGame::RunAboutTheBonusRound() {
    _driver.Steer(_dice.Range(0.f, 360.f));
    _driver.Wait(StepSeconds);
    Glance();
    const Ref<BonusGamePowerUpsController>& powerUps = ServiceController::Get<BonusGameController>()->PowerUps();
    if (powerUps && TurnsOn(_wasMagnetOn, powerUps->IsMagnetRunning())) {
        ++_reached["bonus magnet"];
    }
    if (powerUps && TurnsOn(_wasMultiplierOn, powerUps->IsMultiplierRunning())) {
        ++_reached["bonus multiplier"];
    }
}

void SoakedGame::Glance() {
    // A frame drawn costs about as much as four seconds of play: each kind of view is looked at when it first opens,
    // each match as it starts, and the game once a minute.
    constexpr double LookEverySeconds = 60.0;
    if (!_hasNewSight && Time::UnscaledNow() < _nextGlanceTime) {
        return;
    }
    _driver.Draw();
    _hasNewSight = false;
    _nextGlanceTime = Time::UnscaledNow() + LookEverySeconds;
}

void SoakedGame::LookUnderTheInterface() {
    if (const InterfaceCover cover = InterfaceCover::Measure(_driver); cover.ShowsTheWorld()) {
        Record(LogType::Error, "As a match starts, " + cover.Describe());
    }
}

void SoakedGame::Win() {
    if (const Handle<Player> player = ActivePlayer()) {
        player->DebugFillLevelCompletely();
    }
}

void SoakedGame::Lose() {
    if (const Handle<Player> player = ActivePlayer()) {
        player->Die({.Reason = DeathReason::hit_trail, .IsTakingTerritory = false});
    }
}

void SoakedGame::Fidget() {
    const int roll = _dice.Range(0, 100);
    if (roll < 45) {
        TapAnyButton();
        WriteInAFocusedField();
    } else if (roll < 55) {
        _driver.Tap(AnyPoint());
    } else if (roll < 70) {
        const Vector2 from = AnyPoint();
        const Vector2 to = AnyPoint();
        _driver.Drag(from, to, _dice.Range(0.f, 0.6f));
    } else if (roll < 82) {
        _driver.Press(PickFrom(Keys, _dice));
    } else if (roll < 85) {
        _driver.Type(PickFrom(Texts, _dice));
    } else if (roll < 89) {
        _driver.Suspend(PickFrom(AbsenceSeconds, _dice));
    } else if (roll < 99) {
        Paint(_dice.Range(0.5f, 4.f));
        _driver.Steer(std::nullopt);
    } else {
        Win();
    }
    // Mostly too soon for a transition to have ended, which is where the faults are.
    _driver.Wait(_dice.Value() < 0.6f ? _dice.Range(0.f, 0.1f) : _dice.Range(0.2f, 1.f));
    Glance();
}

bool SoakedGame::GoHome() {
    // The tutorial brings a dead player back, so a match that will not be lost is won.
    constexpr int StepsBeforeWinning = 12;
    for (int step = 0; step < MostStepsHome; ++step) {
        Glance();
        if (IsHome()) {
            _driver.Wait(StepSeconds);
            if (IsHome()) {
                Glance();
                return true;
            }
        } else if (ActivePlayer()) {
            _driver.Steer(0.f);
            step < StepsBeforeWinning ? Lose() : Win();
        } else if (IsInAnyMatch() && !IsInMatch() && _driver.State()["popups"].Size() == 0) {
            // A team battle has no way out but its end, when a side has painted enough, however long that takes.
            PlayAnyMatch(StepSeconds * 8);
            continue;
        } else if (CanvasQuery::FindButton("NextGame") && CanvasQuery::FindButton("Continue")) {
            // The level end's countdown would start the next match: the way home is beside it.
            _driver.Steer(std::nullopt);
            _driver.Tap("Continue");
        } else {
            _driver.Steer(std::nullopt);
            PressOnward();
        }
        _driver.Wait(StepSeconds);
    }
    return false;
}

bool SoakedGame::IsHome() const {
    return !IsInMatch() && _driver.State()["screen"] == Json("HomeScreenView") &&
           _driver.State()["popups"].Size() == 0 && CanvasQuery::FindButton("Play");
}

void SoakedGame::PressOnward() {
    // The rating prompt lies over every view, outside the screens and the popups.
    if (TurnsOn(_wasAskedToRate, Sdk::AppRaterDialog::IsShown())) {
        ++_reached["rating prompt"];
    }
    // A player who asked for a video mostly watches it to its end, for what it earns.
    constexpr float WatchesToTheEnd = 0.6f;
    constexpr float LongestVideoSeconds = 10.f;
    if (_watchesVideos && CanvasQuery::FindButton("CloseAd") && _dice.Value() < WatchesToTheEnd) {
        _driver.WaitUntil([] { return !CanvasQuery::FindButton("CloseAd"); }, LongestVideoSeconds);
        return;
    }
    std::vector<CanvasSighting> exits = CanvasQuery::Buttons();
    std::erase_if(exits, [](const CanvasSighting& button) {
        return std::ranges::none_of(Exits, [&](const char* exit) { return button.path.ends_with(exit); });
    });
    // A screen whose one way on is its main action, as the map's choice of the next country after a conquest, is left
    // by it: a walk of random taps can miss it for a minute.
    constexpr float TakesTheMainAction = 0.5f;
    if (exits.empty() && Kit::KeyShortcut::Taker(Key::Enter) && _dice.Value() < TakesTheMainAction) {
        _driver.Press(Key::Enter);
        return;
    }
    // With no way out in sight a player now and then waits a moment, for the one that shows after a delay.
    constexpr float WaitsForAWayOut = 0.3f;
    if (!exits.empty() && _dice.Value() < 0.8f) {
        _driver.Tap(PickFrom(exits, _dice).path);
    } else if (exits.empty() && _dice.Value() < WaitsForAWayOut) {
        return;
    } else {
        TapAnyButton();
    }
}

void SoakedGame::WriteInAFocusedField() {
    const auto fields = Scenes::FindAll<TextInput>();
    if (std::ranges::none_of(fields, [](const Handle<TextInput>& field) { return field->HasFocus(); })) {
        return;
    }
    _driver.Type(PickFrom(Texts, _dice));
    if (_dice.Value() < 0.5f) {
        _driver.Press(Key::Control, Key::A);
        _driver.Press(Key::Control, PickFrom(Shortcuts, _dice));
    }
}

void SoakedGame::TapAnyButton() {
    const std::vector<CanvasSighting> buttons = CanvasQuery::Buttons();
    if (buttons.empty()) {
        _driver.Tap(AnyPoint());
    } else {
        _driver.Tap(PickFrom(buttons, _dice).path);
    }
}

Vector2 SoakedGame::AnyPoint() {
    return {_dice.Range(1.f, Screen::Size().x - 1.f), _dice.Range(1.f, Screen::Size().y - 1.f)};
}

std::string SoakedGame::Whereabouts() const {
    const Json state = _driver.State();
    std::string text =
        fmt::format("at {:.1f} s on {} under {}, {} a match, at time scale {}, with:", Time::UnscaledNow(),
                    state["screen"].Dump(), state["popups"].Dump(), IsInMatch() ? "in" : "outside", Time::Scale());
    for (const CanvasSighting& button : CanvasQuery::Buttons()) {
        text += "\n  " + button.path;
    }
    return text;
}

void SoakedGame::Record(LogType type, std::string_view message) {
    const std::scoped_lock lock(_mutex);
    for (std::string* kept :
         {type >= LogType::Error ? &_errors : nullptr, type >= LogType::Warning ? &_complaints : nullptr}) {
        if (kept && !Strings::Contains(*kept, message)) {
            kept->append(message).push_back('\n');
        }
    }
}

std::string SoakedGame::Reached() const {
    std::string reached;
    for (const auto& [screen, times] : _reached) {
        reached += fmt::format("{}{} {}", reached.empty() ? "" : ", ", screen, times);
    }
    return reached;
}

std::string SoakedGame::Errors() const {
    const std::scoped_lock lock(_mutex);
    return _errors;
}

bool SoakedGame::HasComplainedOf(std::string_view text) const {
    const std::scoped_lock lock(_mutex);
    return Strings::Contains(_complaints, text);
}

} // namespace Corvel
