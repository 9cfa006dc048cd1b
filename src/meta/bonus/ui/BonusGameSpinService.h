#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "engine/scene/Component.h"

#include <unordered_map>
#include <vector>

namespace Corvel {

class Node;

/// Turns every idle prize of the bonus round in one late update: spinners share one angle, wobblers swing each from
/// the moment it was registered.
class BonusGameSpinService final : public Component, public IService {
public:
    static constexpr int InitialCapacity = 512;
    /// Degrees per second.
    float SpinSpeed = -72.f;

    BonusGameSpinService();

    void OnServiceInitialize() override {}

    /// A second registration of the same node is ignored.
    void Register(Node& target);
    void RegisterWobble(Node& target, float swayDegrees, float loopSeconds);
    void Unregister(Node& target);
    void UnregisterWobble(Node& target);

    float Angle() const { return _angle; }
    /// The fold of a shared angle past a full turn.
    static float FoldAngle(float degrees);

private:
    /// The key stays valid after its node is gone, so that the entry can still be removed.
    struct Spinner {
        Handle<Node> Target;
        const Node* Key = nullptr;
    };
    struct Wobble {
        Handle<Node> Target;
        const Node* Key = nullptr;
        float StartTime = 0.f;
        float HalfSwayRad = 0.f;
        /// Radians per second.
        float Frequency = 0.f;
    };

    void OnLateUpdate() override;
    void OnDestroy() override;

    std::vector<Spinner> _active;
    std::unordered_map<const Node*, std::size_t> _indexMap;
    std::vector<Wobble> _wobbles;
    std::unordered_map<const Node*, std::size_t> _wobbleIndexMap;
    float _angle = 0.f;
};

} // namespace Corvel
