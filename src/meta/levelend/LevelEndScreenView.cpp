#include "meta/levelend/LevelEndScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/platform/Locale.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberText.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "meta/home/AutoStartButtonView.h"
#include "meta/home/config/AutoStartConfig.h"
#include "meta/levelend/Celebration.h"
#include "meta/levelend/LevelEndConfig.h"
#include "meta/levelend/LevelEndController.h"
#include "meta/levelend/LevelEndPrizesView.h"
#include "meta/levelend/RewardMultiplierView.h"
#include "meta/levelend/country/CountryView.h"
#include "meta/missions/weekly/MissionsLevelEndView.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/WorldV3CountryModel.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "skins/model/SkinModel.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Theme.h"
#include "ui/kit/parts/Plate.h"

namespace Corvel {

namespace {

constexpr int Full = WorldDataModel::FullProgress;

// Seconds.
constexpr float OpeningSeconds = 0.5f;
constexpr float ShortestFill = 0.5f;
constexpr float LongestFill = 1.6f;
constexpr float StampSeconds = 0.7f;
constexpr float OverfillSeconds = 0.6f;
constexpr float MakeRoomSeconds = 0.25f;
constexpr float MultiplySeconds = 1.5f;
constexpr float ClaimSeconds = 1.3f;
constexpr float NextGameDelay = 0.3f;
constexpr float AutoNavigateDelay = 1.f;

constexpr float CountdownStart = 0.1f;
/// How much of the screen's bottom the island leaves free.
constexpr float RoomForPrizes = 770.f;
constexpr float RoomForButtons = 440.f;
/// The countdown sits under the prizes, which it pushes up, or else over the way back to the menu.
constexpr float RoomForCountdown = 160.f;
/// The coins for a country's overfill stand under the island, where the prizes' tags would reach.
constexpr float RoomForOverfill = 100.f;
constexpr float CountdownUnderPrizes = 30.f;
constexpr float CountdownOverContinue = 200.f;
/// The stage on the screen that the layout is made for. The width bounds a wide island, so a taller stage only adds
/// sea.
constexpr float TallestStage = 880.f;

std::string PercentText(int percent) {
    return Locale::FormatPercent(percent);
}

float CountdownSeconds() {
    return FeatureManager::Configuration().AutoStart.Config().AutoStartTimer;
}

bool IsVideoAvailable() {
    const auto ads = ServiceController::TryGet<QuorvinTallixWrapper>();
    return ads && ads->IsRvAvailable();
}

} // namespace

void LevelEndScreenView::OnWake() {
    BaseLevelEndScreenView::OnWake();
    _claimButton->Click.Subscribe(this, &LevelEndScreenView::Claim);
    _multiplier->Click.Subscribe(this, [this](int index) { RaiseRewardMultiplierClick(index); });
}

void LevelEndScreenView::OnOpened() {
    // The sea now hides the arena.
    ServiceController::Get<MainCameraController>()->Disable();
}

void LevelEndScreenView::OnClosed() {
    // The screen is kept for the next match, which brings its own character: this one's skin need not stay loaded.
    _countryView->SkinDisplay()->Clear();
}

Task<> LevelEndScreenView::Play(CancellationToken token) {
    ResetView();
    ServiceController::Get<HeaderView>()->Show(/*showPlus=*/false);
    co_await Delay(OpeningSeconds, token);
    co_await FillCountry(token);
    co_await Conclude(token);
}

// A skip hurries what is on screen to its end; it goes nowhere that its end would not: a tap that follows Claim (a
// double click) still finds the next game offered.
void LevelEndScreenView::HandleSkip() {
    switch (State()) {
    case LevelEndState::Opening:
    case LevelEndState::Filling:
        Conclude(SequenceToken()).Forget();
        break;
    case LevelEndState::MilestonesMultiplying:
        FinishClaim(SequenceToken(), /*lingers=*/false).Forget();
        break;
    case LevelEndState::MilestonesClaiming:
        EndClaim();
        break;
    default:
        DoContinue();
    }
}

void LevelEndScreenView::ResetView() {
    const LevelEndModel& model = Model();
    if (model.CountryModel) {
        _title->SetText(model.CountryModel->LocalizedName());
        _countryView->SetCountry(model.CountryModel, /*showFlag=*/true);
    } else if (WorldLeagueController::UserEnrolled()) {
        _title->SetTerm("World/League");
        _countryView->SetStadium(/*showRank=*/false, StadiumView::StadiumState::LevelEnd).Forget();
    } else {
        _title->SetTerm("World/Champion");
        _countryView->SetCircle();
    }
    _countryView->SetSkin(model.SkinModel, SkinShowMode::InitialReveal);
    _countryView->Show();
    _barFill->SetTone(Kit::Tone::From(model.SkinModel->ZoneColor()));
    _countTicks = AudioTickingController("Country_Points_Count");
    ShowPercent(static_cast<float>(model.OldPercent));

    const int score = model.NewPercent + model.OverfillPercent - model.OldPercent;
    _painted->SetText(PercentText(score));
    _gain->SetText(NumberText::InOrder('+' + PercentText(score)));
    _kills->SetText(std::to_string(model.KillCount));
    _best->SetText(PercentText(model.BestScore));

    _leavesAfterClaim = false;
    SetRoomUnderIsland(RoomForButtons);
    for (Node* later : {&_gain->Owner(), &*_rays, &*_stamp, &*_overfill, &*_rewards}) {
        later->SetActive(false);
    }
    _autoStart->SetEnabled(false);
    _prizes->Clear();
}

void LevelEndScreenView::SetRoomUnderIsland(float room) const {
    // The height that a tall screen has to spare goes half above the island and half below, not into one band.
    const RectTransform* screen = _stage->ParentRect();
    const float height = screen ? screen->Size().y : 0.f;
    const float spare = std::max(0.f, height - StageTop - room - TallestStage) / 2.f;
    _stage->SetOffsets({_stage->OffsetMin().x, room + spare}, {_stage->OffsetMax().x, -StageTop - spare});
}

void LevelEndScreenView::OnLateUpdate() {
    // A taller screen gives the island more room than it can fill; its words follow it rather than the room's edges.
    const Vector2 size = _stage->GetRect().Size();
    const float taller = std::max(0.f, RectTransform::Of(Owner()).GetRect().height - Kit::Theme::ScreenHeight);
    const Vector2 laidOut{size.x, std::max(0.f, size.y - taller)};
    const float spare = std::max(
        0.f, ((size.y - _countryView->LandHeightIn(size)) - (laidOut.y - _countryView->LandHeightIn(laidOut))) / 2.f);
    RectTransform::Of(_gain->Owner()).SetAnchoredPosition(_gainAt - Vector2(0.f, spare));
    RectTransform::Of(*_stamp).SetAnchoredPosition(_stampAt + Vector2(0.f, spare));
    RectTransform::Of(*_overfill).SetAnchoredPosition(_overfillAt + Vector2(0.f, spare));
}

void LevelEndScreenView::ShowPercent(float percent) {
    const int whole = static_cast<int>(std::lround(percent));
    // One tick for each point that the country gains.
    _countTicks.UpdateValue((percent - static_cast<float>(Model().OldPercent)) / Full);
    _percent->SetText(PercentText(whole));
    _barFill->SetFillAmount(percent / Full);
    _countryView->SetProgress(percent / Full, /*instantly=*/true);
}

Task<> LevelEndScreenView::FillCountry(CancellationToken token) {
    UpdateCurrentState(LevelEndState::Filling);
    Celebration::PopIn(_gain->Owner());
    AudioManager::TryPlay("Country_Points_Fly");
    const auto from = static_cast<float>(Model().OldPercent);
    const auto to = static_cast<float>(Model().NewPercent);
    const float seconds = std::lerp(ShortestFill, LongestFill, std::sqrt((to - from) / Full));
    const auto show = [this](float percent) { ShowPercent(percent); };
    co_await Tween::Value(this, from, to, seconds, show).Ease(Ease::InOutSine).Unscaled().Await(token);
}

Task<> LevelEndScreenView::Conclude(CancellationToken token) {
    UpdateCurrentState(LevelEndState::Overfilling);
    ShowPercent(static_cast<float>(Model().NewPercent));
    _gain->Owner().SetActive(true);
    const bool isFull = Model().NewPercent >= Full;
    _countryView->SkinDisplay()->SetStateAsync(isFull ? SkinDisplayView::CelebrationState : 0, token).Forget();
    if (isFull) {
        CelebrateFullCountry();
        co_await Delay(StampSeconds, token);
    }
    if (Model().OverfillCoins > 0) {
        ShowOverfill();
        co_await Delay(OverfillSeconds, token);
    }
    co_await OfferPrizes(token);
}

void LevelEndScreenView::CelebrateFullCountry() {
    const bool hasCrown = Model().CrownsEarned > 0;
    _stampText->SetTerm(Model().CountryModel ? "LevelEnd/Conquered" : hasCrown ? "LevelEnd/Crown" : "LevelEnd/Perfect");
    Celebration::PopIn(*_stamp);
    Celebration::PopIn(*_rays);
    Celebration::Play(*_confetti, "LandCompleted");
}

void LevelEndScreenView::ShowOverfill() {
    _overfillText->SetText(
        Localization::Translate("LevelEnd/Overfill", {{"COINS", std::to_string(Model().OverfillCoins)},
                                                      {"PERCENT", std::to_string(Model().OverfillPercent)}}));
    Celebration::PopIn(*_overfill);
    LevelEndController::PayOverfill(CurrencyHudOptions::BurstParticles(*_overfill));
}

Task<> LevelEndScreenView::OfferPrizes(CancellationToken token) {
    UpdateCurrentState(LevelEndState::MilestonesPending);
    // The prizes take the completed missions' place.
    _missions->Hide();
    if (!Model().MilestonePrizesToClaim.empty()) {
        const float lift = Model().CanAutoplayNextGame ? RoomForCountdown : 0.f;
        const float overfill = _overfill->ActiveSelf() ? RoomForOverfill : 0.f;
        const auto makeRoom = [this](float room) { SetRoomUnderIsland(room); };
        co_await Tween::Value(this, RoomForButtons, RoomForPrizes + lift + overfill, MakeRoomSeconds, makeRoom)
            .Unscaled()
            .Await(token);
        RectTransform::Of(*_rewards).SetAnchoredPosition({0.f, lift});
        _rewards->SetActive(true);
        _prizes->Show(Model().MilestonePrizesToClaim);
        Celebration::PopIn(*_choices);
        _multiplier->SetShown(IsVideoAvailable());
        ResetRewardMultiplier();
        ShowAutoNextGame(CountdownSeconds());
        co_return;
    }
    ShowContinueButton();
    if (!ShowAutoNextGame(CountdownSeconds()) && Config().AutoNavigate) {
        co_await Delay(AutoNavigateDelay, token);
        DoContinue();
    }
}

bool LevelEndScreenView::HasPrizesToClaim() const {
    return _prizes->HasPrizesToClaim();
}

void LevelEndScreenView::Claim() {
    if (State() == LevelEndState::MilestonesPending && HasPrizesToClaim()) {
        // Escape, which takes the claim as its way on, goes back to the menu once the prizes are in, as it does from
        // every level end; only the claim's own button leaves the next game on offer.
        _leavesAfterClaim = Input::WasKeyPressed(Key::Escape);
        _prizes->Grant(/*multiplier=*/1, /*flightDelay=*/0.f);
        FinishClaim(SequenceToken(), /*lingers=*/true).Forget();
    }
}

Task<> LevelEndScreenView::FinishClaim(CancellationToken token, bool lingers) {
    UpdateCurrentState(LevelEndState::MilestonesClaiming);
    PauseAutoStart();
    _choices->SetActive(false);
    _autoStart->SetEnabled(false);
    _prizes->ShowClaimed();
    if (lingers) {
        co_await Delay(ClaimSeconds, token);
    }
    EndClaim();
}

void LevelEndScreenView::EndClaim() {
    if (!_leavesAfterClaim && ShowAutoNextGame(CountdownSeconds())) {
        ShowContinueButton();
    } else {
        DoContinue();
    }
}

Placement LevelEndScreenView::RewardMultiplierPlacement() const {
    return Placement::level_end_rv_multiplier;
}

Handle<Node> LevelEndScreenView::RewardMultiplierAnchor() const {
    return _multiplier->Owner();
}

void LevelEndScreenView::OnRewardMultiplierSelected(int /*index*/) {
    _multiplier->Stop();
    AudioManager::TryPlay("RouletteEnd");
}

void LevelEndScreenView::ResetRewardMultiplier() {
    // After a video that was closed early the offer stays, although the next video is still loading.
    if (_multiplier->Owner().ActiveSelf()) {
        _multiplier->Sweep();
    }
    ResetAutoStartTimer();
}

Task<> LevelEndScreenView::MultiplyPrizes(int index, CancellationToken token) {
    const float multiplier = RewardMultiplierView::Multipliers()[index];
    UpdateCurrentState(LevelEndState::MilestonesMultiplying);
    // Granted before it is shown, so that quitting during the count cannot lose what the video earned.
    _prizes->Grant(multiplier, MultiplySeconds);
    _prizes->ShowMultiplied(multiplier);
    _choices->SetActive(false);
    co_await Delay(MultiplySeconds, token);
    FinishClaim(SequenceToken(), /*lingers=*/true).Forget();
}

bool LevelEndScreenView::ShowAutoNextGame(float duration) {
    if (!Model().CanAutoplayNextGame || !LevelEndController::IsAutoStartAllowed()) {
        return false;
    }
    UpdateCurrentState(LevelEndState::MilestonesPending);
    _autoStart->SetEnabled(true);
    // Enter claims the prizes that wait, and then starts the next game.
    _autoStart->SetTakesEnter(!HasPrizesToClaim());
    const float height = HasPrizesToClaim() ? CountdownUnderPrizes : CountdownOverContinue;
    RectTransform::Of(_autoStart->Owner()).SetAnchoredPosition({0.f, height});
    _autoStart->SetTimer(duration, CountdownStart,
                         WhileAlive(this, [this](bool pressed) { OnCountdownCompleted(pressed); }));
    return true;
}

void LevelEndScreenView::OnCountdownCompleted(bool pressed) {
    if (State() != LevelEndState::Closing && IsOpen()) {
        StartNextGame(pressed, SequenceToken()).Forget();
    }
}

Task<> LevelEndScreenView::StartNextGame(bool pressed, CancellationToken token) {
    if (HasPrizesToClaim()) {
        _prizes->Grant(/*multiplier=*/1, /*flightDelay=*/0.f);
        co_await Delay(NextGameDelay, token);
    }
    _controller->OnAutoStart(*this, pressed);
}

void LevelEndScreenView::PauseAutoStart() {
    _autoStart->Pause();
}

void LevelEndScreenView::ResetAutoStartTimer() {
    if (_autoStart->Owner().ActiveInHierarchy()) {
        _autoStart->ResetTimer();
    }
}

void LevelEndScreenView::PlayHide() {
    BaseLevelEndScreenView::PlayHide();
    PauseAutoStart();
    LevelEndController::PayOverfill(CurrencyHudOptions::NoAnimation());
}

} // namespace Corvel
