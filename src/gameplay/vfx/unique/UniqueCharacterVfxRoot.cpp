/*
 * Keeps a character's effect in step with the screen and the node it sits in. Enabling it looks up
 * the enclosing UIView and follows its events, with emission off while the view opens or closes
 * and back on once it is open. The idle container may be moved under another anchor, so work on
 * layers and sorting goes through Branches, and work on particles through the list cached by
 * Emitters.
 */
#include "gameplay/vfx/unique/UniqueCharacterVfxRoot.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SortingGroup.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/unique/MapViewVfxAdjuster.h"
#include "ui/framework/UIView.h"

namespace Corvel {

UniqueCharacterVfxRoot::UniqueCharacterVfxRoot(Handle<PremiumSkinVfxHelper> helper, Handle<Node> idleContainer,
                                               Handle<MapViewVfxAdjuster> mapViewAdjuster)
    : _helper(std::move(helper)),
      _idleContainer(std::move(idleContainer)),
      _mapViewAdjuster(std::move(mapViewAdjuster)) {}

void UniqueCharacterVfxRoot::OnEnable() {
    // While detached, the idle container isn't below this node, so its active state has to be
    // switched by hand, here and in OnDisable.
    if (_isIdleDetached && _idleContainer) {
        _idleContainer->SetActive(true);
    }
    // The first call also fills the emitter list, which has to record the template's flags before
    // SetEmission overwrites them.
    ClearParticles();
    _view = Owner().GetInParent<UIView>(Search::IncludeInactive);
    if (_view) {
        _view->Opening.Subscribe(this, [this] { SetEmission(false); });
        _view->Closing.Subscribe(this, [this] { SetEmission(false); });
        _view->Opened.Subscribe(this, [this] { SetEmission(true); });
    }
    // An effect enabled in mid-transition starts silent and waits for Opened.
    SetEmission(!IsViewTransitioning());
}

void UniqueCharacterVfxRoot::OnDisable() {
    if (_isIdleDetached && _idleContainer) {
        _idleContainer->SetActive(false);
    }
    if (const Handle<UIView> view = std::exchange(_view, nullptr)) {
        view->Opening.UnsubscribeAll(this);
        view->Closing.UnsubscribeAll(this);
        view->Opened.UnsubscribeAll(this);
    }
}

bool UniqueCharacterVfxRoot::IsViewTransitioning() const {
    return _view && (_view->IsOpening() || _view->IsClosing());
}

void UniqueCharacterVfxRoot::AttachIdle(const Handle<Node>& idleAnchor) {
    // With no anchor, or the one the root already hangs from, the idle part stays below the root.
    if (!idleAnchor || idleAnchor == Owner().Parent()) {
        return;
    }
    _idleContainer->SetParent(idleAnchor, /*keepWorldPose=*/false);
    _idleContainer->SetActive(Owner().ActiveInHierarchy());
    _isIdleDetached = true;
}

void UniqueCharacterVfxRoot::ReattachIdle() {
    if (std::exchange(_isIdleDetached, false) && _idleContainer) {
        _idleContainer->SetParent(Owner(), /*keepWorldPose=*/false);
    }
}

std::vector<Handle<Node>> UniqueCharacterVfxRoot::Branches() const {
    std::vector<Handle<Node>> branches{Owner()};
    // Only a detached container is added; an attached one is already reached from the root and
    // would be handled twice.
    if (_isIdleDetached) {
        branches.push_back(_idleContainer);
    }
    return branches;
}

const std::vector<UniqueCharacterVfxRoot::Emitter>& UniqueCharacterVfxRoot::Emitters() {
    // Read once, before anything has been switched off.
    if (_emitters.empty()) {
        for (const Handle<Node>& branch : Branches()) {
            for (const auto& system : branch->GetAllInChildren<ParticleSystem>(Search::IncludeInactive)) {
                _emitters.push_back({system, system->Effect().emitting});
            }
        }
    }
    return _emitters;
}

void UniqueCharacterVfxRoot::SetLayer(int layer) {
    for (const Handle<Node>& branch : Branches()) {
        branch->SetLayerRecursively(layer);
    }
}

void UniqueCharacterVfxRoot::ApplyUiSorting(int sortingOrder) {
    for (const Handle<Node>& branch : Branches()) {
        branch->GetOrAdd<SortingGroup>().SetSortingOrder(sortingOrder);
    }
}

void UniqueCharacterVfxRoot::ApplyMapView() {
    if (_mapViewAdjuster) {
        _mapViewAdjuster->Apply();
    }
}

void UniqueCharacterVfxRoot::ClearParticles() {
    for (const Emitter& emitter : Emitters()) {
        // Self is enough, since the list holds the child systems too.
        emitter.System->Clear(ParticleReach::Self);
    }
}

void UniqueCharacterVfxRoot::SetEmission(bool isEnabled) {
    for (const Emitter& emitter : Emitters()) {
        emitter.System->Effect().emitting = isEnabled && emitter.EmitsByTemplate;
    }
    if (!isEnabled) {
        ClearParticles();
    }
}

} // namespace Corvel
