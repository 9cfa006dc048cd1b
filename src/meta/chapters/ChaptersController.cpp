/*
 * Runs the chapter progression: it answers which mode and menu apply, swaps between world and
 * chapter, and keeps the difficulty track and fallback shape in step with the mode.
 * OnServiceInitialize does the set-up and subscribes to game events, and OnDispose undoes the
 * subscriptions if the start got that far. A swap saves the mode, then goes through the depth
 * scene, shape, track and playground before listeners hear of it. _swappingMode, _sceneLoading and
 * _sceneLoadGeneration keep overlapping asynchronous work apart.
 */
#include "meta/chapters/ChaptersController.h"

#include "appservices/localization/LocalizationParametersController.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "engine/math/Random.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/controllers/DifficultyTuningBotsController.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/arena/CustomShapeData.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningLevelShapesHelper.h"
#include "meta/chapters/ChaptersUtils.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/season/ChapterLeaderboardScreenView.h"
#include "meta/chapters/season/ChaptersSeasonScreenView.h"
#include "meta/levelend/LevelEndController.h"
#include "meta/world/CountryShapesController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldLeagueController.h"
#include "social/leaderboards/LeaderboardService.h"
#include "ui/framework/UIController.h"
#include "ui/transitions/UITransition.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

// The season road's place among the navigation bar's tabs, for the slide.
constexpr int SeasonSlideFrom = 2;
constexpr int SeasonSlideTo = 5;

} // namespace

const Color& ChaptersController::DefaultHorizon() {
    static const Color color{0.5411765f, 0.95686275f, 1.f, 1.f};
    return color;
}

const Gradient& ChaptersController::DefaultGround() {
    static const Gradient gradient{{0.f, {0.050980393f, 0.47843137f, 1.f, 1.f}},
                                   {1.f, {0.078431375f, 0.8039216f, 0.98039216f, 1.f}}};
    return gradient;
}

const Color& ChaptersController::ChapterHorizon() {
    static const Color color{1.f, 0.8666667f, 0.9843137f, 1.f};
    return color;
}

const Gradient& ChaptersController::ChapterGround() {
    static const Gradient gradient{{0.f, {1.f, 0.19607843f, 0.9607843f, 1.f}},
                                   {1.f, {1.f, 0.7372549f, 0.94509804f, 1.f}}};
    return gradient;
}

const Gradient& ChaptersController::AlphaGrad() {
    static const Gradient gradient = Gradient::Fade({{0.f, 1.f}});
    return gradient;
}

const Color& ChaptersController::HeaderLeftColor() {
    static const Color color{1.f, 0.93333334f, 0.015686275f, 1.f};
    return color;
}

const Color& ChaptersController::HeaderRightColor() {
    static const Color color{1.f, 0.42352942f, 0.80784315f, 1.f};
    return color;
}

ChaptersController::ChaptersController() = default;

// State

bool ChaptersController::Enabled() {
    return Config().GetIsEnabledValue();
}

const ChaptersV1Config& ChaptersController::Config() {
    return ChaptersUtils::Config();
}

const Feature<ChaptersV1Config>& ChaptersController::GetFeature() {
    return FeatureManager::Configuration().Chapters;
}

bool ChaptersController::Unlocked() {
    if (!ServiceController::IsRegistered<ChaptersController>() || !GetFeature().IsEnabled()) {
        return false;
    }
    // Either condition is enough: with a threshold of 5, a player with 3 countries and 1 point is
    // unlocked, and one with 5 countries needs no points.
    return WorldDataModel::Instance().TotalCountriesConqueredCount() >= Config().LevelsCompletedFTA ||
           CurrenciesController::GetCurrency(Currency::PNT_CHPT_1) > 0;
}

bool ChaptersController::ShouldShowOldMenu() {
    // A disabled feature means the old menu whatever OldMenuBeforeFTA says; an enabled but still
    // locked one shows it only with that setting.
    return !Enabled() || (!Unlocked() && Config().OldMenuBeforeFTA);
}

