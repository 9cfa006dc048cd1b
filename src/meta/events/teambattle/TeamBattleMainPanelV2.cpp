/*
 * Runs the panel that shows the race between the player's team and the other, and turns its
 * buttons into a match, a close or a prize claim. Show sets everything up on each opening: cards,
 * view and badges, then the generated scores, on which the texts, the slider and the later crown
 * impact depend. A running battle gets a countdown that ends by locking the start button; one to
 * be redeemed gets the result panel instead. Start and close share one flag, so once either is
 * under way the other's press is ignored.
 */
#include "meta/events/teambattle/TeamBattleMainPanelV2.h"

#include "characters/CharactersUtils.h"
#include "chests/PowersChestController.h"
#include "core/async/VandorTask.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "economy/display/RewardView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/data/FormatText.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameManager.h"
#include "meta/events/teambattle/TeamBadgeView.h"
#include "meta/events/teambattle/TeamBattleChooseTeamPanelV2.h"
#include "meta/events/teambattle/TeamBattleConfig.h"
#include "meta/events/teambattle/TeamBattleTeamModel.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/views/TeamBattleIconImpactView.h"
#include "meta/events/teambattle/arena/views/TeamBattleResultPanel.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Theme.h"
#include "ui/kit/parts/Plate.h"
#include "ui/progress/ProgressBubblesView.h"
#include "ui/texts/LabelHelpers.h"
#include "utils/formatting/TextFormatHelper.h"
#include "utils/formatting/TimeUpdateHelper.h"

