/*
 * Turns the deaths of a running match into what the player reads on screen: a banner with a revive
 * countdown, a toast for a catch, and a separate kill count. Events start the banner and the
 * toast, while the countdown is polled from the verified frame on update. Both components look at
 * the runner again on each update and subscribe anew when it has changed. In the controller a
 * death leads to the countdown, then to one last second, then to a hidden overlay. A new death, a
 * new session or the match's end cancels that last second.
 */
#include "online/views/screen/InGameNotificationsController.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/GamePlayTextEffectController.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/simulation/Frame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <fmt/format.h>

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr Color KillToastGold{1.f, 0.83f, 0.f, 1.f};
constexpr float KillToastStrength = 0.25f;
constexpr float KillToastRotation = 8.f;
constexpr float BannerInSeconds = 0.35f;
constexpr float BannerStartScale = 1.3f;
constexpr float LastSecondSeconds = 1.f;

} // namespace

// The spectator options are static, so the values written here reach whatever reads them, not this
// component alone. HideAll comes before Subscribe so that the wipe cannot fall on something an
// event has put up.
void InGameNotificationsController::OnStart() {
    SpectatorViewOptions::OverviewInstantZoom = false;
    SpectatorViewOptions::OverviewSnapDelaySeconds = DeathCameraDelaySeconds;
    SpectatorViewOptions::OverviewZoomSeconds = DeathZoomOutSeconds;
    HideAll();
    Subscribe();
}

void InGameNotificationsController::Subscribe() {
    const Handle<LockstepMatchRunner>& runner = _runner.TryGet();
    // Runs on each update and returns at once while the same runner is still listened to. When the
    // runner is gone the old subscriptions are kept, and they are dropped only once another one
    // turns up.
    if (!runner || (!_subscriptions.empty() && _listened.Get() == runner.Get())) {
        return;
    }
    // The first subscription skips this reset, since OnStart has just hidden everything.
    if (!_subscriptions.empty()) {
        // What was shown belongs to the session before.
        _subscriptions.clear();
        _lastSecond.Cancel();
        _isPlayerDead = false;
        _isCountingLastSecond = false;
        // Lets OnUpdate look once more for a player who is already waiting to respawn, this time
        // in the new session.
        _checkedInitialState = false;
        // The countdown's seconds are clamped to zero or more, so -1 matches no reading and the
        // next one counts as a change.
        _currentTick = -1;
        HideAll();
    }
    _listened = runner;
    Lockstep::EventDispatcher& events = runner->Events();
    _subscriptions.push_back(events.Subscribe<EventOnPlayerDeath>(
        [this](const EventOnPlayerDeath& death) { OnPlayerDeath(death.Player, death.Killer); }));
    _subscriptions.push_back(
        events.Subscribe<EventOnMatchFinished>([this](const EventOnMatchFinished&) { OnMatchFinished(); }));
}

// Also false when there is no runner or no session, so callers test for a frame as well.
bool InGameNotificationsController::IsCatchingUp() const {
    const Lockstep::SessionRunner* session = _runner.TryGet() ? _runner->Runner() : nullptr;
    return session && session->IsCatchingUp();
}

void InGameNotificationsController::OnPlayerDeath(Simulation::Entity victim, Simulation::Entity killer) {
    const Frame* frame = _runner->VerifiedFrame();
    // A rejoin's history tells of deaths that are over; one still waiting to respawn is shown once it is through.
    if (!frame || IsCatchingUp()) {
        return;
    }
    const bool victimIsLocal = LocalPlayerViewUtils::IsLocalViewTarget(frame, victim);
    const bool killerIsLocal = killer && LocalPlayerViewUtils::IsLocalViewTarget(frame, killer);
    // The theme is null for a death without a killer and for a killer without a team theme. The
    // burst then keeps the colours it has, and the toast falls back to gold.
    const TeamTheme* theme = killer ? TeamColors::TryGetTheme(*frame, killer) : nullptr;
    if ((victimIsLocal || killerIsLocal) && theme) {
        VFXUtilities::ChangeAllParticleImageColorRecursive(Handle<Node>(_parts.KilledOverlayFx->Owner()), theme->Deep);
    }
    // The victim's side is decided first, so a local player who caught itself gets the banner and
    // no toast.
    if (victimIsLocal) {
        ShowKilledBanner(*frame, victim, killer);
        return;
    }
    const auto* name = frame->TryGet<NameTag>(victim);
    if (killerIsLocal && frame->Has<KillCount>(killer) && name) {
        ShowKillNotification(std::string(name->Value.View()), theme ? theme->Base : KillToastGold);
    }
}

