/*
 * Shows the label above a pedestal, either as a mark with the player's name or as a status text in
 * their place. SetState chooses the parts and calls SetEnabled, which switches the whole label on
 * and off, at once or with a scale tween. The names come separately through SetData or SetOwnName.
 * Label scale, mark pulse and loading spin each have their own tween, so one can be stopped
 * without touching the others.
 */
#include "online/lobby/pedestals/PartyPlayerInfoView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "gameplay/match/PlayerDataModel.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ShowSeconds = 0.2f;
constexpr float PulseSeconds = 0.1f;
constexpr float SpinSeconds = 1.f;
constexpr float NameSize = 44.f;
constexpr float MarkSize = 60.f;
// With the mark's 60 and the row's 12 this makes 292, which fits in the label's width of 360.
constexpr float NameWidth = 220.f;

void SetShown(const Handle<Node>& node, bool shown) {
    if (node) {
        node->SetActive(shown);
    }
}

} // namespace

Ref<PartyPlayerInfoView> PartyPlayerInfoView::Build(Node& parent) {
    Draft root(parent, "PlayerInfo");
    Place(*root).Size(360.f, 90.f);
    auto& view = root->Add<PartyPlayerInfoView>();
    const auto row = Row(root, 12.f).On(Anchor::Center);
    const auto marks = Group(row, "Checkmark").Size(MarkSize);
    view._checkmarkContainer = marks.GetNode();
    const auto ready = Disc(marks, Tones::Go.face, MarkSize).On(Anchor::Center).Named("Ready");
    Symbol(ready, "check", 40.f).On(Anchor::Center);
    view._readyMark = ready.GetNode();
    const auto unready = Disc(marks, Tones::Locked.face, MarkSize).On(Anchor::Center).Named("NotReady");
    Symbol(unready, "hourglass", 40.f).On(Anchor::Center);
    view._unreadyMark = unready.GetNode();
    const auto loading = Symbol(marks, "refresh", 48.f).On(Anchor::Center).Named("Loading");
    view._loadingIcon = loading.GetNode();
    // Mark and name keep within a pedestal's width, so that a long name shrinks rather than runs into the next one.
    view._playerName = Title(row, {}, NameSize).Named("Name").Size(NameWidth, 70.f);
    // The host's tag stands just above: a name's tall strokes (Nastaliq's) stay off it.
    view._playerName->SetKeepsInkInside(true);
    // It hangs on the root and not in the row, since it takes the place of mark and name together.
    view._statusText = Title(root, {}, NameSize).Fill().Named("Status");
    // The label starts inactive, and SetEnabled switches it on with the first state that needs it.
    root->SetActive(false);
    return root.Wake(view);
}

void PartyPlayerInfoView::SetData(const std::string& playerName) {
    _playerName->SetText(playerName);
}

void PartyPlayerInfoView::SetOwnName(std::string seenByOthers) {
    // The label gets a function instead of a finished text, and the function owns its copy of the
    // name because it outlives this call.
    _playerName->SetLocalizedText(
        [seen = std::move(seenByOthers)] { return PlayerDataModel::Instance().NameShownToThemselves(seen); });
}