namespace Corvel {

namespace {

constexpr float NameFadeSeconds = 0.3f;
constexpr float NameFadeDelay = 0.5f;
constexpr float StageStep = 0.05f;
constexpr float PopSeconds = 0.3f;
constexpr float CountdownRecheckSeconds = 0.5f;

const Color& ColorOf(bool isBlue) {
    static constexpr Color Blue = Color::Hex(0x3E9BFF);
    static constexpr Color Red = Color::Hex(0xFF6161);
    return isBlue ? Blue : Red;
}

} // namespace

void TeamBattleMainPanelV2::OnWake() {
    _startButton->Click.Subscribe(this, &TeamBattleMainPanelV2::CALLBACK_BUTTON_ON_START_MATCH_PRESSED);
    _backButton->Click.Subscribe(this, &TeamBattleMainPanelV2::CALLBACK_BUTTON_ON_CLOSE_PRESSED);
    _redeemButton->Click.Subscribe(this, &TeamBattleMainPanelV2::CALLBACK_BUTTON_ON_REDEEM_PRESSED);
}

void TeamBattleMainPanelV2::Hide() {
    Owner().SetActive(false);
}

void TeamBattleMainPanelV2::Show(DateTime eventEndDate, bool redeem) {
    Owner().SetActive(true);
    // Over whatever was added to the panel after its template.
    _resultPanel->Owner().SetAsLastSibling();
    TrackingHelper::TrackShow("TeamBattlePanel");
    // The same panel can be shown again, so the guards left set by the last close, match start or
    // claim are cleared; otherwise those presses would still be ignored.
    _isClosing = false;
    _redeemed = false;
    FillRewardCards();
    SetView(redeem);
    ShowBadges();
    // Must come before ShowScores, which reads the optional without checking it.
    _lastData = _controller->GenerateTeamBattleData(eventEndDate);
    const bool ourTeamRed = TeamBattleController::Team() == TeamBattleController::RedTeam;
    PlayIntro(ourTeamRed);
    _totalPlayersText->SetText(TeamBattleTeamModel::GetTotalPlayersText(eventEndDate));
    ShowScores(redeem);
    _backButton->Owner().SetActive(!redeem);
    _redeemText->Owner().SetActive(redeem);
    if (redeem) {
        _resultPanel->Show(/*isWinner=*/true);
    } else {
        RunCountdown(InitMainTokenSource(LifetimeToken())).Forget();
    }
    _startButton->Owner().Get<Button>()->SetInteractable(TeamBattleGameplay::IsAvailable());
    // Cleared after ShowScores, which still needs it to tell a return from a match from an
    // ordinary opening.
    TeamBattleController::JustPlayed = false;
}

/// A match just won shows the team's score one short, and the crown lands to add it; a battle redeemed shows the
/// player's team ahead.
void TeamBattleMainPanelV2::ShowScores(bool redeem) {
    _ourScoreText->SetText(FormatText("{0}", _lastData->OurScore));
    _crown->SetActive(false);
    int ourShown = _lastData->OurScore;
    if (TeamBattleController::JustPlayed && TeamBattleController::WonLastMatch) {
        // With our score at 12 and theirs at 8, the text starts at 11 and the slider at 11 / 19,
        // about 0.58; CrownImpact then writes 12.
        ourShown = _lastData->OurScore - 1;
        _ourScoreText->SetText(FormatText("{0}", ourShown));
        TeamBattleController::WonLastMatch = false;
        _crown->SetActive(true);
        _crown->SetLocalScale(Vector3(0.f));
        Tween::Sequence()
            .Append(Tween::Scale(*_crown, 1.f, 0.4f).Ease(Ease::OutBack))
            .AppendCallback(this, [this] { CrownImpact(); })
            .Link(Owner());
    } else if (redeem && _lastData->OurScore < _lastData->TheirScore) {
        // With 300 against 320 the shown score becomes at least 323, which also puts the slider
        // past one half. Only the display changes; _lastData keeps 300.
        ourShown = _lastData->TheirScore + Random::Range(3, 60);
        _ourScoreText->SetText(FormatText("{0}", ourShown));
    }
    _theirScoreText->SetText(FormatText("{0}", _lastData->TheirScore));
    const float total = static_cast<float>(_lastData->TheirScore + ourShown);
    // The fill is our share of both scores. At 0 to 0 there is no share to compute, so the bar is
    // split evenly instead of dividing by zero.
    _scoreSlider->SetFillAmount(total > 0.f ? static_cast<float>(ourShown) / total : 0.5f);
}

// Cards are hidden first and then switched on one per prize, so none stays visible from an earlier
// opening. With two prizes and three cards the third stays hidden; prizes beyond the last card are
// not shown. The claim later takes its burst positions from the active cards only.
void TeamBattleMainPanelV2::FillRewardCards() {
    for (const auto& card : _rewardCards) {
        card->Owner().SetActive(false);
    }
    const auto& taps = TeamBattleController::Config().Taps;
    const std::vector<CurrencyAmount> prizes =
        ServiceController::Get<EconomyController>()->GetTaps(std::vector<std::string>(taps.begin(), taps.end()));
    for (std::size_t index = 0; index < prizes.size() && index < _rewardCards.size(); ++index) {
        CurrencyAmount prize = prizes[index];
        if (prize.IsChest() && !CharactersUtils::CanUseCharacterChestCurrency(prize.GetChestType())) {
            prize = ServiceController::Get<PowersChestController>()->GetChestFallbackCurrency(prize.GetChestType());
        }
        _rewardCards[index]->Owner().SetActive(true);
        _rewardCards[index]->SetReward(prize);
        _rewardCards[index]->DisableCheckMark();
    }
}

void TeamBattleMainPanelV2::SetView(bool redeem) {
    _inProgressGroup->SetActive(!redeem);
    _redeemGroup->SetActive(redeem);
    const bool ourBlue = TeamBattleTeamModel::IsOurTeamBlue();
    _ourTeamName->SetText(TeamBattleTeamModel::GetTeamName(ourBlue));
    _theirTeamName->SetText(TeamBattleTeamModel::GetTeamName(!ourBlue));
    _teamNames->Refresh();
    _ourBar->SetColor(ColorOf(ourBlue));
    _theirBar->SetColor(ColorOf(!ourBlue));
    if (const auto plate = _ourBar.As<Kit::Plate>()) {
        plate->SetTone(Kit::Tone::From(ColorOf(ourBlue)));
    }
    const bool mirror = !ourBlue;
    // The flip negates whatever x scale is there, so it must run only when the side changes. From
    // 1, a first red opening gives -1; a second one without this check would turn it back to 1.
    if (mirror != _isMirrored) {
        _isMirrored = mirror;
        // The halves are drawn blue on our side; for the red team they swap.
        const Vector3 scale = _middlePanelBackground->LocalScale();
        _middlePanelBackground->SetLocalScale({-scale.x, scale.y, scale.z});
    }
}

// Our side is drawn by the badge from SetOurTeamBadge, if there is one, or else by the panel's
// own. The names start invisible and return in one of three ways: a fade started at once when
// animations are skipped, a fade started by the chosen badge's callback, or full alpha directly
// when there is no chosen badge to wait for.
void TeamBattleMainPanelV2::ShowBadges() {
    _ourTeamName->SetAlpha(0.f);
    _theirTeamName->SetAlpha(0.f);
    const bool ourBlue = TeamBattleTeamModel::IsOurTeamBlue();
    _ourBadge->Initialize(ourBlue, /*isOur=*/true);
    _theirBadge->Initialize(!ourBlue, /*isOur=*/false);
    const bool chosenFlying = _chosenBadge && !_skipBadgeAnimations;
    if (_skipBadgeAnimations) {
        if (_chosenBadge) {
            _chosenBadge->ShowImmediate(_ourBadgeTarget, 2);
        } else {
            _ourBadge->ShowImmediate(_ourBadgeTarget, 1);
        }
        _theirBadge->ShowImmediate(_theirBadgeTarget, 1);
        FadeNamesIn();
        return;
    }
    if (chosenFlying) {
        _chosenBadge->Show(nullptr, _ourBadgeTarget, 2, 0.75f, 0.f, 0.5f, [this] { FadeNamesIn(); });
        _chosenBadge->Owner().SetActive(true);
    } else {
        _ourTeamName->SetAlpha(1.f);
        _theirTeamName->SetAlpha(1.f);
        _ourBadge->Show(nullptr, _ourBadgeTarget, 1, 0.5f, 0.f, 0.f);
    }
    _theirBadge->Show(nullptr, _theirBadgeTarget, 1, 0.5f, chosenFlying ? 0.5f : 0.f, 0.f);
}

// Both names wait 0.5 seconds and then take 0.3, so they are fully visible 0.8 seconds after the
// call.
void TeamBattleMainPanelV2::FadeNamesIn() const {
    for (const Handle<Label>& name : {_ourTeamName, _theirTeamName}) {
        Tween::Fade(*name, 1.f, NameFadeSeconds).Ease(Ease::OutCubic).Delay(NameFadeDelay).Link(name->Owner());
    }
}

void TeamBattleMainPanelV2::PlayIntro(bool ourTeamRed) {
    _logo->SetLocalScale(Vector3(0.f));
    Tween::Scale(*_logo, 1.f, PopSeconds).Ease(Ease::OutBack).Link(Owner());
    _redBackground->Owner().SetActive(ourTeamRed);
    _blueBackground->Owner().SetActive(!ourTeamRed);
    if (_chooseTeamPanel) {
        _chooseTeamPanel->Close();
    }
    for (std::size_t index = 0; index < _stageObjects.size(); ++index) {
        Node& stage = *_stageObjects[index];
        stage.SetLocalScale(Vector3(0.f));
        // Each object starts 0.05 seconds after the one before it: index 0 at 0.05 and index 3 at
        // 0.2, which reaches full size at 0.5.
        Tween::Scale(stage, 1.f, PopSeconds)
            .Ease(Ease::OutBack)
            .Delay(StageStep * static_cast<float>(index + 1))
            .Link(Owner());
    }
}

// Call this before Show: it only stores the badge and the flag for ShowBadges to read. Both stay
// set for later openings, until the next call here or, for the badge, a press on close.
void TeamBattleMainPanelV2::SetOurTeamBadge(const Handle<TeamBadgeView>& badge, bool skipAnimations) {
    _chosenBadge = badge;
    _skipBadgeAnimations = skipAnimations;
    _ourBadge->Owner().SetActive(false);
}

void TeamBattleMainPanelV2::CrownImpact() {
    if (!_lastData) {
        return;
    }
    _iconImpact->Impact();
    _ourScoreText->SetText(FormatText("{0}", _lastData->OurScore));
    (_chosenBadge ? _chosenBadge : _ourBadge)->PlayAllEffects(1.f);
    _ourBubbles->Play(1.f, 0.2f);
}

TimeSpan TeamBattleMainPanelV2::GetTimeLeft() const {
    return _controller->MissingTime();
}

Task<> TeamBattleMainPanelV2::RunCountdown(CancellationToken token) {
    // The time left is passed as a function, not as a value, so it can be asked anew while the
    // timer runs.
    co_await TimeUpdateHelper::UpdateTimer(_timerText, [this] { return GetTimeLeft(); }, token);
    // The events may be read a moment after the panel opens, or a newer battle may follow at once: while a battle
    // runs, its time is counted down again.
    while (TeamBattleController::IsBattleInProgress()) {
        // The pause keeps the loop from spinning if the timer finishes at once while the battle
        // still counts as running.
        co_await VandorTask::Delay(CountdownRecheckSeconds, token);
        co_await TimeUpdateHelper::UpdateTimer(_timerText, [this] { return GetTimeLeft(); }, token);
    }
    _timerText->SetText(Localization::Translate("Ended"));
    // A battle that is over takes no more matches.
    _startButton->Owner().Get<Button>()->SetInteractable(false);
}

// Both start flows end here. The match is counted before the mode changes, so the count covers
// matches started, not matches finished.
void TeamBattleMainPanelV2::StartMatch() {
    _isClosing = true;
    TeamBattleController::SetMatchesPlayed(TeamBattleController::MatchesPlayed() + 1);
    ServiceController::Get<GameManager>()->SetGameModeWithTransition(GameMode::TeamBattle);
}

void TeamBattleMainPanelV2::CALLBACK_BUTTON_ON_START_MATCH_PRESSED() {
    if (_isClosing || !TeamBattleGameplay::IsAvailable()) {
        return;
    }
    const auto flightMode = ServiceController::Get<FlightModeController>();
    // In this flow a refusal returns with _isClosing still false, so the player can press start
    // again after the popup.
    if (FeatureManager::Configuration().FlightModeBetterFlow.IsEnabled()) {
        if (!flightMode->CanStartGame()) {
            flightMode->ShowInGamePopup();
            return;
        }
        StartMatch();
        return;
    }
    _isClosing = true;
    flightMode->TryStartGame([this] { StartMatch(); });
}

void TeamBattleMainPanelV2::CALLBACK_BUTTON_ON_CLOSE_PRESSED() {
    if (_isClosing) {
        return;
    }
    _isClosing = true;
    // Dropping the chosen badge keeps the next Show from animating it again.
    if (_chosenBadge) {
        _chosenBadge->Hide();
        _chosenBadge = nullptr;
    } else {
        _ourBadge->Hide();
    }
    _theirBadge->Hide();
    _controller->Close();
}

void TeamBattleMainPanelV2::CALLBACK_BUTTON_ON_REDEEM_PRESSED() {
    // Tests and sets the flag in one step, so a second press does not claim again.
    if (std::exchange(_redeemed, true)) {
        return;
    }
    std::vector<Vector3> origins;
    for (const auto& card : _rewardCards) {
        if (card->Owner().ActiveSelf()) {
            origins.push_back(card->Owner().Position());
            card->EnableCheckMark(/*animate=*/true);
        }
    }
    _redeemButton->Owner().Get<Button>()->SetInteractable(false);
    _controller->RedeemPrize(origins);
}

} // namespace Corvel