void InGameNotificationsController::ShowKilledBanner(const Frame& frame, Simulation::Entity victim,
                                                     Simulation::Entity killer) {
    const bool selfKill = killer == victim;
    // A second death may come while the last second of the one before is still running. The old
    // source is cancelled so that its wait does not hide the new banner, and a fresh source gives
    // the next wait a token of its own.
    _lastSecond.Cancel();
    _lastSecond = CancellationSource::Linked({});
    // OnUpdate stops early while this is set, so leaving it on would keep the new countdown from
    // being written.
    _isCountingLastSecond = false;
    _currentTick = -1;
    const auto* skin = killer ? frame.TryGet<Simulation::Skin>(killer) : nullptr;
    _parts.KillerAvatar->Owner().SetActive(!selfKill && skin);
    if (!selfKill && skin) {
        _parts.KillerAvatar->Initialize(std::string(skin->SkinId.View()), std::string(skin->OutfitId.View()),
                                        EntityHelpers::SkinVariantOf(frame, killer));
    }
    // A death without a killer gets the same text as a self-kill.
    SetKillerLabel(frame, killer, selfKill || !killer);
    _isPlayerDead = true;
    // OnUpdate follows this entity's RespawnState to tell how long the wait still is.
    _playerEntityRef = victim;
    _parts.Overlay->Owner().SetActive(true);
    _parts.Overlay->SetAlpha(1.f);
    _parts.KilledBy->SetActive(true);
    _parts.KilledBy->SetLocalScale(BannerStartScale);
    // A tween left from an earlier banner would drive the same scale. The banner now shrinks from
    // 1.3 to 1 over 0.35 seconds.
    _bannerTween.Kill();
    _bannerTween = Tween::Scale(*_parts.KilledBy, 1.f, BannerInSeconds).Ease(Ease::OutCubic);
    _parts.KilledOverlayFx->StopAndClear();
    _parts.KilledOverlayFx->Play();
    // The texts of what was won before rise through where the banner stands.
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        texts->ForceHideAll(/*includeZoneToasts=*/false);
    }
    _parts.ReviveIn->Owner().SetActive(true);
    // Blank until OnUpdate writes the first number.
    _parts.Countdown->SetText("");
    if (const auto sfx = ServiceController::TryGet<CoreGameplaySfxController>()) {
        sfx->PlayMultiplayerDeathBanner();
    }
}

// The name's colour comes from the team where there is one, then from the killer's skin, and
// otherwise the name stays untinted.
void InGameNotificationsController::SetKillerLabel(const Frame& frame, Simulation::Entity killer, bool selfKill) {
    if (selfKill) {
        _parts.KillerLabel->SetText(Localization::Translate("Multiplayer/pa_self_kill"));
        return;
    }
    const auto* tag = frame.TryGet<NameTag>(killer);
    if (!tag) {
        _parts.KillerLabel->SetText("");
        return;
    }
    const std::string name = Localization::Exclaimed(tag->Value.View());
    Color color;
    // The colour means something only when this flag is true, so the flag decides below whether a
    // colour tag is written.
    bool hasColor = TeamColors::TryGetNameText(frame, killer, color);
    const auto skins = ServiceController::TryGet<SkinController>();
    if (const auto* skin = frame.TryGet<Simulation::Skin>(killer); !hasColor && skin && skins) {
        const Handle<SkinModel> model = skins->GetSkinById(skin->SkinId.View());
        const int variant = EntityHelpers::SkinVariantOf(frame, killer);
        // A variant above zero takes its text colour from the twin colours, and zero uses the
        // skin's own.
        color = variant > 0 ? model->TwinColors(variant).Text : model->TextColor();
        hasColor = true;
    }
    const std::string caught = Localization::Translate("KilledBy");
    _parts.KillerLabel->SetText(hasColor ? fmt::format("{}<br><color=#{}>{}</color>", caught, color.ToHex(), name)
                                         : fmt::format("{}<br>{}", caught, name));
}

