/*
 * Plays a card's flight from a mission to a target as one tween sequence: it appears over the
 * mission, shrinks or grows to its own size, is ticked, rises and flies off. Animate resets the
 * card, builds the sequence and plays the sound. Finish, tied to the sequence's kill, hides the
 * card and reports completion, so an interrupted flight reports too.
 */
#include "meta/missions/weekly/MissionsListItemCursorView.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/tween/Ease.h"
#include "ui/effects/UIShinePlayback.h"

namespace Corvel {

namespace {

constexpr float GrowSeconds = 0.2f;
constexpr float PunchSeconds = 0.2f;
constexpr float CursorPunch = 0.1f;
constexpr float TargetPunch = 0.3f;
constexpr float PunchElasticity = 0.5f;
constexpr float RiseSeconds = 0.7f;
constexpr float FlySeconds = 0.3f;
constexpr float ArrivalScale = 0.1f;
constexpr float FadeOutDelay = 0.2f;
constexpr float FadeOutSeconds = 0.1f;

} // namespace

void MissionsListItemCursorView::Animate(Node& targetMission, RectTransform& target, Action onComplete,
                                         Action onReachedTarget) {
    // Must precede the new callback: killing a running flight calls Finish, which hands out the
    // stored _onComplete. In the other order the new callback would fire at once and the old one
    // would be lost.
    _flight.Kill();
    _onComplete = std::move(onComplete);
    Node& cursor = Owner();
    Node& checkmark = _checkmark->Owner();
    _checkmark->SetColor(_checkmark->GetColor().WithAlpha(0.f));
    checkmark.SetLocalScale(Vector3(0.f));
    cursor.SetActive(true);
    cursor.SetPosition(targetMission.Position());
    cursor.SetLocalScale(Vector3(1.f));
    // The card starts at the size of the mission it covers and is tweened to CardSize from there.
    _rect->SetSize(RectTransform::Of(targetMission).Size());
    _canvasGroup->SetAlpha(0.f);

    // The rise is in the card's own parent, whatever the scale of the screen.
    Node* parent = cursor.Parent();
    const Vector3 start = cursor.LocalPosition();
    const Vector3 raised = start + Vector3(0.f, RiseHeight, 0.f);
    // LocalMove works in the parent's space, so the target's world position is converted once,
    // here; a target that moves later is not followed. Without a parent the card stays at its
    // raised height.
    const Vector3 destination = parent ? parent->InverseTransformPoint(target.Owner().Position()) : raised;
    // A handle rather than a reference, so the arrival callback can test whether the target still
    // exists.
    Handle<Node> targetNode(&target.Owner());

    // Growing fills 0 to 0.2 seconds, tick and punch 0.2 to 0.4, and the shines start at 0.4. The
    // rise lasts until 0.7, the flight until 1.0, and the fade covers the last 0.1. The punch ends
    // before the flight starts to shrink the card, so the two never compete for its scale.
    _flight =
        Tween::Sequence()
            .Insert(0.f, Tween::SizeDelta(*_rect, CardSize, GrowSeconds).Ease(Ease::InOutCirc))
            .Insert(0.f, Tween::Fade(*_canvasGroup, 1.f, GrowSeconds))
            .Insert(GrowSeconds, Tween::Fade(*_checkmark, 1.f, GrowSeconds))
            .Insert(GrowSeconds, Tween::Scale(checkmark, 1.f, GrowSeconds).Ease(Ease::OutBack))
            .InsertCallback(GrowSeconds * 2.f, this,
                            [this] {
                                UIShinePlayback::Play(_shiny, true);
                                UIShinePlayback::Play(_backgroundShiny, true);
                            })
            .Insert(GrowSeconds, Tween::PunchScale(cursor, Vector3(CursorPunch), PunchSeconds, 1, PunchElasticity))
            .Insert(0.f, Tween::LocalMove(cursor, raised, RiseSeconds).Ease(Ease::OutQuint))
            .Insert(RiseSeconds, Tween::LocalMove(cursor, destination, FlySeconds).Ease(Ease::InOutCirc))
            .Insert(RiseSeconds, Tween::Scale(cursor, ArrivalScale, FlySeconds).Ease(Ease::InOutCirc))
            .InsertCallback(RiseSeconds + FlySeconds, this,
                            [targetNode, onReachedTarget] {
                                if (targetNode) {
                                    Tween::PunchScale(*targetNode, Vector3(TargetPunch), PunchSeconds, 1,
                                                      PunchElasticity);
                                }
                                // Runs on arrival only; a flight killed earlier skips it but still
                                // calls onComplete.
                                if (onReachedTarget) {
                                    onReachedTarget();
                                }
                            })
            .Insert(RiseSeconds + FadeOutDelay, Tween::Fade(*_canvasGroup, 0.f, FadeOutSeconds))
            .Unscaled()
            .Link(cursor)
            .OnKill(this, [this] { Finish(); });
    if (const auto sounds = ServiceController::TryGet<CoreGameplaySfxController>()) {
        sounds->PlayMissionComplete();
    }
}

void MissionsListItemCursorView::Finish() {
    // OnDestroy also leads here through the kill, and then the node must be left alone.
    if (!IsDestroyed()) {
        Owner().SetActive(false);
    }
    // Moved out and cleared before the call, so a callback that starts another Animate can store
    // its own without losing it, and none runs twice.
    Action onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    if (onComplete) {
        onComplete();
    }
}

void MissionsListItemCursorView::OnDestroy() {
    // A callback still waiting is called from here through Finish, so its owner must be ready for
    // it during teardown.
    _flight.Kill();
}

} // namespace Corvel
