/*
 * Runs the opening and closing of a view. Each run takes a new generation, blocks raycasts, calls
 * events and hooks, and plays a transition if there is one; a finishing step then settles alpha,
 * canvas, content and flags. A callback may open or close the view again, so the stages compare
 * their own generation with the current one and stop once a newer run has taken over.
 * CreateContent has to come first, as the rest uses the nodes and components it makes, and
 * PreInitialize has to come before input blocks can be handed out.
 */
#include "ui/framework/UIView.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "sdk/QuorvinTallix.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIViewActivationWorker.h"
#include "ui/framework/UIViewInputBlocker.h"

namespace Corvel {

Node& UIView::CreateContent(UITransitionPtr transition) {
    _transition = std::move(transition);
    RectTransform::Of(Owner()).Stretch();
    _canvas = Owner().Add<Canvas>();
    _canvasGroup = Owner().Add<CanvasGroup>();
    _renderSuspender.Initialize(Owner());

    RectTransform& content = RectTransform::Create(Owner(), "Content");
    content.Stretch();
    _content = content.Owner();
    return *_content;
}

UIViewActivationWorker& UIView::UseActivationWorker() {
    _activationWorker = Owner().Add<UIViewActivationWorker>(*_content);
    _activationWorker->Gather();
    return *_activationWorker;
}

Node& UIView::Content() const {
    return *_content;
}

CanvasGroup& UIView::GetCanvasGroup() const {
    return *_canvasGroup;
}

Handle<UIController> UIView::GetUIController() {
    return ServiceController::Get<UIController>();
}

template <class Callback>
void UIView::InvokeSafely(Callback callback) {
    // An exception from a handler or hook is logged and the run goes on; otherwise the view could
    // stay half open with its raycast lease held.
    try {
        callback();
    } catch (...) {
        VandorLogger::LogException(std::current_exception(), LogCategory::UI, this);
    }
}

void UIView::StartClosed() {
    _canvasGroup->SetAlpha(0.f);
    _canvas->SetEnabled(false);
    _content->SetActive(false);
}

void UIView::PreInitialize() {
    _openAsyncWatcher.InitTokenSource(LifetimeToken());
}

void UIView::OpenInternal(bool useTransition, UITransitionPtr transitionOverride, UITransitionParamsPtr params) {
    ResumeRendering();
    // If this opening takes generation 1 and an Opening handler closes the view, the closing takes
    // 2; the check after the event then finds 1 against 2 and leaves the rest to the closing.
    const int generation = ++_generation;
    _isOpening = true;
    _isClosing = false;
    BeginRaycastBlock();
    Sdk::QuorvinTallix::LogCrashReportingMessage("Open " + Owner().Name());

    // A masked transition that was cut short leaves the view inactive or mute.
    Owner().SetActive(true);
    _canvasGroup->SetBlocksRaycasts(true);
    _canvasGroup->SetInteractable(true);
    ShowContent(true);
    _canvas->SetEnabled(true);
    // OnOpenedInternal sets the alpha to 1 at the latest, which happens within this call when
    // there is no transition.
    _canvasGroup->SetAlpha(0.f);

    InvokeSafely([this] { Opening.Raise(); });
    if (IsTransitionSuperseded(generation)) {
        return;
    }
    KillSequence();
    InvokeSafely([this] { OnOpen(); });
    if (IsTransitionSuperseded(generation)) {
        return;
    }
    const UITransitionPtr& transition = transitionOverride ? transitionOverride : _transition;
    if (useTransition && transition) {
        // If building the sequence throws, `_sequence` is still the empty one left by
        // KillSequence, so the view finishes opening at once.
        InvokeSafely([&] { _sequence = transition->InTransitionSequence(*this, params.get()); });
    }
    FinishAfterSequence(&UIView::OnOpenedInternal, generation);
}

void UIView::OnOpenedInternal(int generation) {
    if (IsTransitionSuperseded(generation)) {
        return;
    }
    _raycastLease.Dispose();
    _isClosing = false;
    _isOpen = true;
    _isOpening = false;
    _canvasGroup->SetAlpha(1.f);
    InvokeSafely([this] { OnShown(); });
    if (IsTransitionSuperseded(generation)) {
        return;
    }
    InvokeSafely([this] { OnOpened(); });
    if (!IsTransitionSuperseded(generation)) {
        InvokeSafely([this] { Opened.Raise(); });
    }
}

void UIView::CloseInternal(bool useTransition, UITransitionParamsPtr params) {
    const int generation = ++_generation;
    // The token and the input blocks go before any callback runs, so work tied to this opening is
    // cancelled even if a Closing handler opens the view again.
    _openAsyncWatcher.ClearTokenSource();
    ReleaseInputBlocks();
    _isOpening = false;
    _isClosing = true;

    InvokeSafely([this] { Closing.Raise(); });
    if (IsTransitionSuperseded(generation)) {
        return;
    }
    BeginRaycastBlock();
    KillSequence();
    InvokeSafely([this] { OnClose(); });
    if (IsTransitionSuperseded(generation)) {
        return;
    }
    if (useTransition && _transition) {
        // A delay takes the place of the out transition: with 0.5 the view stays as it is for half
        // a second of unscaled time, then is hidden in one step.
        if (params && params->outDelay > 0.f) {
            _sequence = Tween::Sequence().Unscaled().AppendInterval(params->outDelay);
        } else {
            InvokeSafely([&] { _sequence = _transition->OutTransitionSequence(*this, params.get()); });
        }
    }
    FinishAfterSequence(&UIView::OnClosedInternal, generation);
}

void UIView::OnClosedInternal(int generation) {
    if (IsTransitionSuperseded(generation)) {
        return;
    }
    _raycastLease.Dispose();
    ReleaseVisuals();
    ResumeOwnedBackgrounds();
    _isOpen = false;
    _isOpening = false;
    _isClosing = false;
    _canvasGroup->SetAlpha(0.f);
    _canvas->SetEnabled(false);
    ShowContent(false);

    InvokeSafely([this] { OnClosed(); });
    if (!IsTransitionSuperseded(generation)) {
        InvokeSafely([this] { Closed.Raise(); });
    }
    // The data goes last so that OnClosed and the Closed handlers can still read it. If one of
    // them reopened the view, the data now belongs to that opening and has to stay.
    if (!IsTransitionSuperseded(generation)) {
        _data.Reset();
    }
}

void UIView::FinishAfterSequence(Step step, int generation) {
    if (_sequence) {
        _sequence.OnComplete(this, [this, step, generation] { (this->*step)(generation); });
    } else {
        (this->*step)(generation);
    }
}

void UIView::CompleteOpenVisuals() {
    if (IsDisposed() || _isClosing || !(_isOpen || _isOpening)) {
        return;
    }
    if (_isOpening && _sequence) {
        // Completing the sequence runs OnOpenedInternal through its callback, and the hooks called
        // there may close or reopen the view.
        const int generation = _generation;
        Tween(_sequence).Complete(/*withInnerCallbacks=*/true);
        if (IsTransitionSuperseded(generation)) {
            return;
        }
    }
    InvokeSafely([this] { OnCompleteOpenVisuals(); });
}

UILease UIView::AcquireInputBlock() {
    if (IsDisposed() || !_openAsyncWatcher.IsInitialized()) {
        return {};
    }
    if (!_inputBlocker) {
        _inputBlocker = MakeRef<UIViewInputBlocker>([this] { return InputBlockerParent(); }, Owner());
    }
    return _inputBlocker->Acquire();
}

void UIView::SuspendRendering(const Object* caller) {
    _renderSuspender.Suspend(caller);
    SuspendOwnedBackgrounds();
}

void UIView::ResumeRendering() {
    ResumeOwnedBackgrounds();
    _renderSuspender.Resume();
}

void UIView::OnDispose() {
    ReleaseVisuals();
    _isOpening = false;
    _isClosing = false;
    _sequence.Kill();
    // The sequence is killed before it can finish, so the lease that its last step would have
    // released is released here.
    _raycastLease.Dispose();
    _openAsyncWatcher.Dispose();
    ReleaseInputBlocks();
    _data.Reset();
    Disposed.Raise();
}

void UIView::ShowContent(bool show) {
    if (_activationWorker) {
        _activationWorker->BeginActivation(show, /*allowDeferral=*/true);
    } else {
        _content->SetActive(show);
    }
}

void UIView::BeginRaycastBlock() {
    const auto controller = ServiceController::TryGet<UIController>();
    if (_blocksRaycastDuringTransition && controller) {
        // The new lease is acquired before the assignment drops the old one, so turning round in
        // the middle of a transition leaves no gap in the blocking.
        _raycastLease = controller->AcquireRaycastLease(RaycastBlockSource::ViewTransition);
    }
}

void UIView::ReleaseInputBlocks() {
    if (_inputBlocker) {
        _inputBlocker->ReleaseAll();
    }
}

void UIView::KillSequence() {
    if (_sequence) {
        _sequence.Kill();
        Tween::KillAll(Owner());
    }
    _sequence = {};
}

} // namespace Corvel
