/*
 * Runs the kill counter: each kill event updates the number, the chapter fill and the icon's
 * animation, and may start an announcement. Activation subscribes and draws the current state
 * without animation; deactivation undoes the subscriptions, the tweens and the pause of the
 * notifications. An announcement pauses the notifications, takes a generation number and resumes
 * them at its end only if no newer one has begun. The chapter fill is worked out by a pure
 * function from the kill count and the configured thresholds.
 */
#include "gameplay/hud/counters/KillCountVariantView.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Image.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/HudMotion.h"
#include "gameplay/hud/config/ClosedLoopsMessagesConfig.h"
#include "gameplay/hud/config/HudConditions.h"
#include "gameplay/hud/counters/GameplayKillCountView.h"
#include "gameplay/hud/counters/GameplayKillToastDebugger.h"
#include "gameplay/hud/reskin/ReskinNotificationController.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "gameplay/hud/texts/GamePlayTextEffectController.h"
#include "gameplay/hud/texts/GamePlayTextEffectModel.h"
#include "gameplay/hud/texts/KillTextEffectModel.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/kit/Kit.h"

#include <utility>

namespace Corvel {

namespace {

constexpr float IconPunchDuration = 0.25f;
constexpr float IconPunchScale = 0.45f;
constexpr float ChapterFillTweenDuration = 0.2f;
constexpr float ChapterMilestoneReachedPlaceholderDuration = 0.6f;

bool IsKillToastsEnabled() {
    return FeatureManager::Configuration().GameplayVfx.Config().IsKillToastsEnabled;
}

// The light screen gets the announcement effects by being enabled at all; otherwise the refined
// screen's own option decides.
bool IsNewKillAnnouncementEnabled() {
    return FeatureManager::Configuration().LightGameplayUI.IsEnabled() ||
           GameplayUIImprovementsKillAnnouncementAvailabilityCondition().IsAvailable();
}

} // namespace

Ref<KillCountVariantView> KillCountVariantView::Build(Node& parent, HudCounterStyle style) {
    Draft root(parent, "Counter");
    auto& view = root->Add<KillCountVariantView>();
    view._counter = HudCounter::Build(view, "skull", style, /*order=*/0);
    // The light counter keeps a scale of 1, which later leaves the swelling out of its kill
    // animation.
    view._containerScale = style == HudCounterStyle::Light ? 1.f : 1.18f;
    if (style == HudCounterStyle::Chapters) {
        const auto fill =
            Kit::Box(view._counter.Background->Owner(), Kit::Tones::Pink.face, RoundedBox::Round).Fill(6.f);
        fill->SetFillMethod(FillMethod::FromLeft);
        // As first sibling the fill is drawn beneath the icon and the number.
        fill.GetNode().SetAsFirstSibling();
        view._fillImage = fill;
        view._reachAnimation = HudEffects::Sparks(root, Kit::Tones::Pink.face, 200.f);
    }
    return root.Wake(view);
}

void KillCountVariantView::OnActivate() {
    // Activation may come again without a deactivation between, so old subscriptions and the old
    // debug entry go first.
    Unsubscribe();
    EventBus::LocalPlayerKilledOtherPlayer.Subscribe(this, &KillCountVariantView::OnKillCountChanged);
    // Only the chapter style builds a fill image, and even then the fill counts only while chapter
    // mode is current. The choice holds until the next activation.
    _isChaptersCounter = _fillImage && ChaptersController::CurrentMode() == ProgressionMode::Chapter;
    if (_isChaptersCounter) {
        _chaptersController->KillsReachedCurrencyThreshold.Subscribe(this,
                                                                     &KillCountVariantView::OnChapterCurrencyReached);
    }
    _killToastDebugger = MakeRef<GameplayKillToastDebugger>(*this);
    VandorDebugger::TryAdd(_killToastDebugger, "Kill Toasts");
    _counter.Text->SetText(std::to_string(KillCount()));
    UpdateChapterKillFill(KillCount(), /*instant=*/true);
}

void KillCountVariantView::OnDeactivate() {
    OnDispose();
    _chapterFillTween.Kill();
    // Puts the scale and the icon back to rest, since a killed tween would leave them wherever it
    // had got to.
    Reset();
    // Clearing the toast state has made the running toast's callback stale, so it will no longer
    // resume the notifications; without this call they would stay paused.
    ResumeNotifications();
}

void KillCountVariantView::OnDispose() {
    Unsubscribe();
    GameplayKillCountView::ClearKillToastState();
}

void KillCountVariantView::Unsubscribe() {
    EventBus::LocalPlayerKilledOtherPlayer.UnsubscribeAll(this);
    // The service may be absent at this point, for instance when the view is disposed of late, so
    // it is only tried for.
    if (const auto& chapters = _chaptersController.TryGet()) {
        chapters->KillsReachedCurrencyThreshold.UnsubscribeAll(this);
    }
    // The member is emptied before the entry is removed and disposed of, which makes a second call
    // harmless.
    if (const auto debugger = std::exchange(_killToastDebugger, nullptr)) {
        VandorDebugger::TryRemove(debugger);
        debugger->Dispose();
    }
}

int KillCountVariantView::KillCount() const {
    const auto& match = _gameplayController.TryGet();
    // Without a match or a main player the count is 0, so the counter can be drawn before either
    // exists.
    return match && match->MainPlayer() ? match->MainPlayer()->KillCount() : 0;
}

void KillCountVariantView::OnKillCountChanged(const Handle<IPlayer>& /*player*/) {
    const int count = KillCount();
    _counter.Text->SetText(std::to_string(count));
    const bool reached = UpdateChapterKillFill(count, /*instant=*/false);
    // The number and the fill are already up to date here; a count of 0 only goes without a
    // celebration.
    if (count <= 0) {
        return;
    }
    if (IsKillToastsEnabled()) {
        // In a chapter the whole counter swells only when a threshold is reached, elsewhere on
        // every kill. The icon is punched in both cases.
        ScaleAndShineAnimation(reached || !_isChaptersCounter);
        ShowKillToastText(count);
    } else {
        ShakeAnimation();
    }
}

// Plays the animation and the announcement for a given count without changing the number or the
// chapter fill. It does nothing while kill toasts are switched off.
void KillCountVariantView::DebugPlayTier(int killCount) {
    if (IsKillToastsEnabled()) {
        ScaleAndShineAnimation(/*scaleContainer=*/true);
        ShowKillToastText(killCount);
    }
}

void KillCountVariantView::Reset() {
    _killPunchScaleTween.Kill();
    Owner().SetLocalScale(1.f);
    HudMotion::Settle(_counter.Icon->Owner());
}

void KillCountVariantView::ScaleAndShineAnimation(bool scaleContainer) {
    // Kills that follow quickly would otherwise start from a half-scaled counter and let the sizes
    // drift.
    Reset();
    UIShinePlayback::Play(_counter.Icon->Owner(), /*reset=*/true);
    UIShinePlayback::Play(_counter.Background->Owner(), /*reset=*/true);
    _counter.Burst->Play();

    // With swelling the steps take 0.25 s to grow, 0.25 s for the punch, 0.25 s of rest and 0.3 s
    // to shrink, 1.05 s in all; without it only the 0.25 s punch remains.
    const bool swells = scaleContainer && !Math::Approximately(_containerScale, 1.f);
    _killPunchScaleTween = Tween::Sequence();
    if (swells) {
        _killPunchScaleTween.Append(Tween::Scale(Owner(), _containerScale, 0.25f).Ease(Ease::InBack));
    }
    _killPunchScaleTween.Append(Tween::PunchScale(_counter.Icon->Owner(), Vector3(IconPunchScale), IconPunchDuration));
    if (swells) {
        _killPunchScaleTween.AppendInterval(0.25f).Append(Tween::Scale(Owner(), 1.f, 0.3f).Ease(Ease::OutBack));
    }
}

void KillCountVariantView::ShakeAnimation() {
    Reset();
    Node& icon = _counter.Icon->Owner();
    // The growth and the rotation share the first 0.4 s, and the return takes 0.3 s more.
    _killPunchScaleTween = Tween::Sequence()
                               .Append(Tween::Scale(icon, 1.2f, 0.4f).Ease(Ease::OutSine))
                               .Join(Tween::PunchRotation(icon, {0.f, 0.f, 20.f}, 0.4f))
                               .Append(Tween::Scale(icon, 1.f, 0.3f).Ease(Ease::OutBack));
}

void KillCountVariantView::ShowKillToastText(int killCount) {
    std::optional<GamePlayTextEffectModel> toast = KillTextEffectModel::GetKillToastTextEffect(killCount);
    // Not every count has an announcement. Leaving before the pause matters, as no callback would
    // follow to resume the notifications.
    if (!toast) {
        return;
    }
    // The slang wording replaces the text only if there is one for this count.
    toast->Text = _flyingTextController->TryGetGenZKillText(killCount).value_or(toast->Text);
    if (!IsNewKillAnnouncementEnabled()) {
        toast->BackVfxTemplate = nullptr;
        toast->FrontVfxTemplate = nullptr;
    }
    if (_notificationController) {
        _notificationController->Pause();
    }
    // The number is taken before the effect starts and captured by value, so the callback compares
    // its own toast with the newest. Overlapping toasts pause several times but resume once, after
    // the last.
    const int generation = GameplayKillCountView::BeginKillToast();
    const auto& loops = FeatureManager::Configuration().ClosedLoopsMessages;
    // A loop's toast is cut short only when it is set not to play beside a kill toast and sits in
    // the top position.
    if (loops.IsEnabled() && !loops.Config().PlayToastWithKillToast &&
        _flyingTextController->IsZoneToastTopPosition()) {
        _flyingTextController->InterruptFancy();
    }
    ServiceController::Get<CoreGameplaySfxController>()->PlayKillToast(killCount);
    ServiceController::Get<GamePlayTextEffectController>()->ShowTextEffect(*toast, WhileAlive(this, [this, generation] {
        if (GameplayKillCountView::TryCompleteKillToast(generation)) {
            ResumeNotifications();
        }
    }));
}

void KillCountVariantView::ResumeNotifications() const {
    if (_notificationController) {
        _notificationController->Resume();
    }
}

KillCountVariantView::ChapterFill KillCountVariantView::GetChapterFillAmount(int killCount,
                                                                             std::span<const int> thresholds) {
    // The thresholds must ascend. With 5 and 12, 7 kills give (7 - 5) / (12 - 5), about 0.29; 5
    // kills give a full, reached bar that is not the last; 15 give a full bar that counts as no
    // new milestone. An empty list gives 0.
    int previous = 0;
    for (const int threshold : thresholds) {
        if (killCount == threshold) {
            return {.Amount = 1.f, .Reached = true, .IsLast = threshold == thresholds.back()};
        }
        if (killCount < threshold) {
            return {.Amount = static_cast<float>(killCount - previous) / static_cast<float>(threshold - previous)};
        }
        previous = threshold;
    }
    return {.Amount = thresholds.empty() ? 0.f : 1.f};
}

bool KillCountVariantView::UpdateChapterKillFill(int killCount, bool instant) {
    if (!_isChaptersCounter) {
        return false;
    }
    // A sequence still running could otherwise empty the bar after the new amount is set.
    _chapterFillTween.Kill();
    const ChapterFill fill =
        GetChapterFillAmount(killCount, FeatureManager::Configuration().Chapters.Config().GameKillRequirement);
    // A reached threshold empties the bar for the next stretch, except the last, after which it
    // stays full.
    const bool startsOver = fill.Reached && !fill.IsLast;
    if (instant) {
        // When drawn at once, a bar standing exactly on a threshold skips the celebration and
        // shows the empty start of the next stretch.
        _fillImage->SetFillAmount(startsOver ? 0.f : fill.Amount);
        return fill.Reached;
    }
    _chapterFillTween = Tween::Sequence().Append(Tween::Fill(*_fillImage, fill.Amount, ChapterFillTweenDuration));
    if (fill.Reached) {
        _chapterFillTween.AppendCallback(this, [this] { _reachAnimation->Play(); });
    }
    if (startsOver) {
        // The full bar is held for 0.6 s, so the player sees it before it starts over.
        _chapterFillTween.AppendInterval(ChapterMilestoneReachedPlaceholderDuration).OnComplete(this, [this] {
            _fillImage->SetFillAmount(0.f);
        });
    }
    return fill.Reached;
}

void KillCountVariantView::OnChapterCurrencyReached(int earning) {
    _flyingTextController->ShowText(
        {.Type = GameplayFlyingTextType::ChapterCurrency, .Value = static_cast<float>(earning)});
}

} // namespace Corvel
