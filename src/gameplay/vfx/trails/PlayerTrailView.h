#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Node.h"

namespace Corvel {

class IVfxColorProvider;

/// The trail that a player draws.
// TODO(gameplay/vfx): everything but what the player calls
class PlayerTrailView final : public Component {
public:
    static Ref<PlayerTrailView> Build(Node& parent) {
        return parent.CreateChild("PlayerTrailView").Add<PlayerTrailView>();
    }

    void InitTrail(Vector3 /*start*/, Vector3 /*current*/) {}
    void AppendPoint(Vector3) {}
    void UpdateLeadingPoint(Vector3) {}
    void ClearTrail() {}
    int PointCount() const { return 0; }
    Color GetTrailColor() const { return {}; }
    Vector3 GetPosition(int /*index*/) const { return {}; }
    void SetTrailColor(Ref<IVfxColorProvider>) {}
    void SetTrailScale(float /*playerScale*/, float /*trailWidthMultiplier*/) {}
};

} // namespace Corvel
