#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UILease.h"
#include "ui/framework/UIRenderSuspender.h"
#include "ui/framework/UIViewData.h"
#include "ui/framework/UIViewId.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

class Canvas;
class CanvasGroup;
class UIController;
class UIViewActivationWorker;
class UIViewInputBlocker;

/// The base of screens and popups, which owns their visible life. See docs/ui.md.
/// Each opening and closing has a generation, so that one begun from inside a callback supersedes the one under way.
class UIView : public AsyncBehaviour {
public:
    Event<> Opening;
    Event<> Opened;
    Event<> Closing;
    Event<> Closed;
    Event<> Disposed;

    /// The first step of a template: fills the parent, and answers the node to build into. No transition is `nullptr`.
    Node& CreateContent(UITransitionPtr transition);
    /// The last step of a heavy template: its content is then switched over several frames, and not deactivated.
    UIViewActivationWorker& UseActivationWorker();
    void SetBlocksRaycastDuringTransition(bool blocks) { _blocksRaycastDuringTransition = blocks; }

    virtual UIViewId Type() const { return UIViewId(TypeName()); }
    Node& Content() const;
    CanvasGroup& GetCanvasGroup() const;
    static Handle<UIController> GetUIController();

    /// Stays true while it closes.
    bool IsOpen() const { return _isOpen; }
    bool IsOpening() const { return _isOpening; }
    bool IsClosing() const { return _isClosing; }
    /// Cancelled when the view starts to close.
    CancellationToken OpenToken() const { return _openAsyncWatcher.Token(); }
    float UITransitionDuration() const { return _transition ? _transition->Duration : 0.f; }
    int TransitionGeneration() const { return _generation; }
    bool IsTransitionSuperseded(int generation) const { return generation != _generation; }

    /// Freezes this view alone. Closing it voids the lease.
    UILease AcquireInputBlock();
    /// Jumps to the end of the opening.
    void CompleteOpenVisuals();

    /// A screen has become the top view: it opened, or the last popup over it closed.
    virtual void GainFocus() {}
    bool IsRenderingSuspended() const { return _renderSuspender.IsSuspended(); }
    virtual void SuspendRendering(const Object* caller);
    virtual void ResumeRendering();
    /// For a screen that draws something outside its own nodes.
    virtual void SuspendOwnedBackgrounds() {}
    virtual void ResumeOwnedBackgrounds() {}

    // For the store and the navigator.
    /// Puts a new instance, whose components have woken, into the closed state.
    void StartClosed();
    void PreInitialize();
    /// `data` is a `UIViewDataBox`, or empty.
    virtual void InitializeWith(const Ref<Object>& /*data*/) {}
    void OpenInternal(bool useTransition, UITransitionPtr transitionOverride = {}, UITransitionParamsPtr params = {});
    void CloseInternal(bool useTransition, UITransitionParamsPtr params = {});

protected:
    virtual void OnOpen() {}
    virtual void OnOpened() {}
    virtual void OnClose() {}
    virtual void OnClosed() {}
    virtual void OnCompleteOpenVisuals() {}
    virtual Handle<Node> InputBlockerParent() const { return _content; }
    /// An override calls this one.
    void OnDispose() override;

    const Ref<Object>& ViewData() const { return _data; }
    void SetViewData(Ref<Object> data) { _data = std::move(data); }

private:
    using Step = void (UIView::*)(int generation);

    /// What a kind of view lets go of when it has closed or is disposed, whatever its subclasses override.
    virtual void ReleaseVisuals() {}
    /// What a kind of view does once it has come in, before its subclasses hear of it.
    virtual void OnShown() {}

    template <class Callback>
    void InvokeSafely(Callback callback);
    void ShowContent(bool show);
    void BeginRaycastBlock();
    void ReleaseInputBlocks();
    void KillSequence();
    void FinishAfterSequence(Step step, int generation);
    void OnOpenedInternal(int generation);
    void OnClosedInternal(int generation);

    Handle<Canvas> _canvas;
    Handle<CanvasGroup> _canvasGroup;
    Handle<Node> _content;
    Handle<UIViewActivationWorker> _activationWorker;
    UITransitionPtr _transition;
    Tween _sequence;
    UIRenderSuspender _renderSuspender;
    AsyncWatcher _openAsyncWatcher;
    Ref<Object> _data;
    UILease _raycastLease;
    Ref<UIViewInputBlocker> _inputBlocker;
    int _generation = 0;
    bool _blocksRaycastDuringTransition = true;
    bool _isOpen = false;
    bool _isOpening = false;
    bool _isClosing = false;
};

/// A view that cannot open without its data. Derive from `UIScreenViewWith` or `UIPopupViewWith`.
template <class Base, class TData>
class UITypedView : public Base {
public:
    using DataType = TData;

    /// From `Initialize` until the view has closed.
    bool HasData() const { return static_cast<bool>(this->ViewData()); }
    /// Throws while there is none.
    TData& Data() const { return this->ViewData().template As<UIViewDataBox<TData>>()->Value; }

    void InitializeWith(const Ref<Object>& data) final {
        if (!data.As<UIViewDataBox<TData>>()) {
            throw std::invalid_argument(this->TypeName() + " requires " + Corvel::TypeName<TData>() + Base::DataHint);
        }
        this->SetViewData(data);
        Initialize(Data());
    }

protected:
    /// Before each opening, while the content is still inactive.
    virtual void Initialize(const TData& /*data*/) {}
};

} // namespace Corvel
