#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

/// How a prop grows out of the ground when it comes into view.
enum class PropAnimation { Standard = 0, Flat = 1, None = 2 };

/// One prop of a composition; its own node is the prop's placement within its level, z being the depth into it.
class PropMetadata final : public Component {
public:
    PropMetadata(AssetReference prefab, float depth, PropAnimation animation)
        : _assetRef(std::move(prefab)), _depth(depth), _animation(animation) {}

    const AssetReference& PrefabRef() const { return _assetRef; }
    float Depth() const { return _depth; }
    PropAnimation Animation() const { return _animation; }
    Vector3 Position() const;
    /// Each angle brought into 0..360.
    Vector3 Rotation() const;
    Vector3 Scale() const;

private:
    AssetReference _assetRef;
    float _depth;
    PropAnimation _animation;
};

/// The props of one road level.
class CompositionMetadata final : public Component {
public:
    const std::vector<Handle<PropMetadata>>& Children() const { return _children; }
    void AddChild(PropMetadata& prop) { _children.emplace_back(prop); }

private:
    std::vector<Handle<PropMetadata>> _children;
};

} // namespace Corvel
