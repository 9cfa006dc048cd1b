#pragma once

#include "core/async/AsyncBehaviour.h"

#include <array>
#include <span>

namespace Corvel {

/// Shows and hides a heavy view's content without deactivating it: it switches its components, one kind a frame.
class UIViewActivationWorker final : public AsyncBehaviour {
public:
    enum class ActivationList : uint8_t {
        Canvases = 0,
        /// Canvases that stop receiving the pointer.
        Raycasters = 1,
        Renderers = 2,
        Behaviours = 3,
        Animators = 4,
        UIParticles = 5,
        ParticleSystems = 6,
    };

    explicit UIViewActivationWorker(Node& content);

    void Add(ActivationList list, Component& component);
    /// Lists the content's enabled canvases, renderers, animators and particles. Behaviours are added one by one.
    void Gather();

    bool IsShown() const { return _isShown; }
    void Show() { BeginActivation(true, true); }
    void Hide() { BeginActivation(false, true); }
    void BeginActivation(bool show, bool allowDeferral);
    void CancelDeferredActivation() { ClearMainTokenSource(); }
    int GetListCount(ActivationList list) const;

private:
    using Order = std::span<const ActivationList>;
    static constexpr size_t ListCount = 7;

    void OnWake() override;
    bool HasDeferredWork(Order order) const;
    Task<> RunDeferredActivation(bool show, Order order, CancellationToken token);
    void ApplyList(ActivationList list, bool show);

    Handle<Node> _content;
    std::array<std::vector<Handle<Component>>, ListCount> _lists;
    bool _isShown = false;
};

} // namespace Corvel