bool ChaptersController::ShouldShowHomeRv() {
    if (CurrentMode() == ProgressionMode::Chapter) {
        return false;
    }
    return CurrentlyOldHome() ? !Config().HideOldHomeRv : !Config().HideNewHomeRv;
}

ProgressionMode ChaptersController::CurrentMode() {
    const Handle<ChaptersController> chapters = ServiceController::TryGet<ChaptersController>();
    // Falls back to World when the service is absent, so callers need no check of their own.
    return chapters ? chapters->GetProgressionMode() : ProgressionMode::World;
}

bool ChaptersController::ShouldHighlightHomeSwitch() const {
    // AutoOpen decides between this and ShouldAutoOpenChapter, so the two are never true together.
    // MarkChapterModeEntered ends both.
    return Unlocked() && !Config().AutoOpen && !_data.ModeEntered();
}

bool ChaptersController::ShouldAutoOpenChapter() const {
    return Unlocked() && Config().AutoOpen && !_data.ModeEntered();
}

bool ChaptersController::ShouldShowInitialExplanation() const {
    return Unlocked() && StadiumReached() && !_data.InitialExplanationShown();
}

int ChaptersController::LevelCount() const {
    return Config().LevelsAmount;
}

int ChaptersController::Points() const {
    return static_cast<int>(CurrenciesController::GetCurrency(Currency::PNT_CHPT_1));
}

std::string ChaptersController::SeasonName() const {
    return Localization::Translate("Chapters/season_name");
}

// Start

void ChaptersController::OnServiceInitialize() {
    if (!Enabled()) {
        // A saved Chapter mode would otherwise outlast the feature. _started stays false on this
        // path, so OnDispose has nothing to undo.
        _data.SetLatestProgressionMode(ProgressionMode::World);
        return;
    }
    _started = true;
    CurrenciesController::OnCurrencyChanged.Subscribe(this, &ChaptersController::OnCurrencyChanged);
    EventBus::GameStartedAllModes.Subscribe(this, &ChaptersController::OnGameStarted);
    EventBus::CoreMatchFinished.Subscribe(this, &ChaptersController::OnGameEnd);
    EventBus::CountryComplete.Subscribe(this, [this](const auto&) { OnCountryCompleted(); });
    if (const auto levelEnd = ServiceController::TryGet<LevelEndController>()) {
        levelEnd->Close.Subscribe(this, &ChaptersController::OnLevelEndClose);
    }
    _levelsThresholds = ChaptersUtils::CalculateLevelsThresholds();
    if (const auto parameters = ServiceController::TryGet<LocalizationParametersController>()) {
        parameters->SetParameter("SEASON_NAME", Localization::Translate("Chapters/season_name"));
        parameters->SetParameter("SEASON_CURRENCY", Localization::Translate("Chapters/season_currency"));
    }
    ParseRewardsConfig();
    RestoreMissingRewards();
    if (StadiumReached()) {
        InitializeLeaderboard(/*appLaunch=*/false, /*download=*/true);
    }
    GrantUnclaimedDrops();
    CheckIfPendingReward();
    // A session can start in chapter mode without passing through SwapToMode, so the scene and
    // shape are prepared here as well.
    if (GetProgressionMode() == ProgressionMode::Chapter) {
        ToggleChapterDepthSceneAsync(true).Forget();
        ResolveFallbackShape();
    }
    _unlocked = Unlocked();
    // Difficulty tuning starts before this service, so its tracks can be joined at once.
    OnDtsInitialized();
    VandorDebugger::TryAdd(this, "Chapters", /*order=*/1);
}

void ChaptersController::OnDispose() {
    if (!_started) {
        return;
    }
    CurrenciesController::OnCurrencyChanged.UnsubscribeAll(this);
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::CoreMatchFinished.UnsubscribeAll(this);
    // Clears by owner, which also removes the lambda that was subscribed for this event.
    EventBus::CountryComplete.UnsubscribeAll(this);
    if (const auto levelEnd = ServiceController::TryGet<LevelEndController>()) {
        levelEnd->Close.UnsubscribeAll(this);
    }
}

// Modes