// The sound and the text are looked up apart, so a missing service silences one without the other.
void InGameNotificationsController::ShowKillNotification(const std::string& name, Color color) {
    if (const auto sfx = ServiceController::TryGet<CoreGameplaySfxController>()) {
        sfx->PlayMultiplayerKillToast();
    }
    if (const auto effects = ServiceController::TryGet<GamePlayTextEffectController>()) {
        effects->ShowTextEffect({.Text = Localization::Translate("Multiplayer/pa_killed"),
                                 .SecondaryText = name,
                                 .Color = color,
                                 .Strength = KillToastStrength,
                                 .Duration = 1.f,
                                 .Scale = 1.f,
                                 .IsInterruptable = true,
                                 .TextAutoSize = true,
                                 .Rotation = {0.f, 0.f, KillToastRotation}});
    }
}

// Sets up the same dead state as ShowKilledBanner, but without banner, burst or sound. OnUpdate
// goes on with the countdown in the same call, so the blank label is filled right away when a
// timer exists.
void InGameNotificationsController::ShowPendingRespawn(const Frame& frame) {
    for (const Entity player : frame.Filter<RespawnState>()) {
        if (LocalPlayerViewUtils::IsLocalViewTarget(&frame, player)) {
            _isPlayerDead = true;
            _playerEntityRef = player;
            _currentTick = -1;
            _parts.Overlay->Owner().SetActive(true);
            _parts.Overlay->SetAlpha(1.f);
            // Who caught the player was before this client's time.
            _parts.KilledBy->SetActive(false);
            _parts.ReviveIn->Owner().SetActive(true);
            _parts.Countdown->SetText("");
        }
    }
}

void InGameNotificationsController::OnUpdate() {
    Subscribe();
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    // Returning here before the initial check leaves that check for the first update after the
    // history has been played through.
    if (!frame || IsCatchingUp()) {
        return;
    }
    // The exchange stands first so that the check is used up even when a death is already on
    // screen. That banner names the killer and is not replaced by the plainer overlay.
    if (!std::exchange(_checkedInitialState, true) && !_isPlayerDead) {
        ShowPendingRespawn(*frame);
    }
    if (!_isPlayerDead || !frame || _isCountingLastSecond) {
        return;
    }
    const auto* respawn = frame->TryGet<RespawnState>(_playerEntityRef);
    // An entity that is gone, or that no longer carries RespawnState, is taken as back in play.
    if (!frame->Exists(_playerEntityRef) || !respawn) {
        // Stays set after the last second has passed. The next death, the match's end or a new
        // session clears it.
        _isCountingLastSecond = true;
        CountLastSecond(_lastSecond.Token()).Forget();
        return;
    }
    const auto* timer = frame->TryGetSingleton<MatchTimer>();
    if (!timer) {
        return;
    }
    // The clamp is applied before the division, so an overdue respawn reads as 0. At 60 updates a
    // second, 150 ticks left give 2 and are shown as 3, while 59 left give 0 and are shown as 1.
    const int seconds = std::max(0, respawn->FinishTick - timer->ElapsedTicks) / frame->UpdateRate();
    // Stores the new value while comparing with the old one, so the punch and the sound come once
    // for each second and not on each update.
    if (seconds == std::exchange(_currentTick, seconds)) {
        return;
    }
    _parts.Countdown->SetText(std::to_string(seconds + 1));
    Tween::PunchScale(_parts.Countdown->Owner(), Vector3(0.3f), 0.3f, 2, 0.5f);
    ViewUtils::PlayCountdownCue("MultiplayerCountdownTick");
}

