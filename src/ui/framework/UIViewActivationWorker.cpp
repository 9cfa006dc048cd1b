/*
 * Switches a view's content by enabling and disabling its components, which are kept in lists by
 * kind. Gather and Add fill the lists, BeginActivation picks the order for showing or hiding, and
 * a coroutine applies one non-empty list a frame, or a plain loop applies them all at once where
 * deferral is not allowed. A new activation cancels the one under way, so the last request wins.
 */
#include "ui/framework/UIViewActivationWorker.h"

#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/canvas/Canvas.h"
#include "engine/particles/ParticleImage.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

using List = UIViewActivationWorker::ActivationList;

constexpr std::array ShowOrder{List::UIParticles, List::Canvases,   List::Raycasters,
                               List::Renderers,   List::Behaviours, List::Animators};
// ParticleSystems appears only in this order: hiding stops and clears those systems, and showing
// leaves them alone.
constexpr std::array HideOrder{List::Canvases,  List::Raycasters,  List::Renderers,      List::Behaviours,
                               List::Animators, List::UIParticles, List::ParticleSystems};

template <class T>
void GatherEnabled(UIViewActivationWorker& worker, const Node& content, List list) {
    for (const Handle<T>& component : content.GetAllInChildren<T>(Search::IncludeInactive)) {
        // A component that is off when the lists are gathered is left out, so showing the content
        // does not switch it on.
        if (component->IsEnabled()) {
            worker.Add(list, *component);
        }
    }
}

void Apply(List list, Component& component, bool show) {
    if (list == List::Raycasters) {
        // Whatever is added to this list has to be a Canvas, as the reference cast throws
        // `std::bad_cast` on anything else.
        dynamic_cast<Canvas&>(component).SetReceivesPointer(show);
        return;
    }
    if (list == List::ParticleSystems || (list == List::UIParticles && !show)) {
        dynamic_cast<ParticleEmitter&>(component).StopAndClear();
    }
    // A particle system looks after its own renderer.
    if (list != List::ParticleSystems && !dynamic_cast<ParticleRenderer*>(&component)) {
        component.SetEnabled(show);
    }
}

} // namespace

UIViewActivationWorker::UIViewActivationWorker(Node& content) : _content(content) {}

void UIViewActivationWorker::Add(ActivationList list, Component& component) {
    _lists.at(static_cast<size_t>(list)).emplace_back(component);
}

void UIViewActivationWorker::Gather() {
    GatherEnabled<Canvas>(*this, *_content, List::Canvases);
    GatherEnabled<Renderer>(*this, *_content, List::Renderers);
    GatherEnabled<Animator>(*this, *_content, List::Animators);
    GatherEnabled<ParticleImage>(*this, *_content, List::UIParticles);
    GatherEnabled<ParticleSystem>(*this, *_content, List::ParticleSystems);
}

bool UIViewActivationWorker::HasDeferredWork(Order order) const {
    return std::ranges::any_of(order, [this](ActivationList list) { return GetListCount(list) > 0; });
}

int UIViewActivationWorker::GetListCount(ActivationList list) const {
    return static_cast<int>(_lists.at(static_cast<size_t>(list)).size());
}

void UIViewActivationWorker::OnWake() {
    // Unless showing was asked for before the wake, the listed components are switched off at
    // once, with no frame in between.
    if (!_isShown) {
        BeginActivation(false, /*allowDeferral=*/false);
    }
}

void UIViewActivationWorker::BeginActivation(bool show, bool allowDeferral) {
    // Without this, the rest of an unfinished hide would still run after a show and switch
    // components off again.
    CancelDeferredActivation();
    _isShown = show;
    if (show && _content) {
        _content->SetActive(true);
    }
    const Order order = show ? Order(ShowOrder) : Order(HideOrder);
    if (allowDeferral && HasDeferredWork(order)) {
        RunDeferredActivation(show, order, InitMainTokenSource()).Forget();
        return;
    }
    for (const ActivationList list : order) {
        ApplyList(list, show);
    }
}

// The span stays valid across the waits because it views the constant arrays above. With only
// canvases and renderers listed, hiding takes two frames: canvases after the first wait, renderers
// after the second. Empty lists cost no frame.
Task<> UIViewActivationWorker::RunDeferredActivation(bool show, Order order, CancellationToken token) {
    for (const ActivationList list : order) {
        if (GetListCount(list) > 0) {
            co_await Wait::NextFrame(token);
            ApplyList(list, show);
        }
    }
}

void UIViewActivationWorker::ApplyList(ActivationList list, bool show) {
    for (const Handle<Component>& component : _lists.at(static_cast<size_t>(list))) {
        if (component) {
            Apply(list, *component, show);
        }
    }
}

} // namespace Corvel
