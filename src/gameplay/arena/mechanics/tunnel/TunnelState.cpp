#include "gameplay/arena/mechanics/tunnel/TunnelState.h"

#include "engine/runtime/Time.h"
#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/arena/mechanics/tunnel/TunnelRuntime.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/vfx/colors/SolidVfxColorProvider.h"

namespace Corvel {

TunnelState::TunnelState(TunnelRuntime& runtime, Player& player, JumpRules rules)
    : JumpingState(runtime, player, std::move(rules)),
      _runtime(runtime),
      _data(runtime.Data()),
      _sensor(_data.Collision),
      _outsideVfxColors(MakeRef<SolidVfxColorProvider>(_data.OutsideVfxColor)) {}

TunnelState::~TunnelState() = default;

void TunnelState::EnterPhase(Phase phase, float seconds) {
    _phase = phase;
    _phaseEndTime = Time::Now() + seconds;
}

void TunnelState::Begin(Vector2 padCenter) {
    _up = HopOffset(*_model, 1.f);
    _sensor.Reset();
    BeginZoom();
    ShowPlayerVfx();
    _runtime.PlayBurst(_runtime.Visuals().CollisionVfx, *_player, padCenter);
    GameplayMechanicsFeedback::PlaySfx(*_player, _data.DiveSfx);
    SetMagnetSuppressed(_player->IsLocalPlayer() && _data.Collision != TunnelCollisionMode::Everything);
    HideFollowersFast();
    LockMovement(padCenter);
    BeginDive();
}

void TunnelState::BeginDive() {
    const float top = std::max(0.f, _data.AnimHeight);
    GameplayMechanicsTweens dive(*this);
    dive.Append(_data.DiveHop, 0.f, 1.f, [this, top](float progress) {
        SlideToPad(progress);
        SetHeight(top * progress);
    });
    dive.Append(_data.DiveDown, top, -_data.Depth, [this](float height) { SetHeight(height); });
    Play(Phase::Diving, dive, _data.DiveSpin);
}

void TunnelState::CompleteDive() {
    _poseTween.Kill();
    _spinDegrees = 0.f;
    SetHeight(-_data.Depth);
    SlideToPad(1.f);
    UnlockMovement();
    if (const Handle<SkinView> skin = _player->GetSkinView()) {
        skin->Owner().SetActive(false);
    }
    _player->SetPassesThroughOpponentShields(true);
    StartUndergroundFeedback();
    EnterPhase(Phase::Underground, _data.DurationSeconds);
}

void TunnelState::FixedStep() {
    if (!IsTravelling()) {
        return;
    }
    if (_sensor.TouchesOpponent(*_player)) {
        Emerge();
    } else {
        _sensor.CollectPickups(*_player);
    }
}

void TunnelState::Update() {
    if (Time::Now() < _phaseEndTime) {
        return;
    }
    switch (_phase) {
    case Phase::Idle:
        break;
    case Phase::Diving:
        CompleteDive();
        break;
    case Phase::Underground:
        Emerge();
        break;
    case Phase::Emerging:
        FinishExit();
        break;
    }
}

void TunnelState::LateUpdate() {
    if (IsTravelling()) {
        Travel();
    }
}

void TunnelState::Emerge() {
    _poseTween.Kill();
    StopTravelEffects();
    EndTravel();
    _runtime.PlayBurst(_runtime.Visuals().EmergeVfx, *_player, _player->Position2D());
    GameplayMechanicsFeedback::PlaySfx(*_player, _data.EmergeSfx);
    if (!Arrive()) {
        GameplayMechanicsFeedback::PlayHaptic(*_player, _data.EmergeHaptic);
    }
    if (_model) {
        BeginEmerge();
    } else {
        FinishExit();
    }
}

void TunnelState::BeginEmerge() {
    ShowSkinAndFollowers();
    EndZoom(_data.CameraZoomDelaySeconds);
    const float top = std::max(0.f, _data.EmergeAnimHeight);
    const auto setHeight = [this](float height) { SetHeight(height); };
    GameplayMechanicsTweens leap(*this);
    leap.Append(_data.EmergeUp, -_data.Depth, top, setHeight);
    leap.Append(_data.EmergeDown, top, 0.f, setHeight);
    Play(Phase::Emerging, leap, _data.EmergeSpin);
}

void TunnelState::FinishExit() {
    _poseTween.Kill();
    SetMagnetSuppressed(false);
    if (std::exchange(_phase, Phase::Idle) != Phase::Idle && _player) {
        ShowSkinAndFollowers();
    }
    Finish();
}

void TunnelState::Play(Phase phase, const GameplayMechanicsTweens& hop,
                       const GameplayMechanicsSpinTweenSettings& spin) {
    _spinDegrees = 0.f;
    hop.InsertSpinFill(spin, [this](float degrees) {
        _spinDegrees = degrees;
        ApplyAnimPose();
    });
    _poseTween = hop.Sequence();
    EnterPhase(phase, _poseTween.Duration());
}

void TunnelState::SetHeight(float height) {
    _height = height;
    ApplyAnimPose();
}

void TunnelState::ApplyAnimPose() const {
    PoseModel(_up * _height, AngleAxis(_spinDegrees, Axis::Back));
}

void TunnelState::RestoreSkinPose() {
    _poseTween.Kill();
    RestoreModel();
}

void TunnelState::Cancel() {
    StopTravelEffects();
    JumpingState::Cancel();
    FinishExit();
}

} // namespace Corvel
