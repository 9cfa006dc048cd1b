/*
 * Represents one prop on the road, keeping its own copy of the placement next to a handle to the
 * metadata it came from.
 */
#pragma once

#include "engine/assets/AssetHandle.h"
#include "meta/chapters/scene/SceneElement.h"

#include <vector>

namespace Corvel {

class PropMetadata;
class Renderer;
class TemplateAsset;

/// A decoration of the road, placed by a level's composition.
class PropElement final : public SceneElement {
public:
    static constexpr Vector3 UnspawnedScale{0.8f, 0.f, 0.8f};

    PropElement(PropMetadata& metadata, int level, float depthOffset);

    float BaseElevation() const override { return _position.y; }
    void SetMaterial(const ChapterBackgroundController& controller) override;
    Task<> Load(Handle<Node> parent, Completion onComplete, CancellationToken token,
                Handle<ChapterBackgroundController> controller) override;
    void Unload() override;
    void ResetRootUnspawned() override;

private:
    void AnimateSpawn(Completion onComplete) override;
    void AnimateDespawn(Completion onComplete) override;

    // Gathered by Load from the whole instance; SetMaterial skips any that have since gone.
    std::vector<Handle<Renderer>> _renderers;
    // Held while the instance stands, and released by Unload or by a load that was overtaken.
    AssetHandle<TemplateAsset> _prefabHandle;
    Handle<PropMetadata> _metadata;
    Vector3 _position;
    // Full size, the goal of the spawn animation.
    Vector3 _scale;
};

} // namespace Corvel
