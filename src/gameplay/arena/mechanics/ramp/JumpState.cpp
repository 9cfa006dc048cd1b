/*
 * Plays a jump as one timeline that writes the model's height and flip, while LateUpdate moves the
 * player and feeds the ribbon. Begin takes the axes and sets up the shadow and ribbon before it
 * builds the timeline, whose end calls Land. Cancel is the other way out, and also drops the
 * settling that may outlast a landing.
 */
#include "gameplay/arena/mechanics/ramp/JumpState.h"

#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/arena/mechanics/ramp/JumpArcTrail.h"
#include "gameplay/arena/mechanics/ramp/JumpingRampRuntime.h"
#include "gameplay/match/player/Player.h"

namespace Corvel {

JumpState::JumpState(JumpingRampRuntime& runtime, Player& player, JumpRules rules)
    : JumpingState(runtime, player, std::move(rules)), _runtime(runtime), _data(runtime.Data()) {}

void JumpState::Begin(Vector2 padCenter) {
    _up = HopOffset(*_model, 1.f);
    _flipAxis = PitchAxis(*_model);
    _height = 0.f;
    _flipDegrees = 0.f;
    BeginZoom(_data.JumpZoomDelaySeconds);
    CaptureProjectedShadow();
    BeginArcTrail();
    GameplayMechanicsFeedback::PlaySfx(*_player, _data.JumpSfx);
    GameplayMechanicsFeedback::PlayHaptic(*_player, _data.JumpHaptic);

    GameplayMechanicsTweens timeline(*this);
    const float startTime = AddAnticipation(timeline, padCenter);
    // The flight picks up at the height where the anticipation stops, which is half its hop, or at
    // 0 when there was none.
    AddFlight(timeline, startTime, startTime > 0.f ? _data.AnticipationJump.Height / 2.f : 0.f);
    _jumpTween = timeline.Sequence().Link(*_model).OnComplete(this, [this] { Land(); });
}

float JumpState::AddAnticipation(GameplayMechanicsTweens& timeline, Vector2 padCenter) {
    const GameplayMechanicsHopTweenSettings& hop = _data.AnticipationJump;
    if (hop.DurationSeconds <= GameplayMechanicsTweens::MinDuration) {
        return 0.f;
    }
    LockMovement(padCenter);
    const float half = hop.DurationSeconds / 2.f;
    // `hop` may be captured by reference because it refers to the runtime's data and not to this
    // stack frame.
    timeline.Append({half, 0.f, hop.Ease}, 0.f, 1.f, [this, &hop](float progress) {
        SlideToPad(progress);
        SetHeight(hop.Height * progress);
    });
    // Comes only half way down. A hop of height 2 over 0.4 seconds reaches 2 at 0.2 and ends at 1,
    // where the rise begins.
    timeline.Append({half, 0.f, Ease::InCubic}, hop.Height, hop.Height / 2.f, [this](float at) { SetHeight(at); });
    timeline.Sequence().InsertCallback(hop.DurationSeconds, this, [this] { UnlockMovement(); });
    return hop.DurationSeconds;
}

void JumpState::AddFlight(GameplayMechanicsTweens& timeline, float startTime, float startHeight) {
    const float top = std::max(0.f, _data.JumpHeight);
    timeline.Append(_data.JumpUp, 0.f, 1.f, [this, startHeight, top](float altitude) {
        // Unclamped, so an ease that overshoots carries the model past the top: from 1 to 20, an
        // altitude of 1.1 gives 21.9.
        SetHeight(Math::LerpUnclamped(startHeight, top, altitude));
        ApplyProjectedShadow(altitude);
    });
    // Placed by absolute time and not appended, so the flip overlaps the rise. Both write through
    // ApplyHopPose, which combines the latest height and angle.
    timeline.InsertSpin(startTime + _data.JumpUp.DelaySeconds, _data.BackFlip, [this](float degrees) {
        _flipDegrees = degrees;
        ApplyHopPose();
    });
    timeline.AppendInterval(_data.HangDurationSeconds);
    timeline.Append(_data.Landing, 1.f, 0.f, [this, top](float altitude) {
        // Runs on every update of the descent, so EndZoom has to bear repeated calls.
        EndZoom();
        SetHeight(top * altitude);
        ApplyProjectedShadow(altitude);
    });
}

void JumpState::SetHeight(float height) {
    _height = height;
    ApplyHopPose();
}

void JumpState::ApplyHopPose() const {
    PoseModel(_up * _height, AngleAxis(_flipDegrees, _flipAxis));
}

void JumpState::LateUpdate() {
    // The timeline dies with the model, as when the skin is swapped.
    if (IsJumping() && !_jumpTween) {
        Cancel();
    }
    if (IsJumping()) {
        Travel();
    }
    // Not tied to the jump itself, since the ribbon goes on shrinking after the landing. Sampling
    // before the tick lets the line drawn this frame reach the model's current position.
    if (const Handle<Node> model = _arcTrail ? SkinModelNode() : nullptr) {
        _arcTrail->Sample(model->Position());
        _arcTrail->Tick(_data.ArcTrailAirLength, _data.ArcTrailLandFadeSeconds);
    }
    if (_arcTrail && !_arcTrail->IsVisible()) {
        _runtime.VfxPool().Release(_arcTrail);
    }
}

void JumpState::Land() {
    if (IsPlayerGone()) {
        Cancel();
        return;
    }
    if (_arcTrail) {
        _arcTrail->BeginLanding();
    }
    // The flight pose has to be gone before PlayLandSettle starts, as that animates the model
    // around its rest pose.
    RestoreModel();
    EndTravel();
    RestoreProjectedShadow();
    PlayLandSettle();
    _runtime.PlayBurst(_runtime.Visuals().LandVfx, *_player, _player->Position2D());
    GameplayMechanicsFeedback::PlaySfx(*_player, _data.LandSfx);
    if (!Arrive()) {
        GameplayMechanicsFeedback::PlayHaptic(*_player, _data.LandHaptic);
    }
    Finish();
}

void JumpState::RestoreSkinPose() {
    CancelLandSettle();
    RestoreModel();
}

void JumpState::Cancel() {
    // Killed first, so that no later step of the timeline lifts the model or dims the shadow
    // again.
    _jumpTween.Kill();
    CancelLandSettle();
    RestoreProjectedShadow();
    _runtime.VfxPool().Release(_arcTrail);
    JumpingState::Cancel();
}

} // namespace Corvel