// Only the countdown label stays on the overlay, now with the start text. The wait runs on
// unscaled time, so a changed time scale does not stretch it.
Task<> InGameNotificationsController::CountLastSecond(CancellationToken token) {
    _parts.Countdown->SetText(Localization::Translate("Multiplayer/pa_go"));
    _parts.ReviveIn->Owner().SetActive(false);
    _parts.KilledBy->SetActive(false);
    _isPlayerDead = false;
    ViewUtils::PlayCountdownCue("MultiplayerCountdownStart");
    co_await Wait::UnscaledSeconds(LastSecondSeconds, token);
    HideAll();
}

void InGameNotificationsController::OnMatchFinished() {
    _lastSecond.Cancel();
    _isPlayerDead = false;
    _isCountingLastSecond = false;
    HideAll();
    if (const auto effects = ServiceController::TryGet<GamePlayTextEffectController>()) {
        effects->ForceStop();
    }
    if (const auto texts = ServiceController::TryGet<FlyingTextController>()) {
        // Zone toasts go too, which the death banner leaves alone.
        texts->ForceHideAll(/*includeZoneToasts=*/true);
    }
}

// Touches only what is seen. The flags are left to the callers, which reset them according to why
// they hide.
void InGameNotificationsController::HideAll() {
    _bannerTween.Kill();
    _parts.KillerLabel->SetText("");
    _parts.Countdown->SetText("");
    _parts.Overlay->Owner().SetActive(false);
}

void InGameNotificationsController::OnDestroy() {
    // The handlers hold a bare pointer to this component, so they have to go before it does.
    _subscriptions.clear();
    _bannerTween.Kill();
    _lastSecond.Cancel();
}

void KillCounter::Subscribe() {
    const Handle<LockstepMatchRunner>& runner = _runner.TryGet();
    if (!runner || (!_subscriptions.empty() && _listened.Get() == runner.Get())) {
        return;
    }
    // The shown face and the last count survive a change of session, and Refresh rewrites the
    // label only if the new number differs.
    _subscriptions.clear();
    _checkedInitialState = false;
    _listened = runner;
    Lockstep::EventDispatcher& events = runner->Events();
    _subscriptions.push_back(
        events.Subscribe<EventOnPlayerDeath>([this](const EventOnPlayerDeath&) { Refresh(/*animate=*/true); }));
    _subscriptions.push_back(events.Subscribe<EventCountdownTick>([this](const EventCountdownTick& tick) {
        if (tick.Seconds == 0) {
            Show();
        }
    }));
}

void KillCounter::OnUpdate() {
    Subscribe();
    const Frame* frame = _runner.TryGet() ? _runner->VerifiedFrame() : nullptr;
    if (_checkedInitialState || !frame) {
        return;
    }
    // Used up on the first verified frame. If a countdown is still running then, the tick that
    // reaches zero shows the face instead.
    _checkedInitialState = true;
    // A player who joins a running match missed the countdown.
    if (!frame->ExistsAny<Countdown>()) {
        Show();
        Refresh(/*animate=*/false);
    }
}

// Both the last countdown tick and the late-join check may call this, and the flag lets the pop-in
// play once.
void KillCounter::Show() {
    if (!std::exchange(_isShown, true)) {
        _face->SetActive(true);
        _face->SetLocalScale(0.6f);
        Tween::Scale(*_face, 1.f, 0.3f).Ease(Ease::OutBack);
    }
}

// Runs on any player's death, so most of the work is finding out whether the local count moved. It
// stops at the first local view target. The count starts at 0, so a player without kills leaves
// the label as it was built.
void KillCounter::Refresh(bool animate) {
    const Frame* frame = _runner->VerifiedFrame();
    if (!frame) {
        return;
    }
    for (const Simulation::Entity player : frame->Filter<PlayerLink, KillCount>()) {
        if (!LocalPlayerViewUtils::IsLocalViewTarget(frame, player)) {
            continue;
        }
        const int kills = frame->Get<KillCount>(player).Value;
        if (kills != std::exchange(_currentValue, kills)) {
            _label->SetText(std::to_string(kills));
            if (animate) {
                Tween::PunchScale(*_face, Vector3(0.25f), 0.25f);
            }
        }
        return;
    }
}

} // namespace Corvel::Online