void ChaptersController::SwapToMode(ProgressionMode mode) {
    // A swap to the current mode would redo the work for nothing, and one during the lock below
    // would overlap the first.
    if (mode == GetProgressionMode() || _swappingMode) {
        return;
    }
    _data.SetLatestProgressionMode(mode);
    ToggleChapterDepthSceneAsync(mode == ProgressionMode::Chapter).Forget();
    if (mode == ProgressionMode::Chapter) {
        ResolveFallbackShape();
    }
    ApplyDtsTrackForMode(mode);
    RebuildPlaygroundForModeSwap();
    // Raised after the shape, track and playground have been dealt with; the depth scene may still
    // be loading at this point.
    MainMenuSwapped.Raise(mode);
    // A waiting reward opens its screen at once; otherwise the UI is locked while the swap plays
    // out.
    if (mode == ProgressionMode::Chapter && PendingReward) {
        OpenLevelCompletedScreenAsync().Forget();
    } else {
        LockUiDuringSwap().Forget();
    }
}

void ChaptersController::ToggleChapterDepthScene(bool depthSceneActive) {
    ToggleChapterDepthSceneAsync(depthSceneActive).Forget();
}

Task<> ChaptersController::ToggleChapterDepthSceneAsync(bool depthSceneActive) {
    // Switching off leaves the scene loaded, so a later switch on just raises the event.
    // _sceneLoading stops a second load from starting while the first is awaited.
    if (!depthSceneActive || _scene || _sceneLoading) {
        ChapterSceneToggled.Raise(depthSceneActive);
        co_return;
    }
    const int generation = ++_sceneLoadGeneration;
    _sceneLoading = true;
    const CancellationToken token = LifetimeToken();
    Handle<Scene> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await Scenes::LoadAsync(std::string(SceneName));
        token.ThrowIfCancelled();
    } catch (const std::exception&) {
        // Kept for the log below rather than rethrown, so that the loading flag is still cleared.
        failure = std::current_exception();
    }
    // If the number has moved on during the wait, this load is out of date and leaves the shared
    // state alone.
    if (generation != _sceneLoadGeneration) {
        co_return;
    }
    // Cleared on success and failure alike. After a failed load _scene is still empty, so the next
    // switch on tries again.
    _sceneLoading = false;
    if (loaded) {
        _scene = loaded;
        ChapterSceneToggled.Raise(true);
        co_return;
    }
    const std::string reason = failure ? Log::Describe(failure) : "no scene";
    VandorLogger::LogError(fmt::format("Failed to load the {} scene: {}", SceneName, reason), LogCategory::Assets);
}

Task<> ChaptersController::LockUiDuringSwap() {
    _swappingMode = true;
    // Declared outside the inner block so that it lives through the delay. Without a UIController
    // it stays empty and the flag alone marks the swap.
    UILease lease;
    try {
        if (const auto ui = ServiceController::TryGet<UIController>()) {
            lease = ui->AcquireRaycastLease(RaycastBlockSource::ProgressionModeSwap);
        }
        co_await Delay(ModeSwapVisualsDuration, LifetimeToken());
    } catch (...) {
        // A cancelled or failed wait must clear the flag too, or SwapToMode would refuse any
        // further swap.
        _swappingMode = false;
        throw;
    }
    _swappingMode = false;
}

void ChaptersController::MarkChapterModeEntered() {
    _data.SetModeEntered(true);
}

void ChaptersController::MarkInitialExplanationShown() {
    _data.SetInitialExplanationShown(true);
}

void ChaptersController::OpenSeasonView() {
    UIOpenRequest request;
    request.Type = UIViewId::Of<ChaptersSeasonScreenView>();
    request.TransitionParams = std::make_shared<UISlideTransitionParams>(SeasonSlideFrom, SeasonSlideTo);
    ServiceController::Get<UIController>()->OpenScreen(std::move(request), LifetimeToken()).Forget();
}

void ChaptersController::OpenLeaderboardView(ChapterLeaderboardOrigin origin) {
    _leaderboardOrigin = origin;
    ServiceController::Get<UIController>()->OpenScreen<ChapterLeaderboardScreenView>(LifetimeToken()).Forget();
}

// Difficulty tuning