void PartyPlayerInfoView::SetState(PartyPlayerState state) {
    // Stopping the spin first hides the loading icon for every state; BetweenGames starts it again
    // at the end of its case.
    StopLoadingSpin();
    const PartyPlayerState previous = std::exchange(_currentState, state);
    const auto showOnly = [this](bool checkmarks, bool name, bool status) {
        SetShown(_checkmarkContainer, checkmarks);
        _playerName->Owner().SetActive(name);
        _statusText->Owner().SetActive(status);
    };
    switch (state) {
    case PartyPlayerState::Joined:
        // After Ready the label is already up, so it is shown at once; growing it from zero again
        // would make it blink. The mark dips to 0.8 instead.
        SetEnabled(true, previous == PartyPlayerState::Ready);
        showOnly(true, true, false);
        SetShown(_readyMark, false);
        SetShown(_unreadyMark, true);
        if (previous == PartyPlayerState::Ready) {
            Pulse(0.8f);
        }
        break;
    case PartyPlayerState::Ready:
        SetEnabled(true, true);
        showOnly(true, true, false);
        SetShown(_readyMark, true);
        SetShown(_unreadyMark, false);
        // The mark swells to 1.3 and returns to 1, in 0.1 seconds each way.
        Pulse(1.3f);
        break;
    case PartyPlayerState::Pending:
        SetEnabled(true, false);
        showOnly(false, false, true);
        _statusText->SetTerm(PendingTerm);
        break;
    case PartyPlayerState::Searching:
        SetEnabled(true, false);
        showOnly(false, false, true);
        _statusText->SetTerm(SearchTerm);
        break;
    case PartyPlayerState::BetweenGames:
        SetEnabled(true, false);
        // The loading icon sits inside the checkmark container, so the container stays on while
        // both marks in it are off.
        showOnly(true, true, false);
        SetShown(_readyMark, false);
        SetShown(_unreadyMark, false);
        StartLoadingSpin();
        break;
    case PartyPlayerState::Default:
        // The parts are left as they are, so that the name stays visible while the label shrinks.
        SetEnabled(false, false);
        break;
    }
}

void PartyPlayerInfoView::SetEnabled(bool isEnabled, bool instant) {
    // A shrink that is still running would otherwise go on and switch the node off after it had
    // been shown again.
    _scaleTween.Kill();
    Node& node = Owner();
    if (instant) {
        node.SetActive(isEnabled);
        node.SetLocalScale(Vector3(isEnabled ? 1.f : 0.f));
        if (!isEnabled) {
            SetShown(_readyMark, false);
        }
        return;
    }
    if (isEnabled) {
        node.SetActive(true);
        // An animated show starts from zero even if the label is already visible.
        node.SetLocalScale(Vector3(0.f));
        _scaleTween = Tween::Scale(node, 1.f, ShowSeconds).Ease(Ease::OutBack).Unscaled();
        return;
    }
    SetShown(_readyMark, false);
    // An inactive label has nothing to shrink, so no tween is started.
    if (!node.ActiveSelf()) {
        return;
    }
    // The node is switched off only when the tween completes, or the shrink would not be seen.
    _scaleTween = Tween::Scale(node, 0.f, ShowSeconds).Ease(Ease::InBack).Unscaled().OnComplete(this, [this] {
        Owner().SetActive(false);
    });
}

void PartyPlayerInfoView::Pulse(float peak) {
    if (!_checkmarkContainer) {
        return;
    }
    _pulseTween.Kill();
    // A pulse that was cut short may have left the mark at another size, so each one starts from
    // 1.
    _checkmarkContainer->SetLocalScale(Vector3(1.f));
    _pulseTween = Tween::Sequence()
                      .Append(Tween::Scale(*_checkmarkContainer, peak, PulseSeconds))
                      .Append(Tween::Scale(*_checkmarkContainer, 1.f, PulseSeconds))
                      .Unscaled();
}

void PartyPlayerInfoView::StartLoadingSpin() {
    if (!_loadingIcon) {
        return;
    }
    _loadingIcon->SetActive(true);
    _loadingIcon->SetLocalEulerAngles({0.f, 0.f, 0.f});
    // A full turn ends in the orientation it began with, and the linear ease keeps its speed even,
    // so the endless loop shows no seam.
    _loadingSpinTween = Tween::LocalRotate(*_loadingIcon, {0.f, 0.f, -360.f}, SpinSeconds, RotateMode::Exact)
                            .Ease(Ease::Linear)
                            .Loops(-1)
                            .Unscaled();
}

void PartyPlayerInfoView::StopLoadingSpin() {
    _loadingSpinTween.Kill();
    if (_loadingIcon) {
        _loadingIcon->SetLocalEulerAngles({0.f, 0.f, 0.f});
        _loadingIcon->SetActive(false);
    }
}

// The spin has no end of its own, so it is stopped when the label is disabled; only another
// SetState to BetweenGames starts it again.
void PartyPlayerInfoView::OnDisable() {
    StopLoadingSpin();
}

} // namespace Corvel