void ChaptersController::OnDtsInitialized() {
    // The track has to exist before it can be made active. Registration skips a track that is
    // already there, so a repeated call adds no duplicate.
    RegisterChaptersTrack();
    if (GetProgressionMode() == ProgressionMode::Chapter) {
        ApplyDtsTrackForMode(ProgressionMode::Chapter);
    }
}

void ChaptersController::RegisterChaptersTrack() {
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    if (!tuning || tuning->FindTrack(DtsProgressionTrack::Chapters)) {
        return;
    }
    const ChaptersV1Config& config = Config();
    // LevelSource is a callback, so the level is computed when the track asks and not fixed at
    // registration.
    tuning->RegisterTrack({.Track = DtsProgressionTrack::Chapters,
                           .IsFeatureFlagEnabled = config.DtsIsEnabled,
                           .IsNewUserOnly = config.DtsIsNewUserOnly,
                           .LevelSource = [this] { return GetChaptersDtsLevel(); },
                           .ConfigJson = config.DtsConfigJson.Text,
                           .GameplayMechanicsJson = config.GameplayMechanicsJson.Text,
                           .GameplayMechanicsOnlyNewUsers = config.GameplayMechanicsOnlyNewUsers,
                           .RegenerateShapePerAttempt = config.RegenerateStadiumShapePerAttempt});
}

int ChaptersController::GetChaptersDtsLevel() const {
    // Counts from 1 and runs on from road to stadium: with 20 levels, road level 19 gives 20, and
    // the stadium with no arena painted gives 21.
    return StadiumReached() ? LevelCount() + StadiumLevel() + 1 : Level() + 1;
}

void ChaptersController::ApplyDtsTrackForMode(ProgressionMode mode) {
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    if (!tuning) {
        return;
    }
    // With a league controller present, the world track is left to it; the code below serves World
    // only when there is none.
    if (mode == ProgressionMode::World) {
        if (const auto league = ServiceController::TryGet<WorldLeagueController>()) {
            league->TryActivateForWorldMode();
            return;
        }
    }
    const DtsProgressionTrack track =
        mode == ProgressionMode::Chapter ? DtsProgressionTrack::Chapters : DtsProgressionTrack::World;
    // If the track's context is not active, the current track stays as it is.
    if (tuning->IsTrackContextActive(track)) {
        tuning->SetActiveTrack(track);
    }
}

void ChaptersController::ResolveFallbackShape() {
    // The same count as the tuning level but from 0, so road and stadium keys do not collide: with
    // 20 levels, two painted arenas give 22.
    const int keyLevel = StadiumReached() ? LevelCount() + StadiumLevel() : Level();
    // One shape is kept per level, so swapping back and forth does not draw a new random one.
    if (keyLevel == _lastFallbackShapeLevel) {
        return;
    }
    // The stadium takes a fixed index and needs no tuning service, unlike the road levels below.
    int shape = StadiumFallbackShapeIndex;
    if (!StadiumReached()) {
        if (!ServiceController::IsRegistered<DifficultyTuningSystemController>() ||
            !DifficultyTuningLevelShapesHelper::IsAvailable()) {
            return;
        }
        const int shapes = CustomShapeData::OrganicShapes().ShapeCount();
        if (shapes < 1) {
            return;
        }
        shape = Random::Range(0, shapes);
    }
    _currentLevelShapeIndex = shape;
    // Recorded only once a shape is chosen; the early returns above leave it alone, so a later
    // call can try again.
    _lastFallbackShapeLevel = keyLevel;
}

void ChaptersController::RebuildPlaygroundForModeSwap() {
    const auto shapes = ServiceController::TryGet<CountryShapesController>();
    if (!shapes) {
        return;
    }
    // The bots prepare before the rebuild and are told of the resolved level after it, so keep
    // this order. Without a shapes controller neither call is made.
    if (ServiceController::IsRegistered<DifficultyTuningBotsController>()) {
        DifficultyTuningBotsController::PrepareForContextSwap();
    }
    shapes->RebuildCountryShape(/*force=*/true);
    DifficultyTuningBotsController::OnCountryLevelResolved();
}

} // namespace Corvel
