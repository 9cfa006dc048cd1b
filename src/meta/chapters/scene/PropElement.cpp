/*
 * Loads a prop's prefab, places an instance through the controller and grows it out of the ground.
 * Placement and scale are copied from the metadata at construction, while the prefab and the
 * animation kind are read from it when needed. The prefab handle is held for as long as the
 * element is loaded and let go in Unload. Between load and spawn the root is both flattened and
 * inactive, which shapes how AnimateSpawn has to switch things on.
 */
#include "meta/chapters/scene/PropElement.h"

#include "core/assets/AssetLoadExtensions.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/scene/ChapterBackgroundController.h"
#include "meta/chapters/scene/PropMetadata.h"

namespace Corvel {

PropElement::PropElement(PropMetadata& metadata, int level, float depthOffset)
    : SceneElement(level, metadata.Position().z + depthOffset),
      _metadata(metadata),
      _position(metadata.Position()),
      _scale(metadata.Scale()) {
    Depth = metadata.Depth();
}

Task<> PropElement::Load(Handle<Node> /*parent*/, Completion onComplete, CancellationToken token,
                         Handle<ChapterBackgroundController> controller) {
    Status = ElementStatus::Loading;
    AssetLoadExtensions::SafeRelease(_prefabHandle);
    const AssetHandle<TemplateAsset> handle =
        co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(_metadata->PrefabRef(), token);
    // Stored before the check, so that the abandoned path releases it through the same field.
    _prefabHandle = handle;
    if (Status != ElementStatus::Loading || !controller) {
        // Unloaded while it loaded.
        AssetLoadExtensions::SafeRelease(_prefabHandle);
        _prefabHandle = {};
        co_return;
    }
    Node& instance = controller->InstantiateProp(*handle.Result(), *_metadata);
    // Inactive children are included, so SetMaterial reaches the parts that are still hidden.
    _renderers = instance.GetAllInChildren<Renderer>(Search::IncludeInactive);
    Root = instance;
    ResetRootUnspawned();
    Status = ElementStatus::Loaded;
    if (onComplete) {
        onComplete();
    }
}

void PropElement::Unload() {
    // The base class destroys the instance first; only then is the prefab it was made from
    // released.
    SceneElement::Unload();
    AssetLoadExtensions::SafeRelease(_prefabHandle);
    _prefabHandle = {};
}

void PropElement::ResetRootUnspawned() {
    if (!Root) {
        return;
    }
    // A prop scaled (2, 2, 2) waits at (1.6, 0, 1.6).
    Root->SetLocalScale({UnspawnedScale.x * _scale.x, 0.f, UnspawnedScale.z * _scale.z});
    Root->SetActive(false);
}

void PropElement::SetMaterial(const ChapterBackgroundController& controller) {
    for (const Handle<Renderer>& renderer : _renderers) {
        if (renderer) {
            renderer->SetMaterial(controller.NoTintMaterial());
        }
    }
}

void PropElement::AnimateSpawn(Completion onComplete) {
    // The root was inactive when the base class's Spawn enabled renderers, and that loop skips
    // inactive nodes, so the children's renderers are enabled at the end of this method instead.
    Root->SetActive(true);
    const PropAnimation animation = _metadata ? _metadata->Animation() : PropAnimation::Standard;
    // Standard widens from 80% while it rises; Flat takes its full width at once and only rises;
    // None stands at full size immediately.
    if (animation == PropAnimation::Standard) {
        Tween::ScaleX(*Root, _scale.x, 0.2f).Ease(Ease::InBack);
        Tween::ScaleZ(*Root, _scale.z, 0.2f).Ease(Ease::InBack);
    } else {
        Root->SetLocalScale({_scale.x, Root->LocalScale().y, _scale.z});
    }
    if (animation == PropAnimation::None) {
        Root->SetLocalScale(_scale);
        if (onComplete) {
            // Runs before AnimateSpawn returns, so the element is already Spawned at that point.
            onComplete();
        }
    } else {
        Tween::ScaleY(*Root, _scale.y, 0.35f).Ease(Ease::OutBack).OnComplete(this, std::move(onComplete));
    }
    // Iterates over a copy, so a change to the child list cannot upset the loop.
    for (const Ref<Node>& child : std::vector(Root->Children())) {
        if (animation == PropAnimation::Standard) {
            // The child's authored scale is remembered as the goal before it is set to zero.
            const Vector3 rest = child->LocalScale();
            child->SetLocalScale(Vector3(0.f));
            Tween::Scale(*child, rest, 0.35f).Ease(Ease::OutCubic);
        }
        if (const auto renderer = child->Get<Renderer>()) {
            renderer->SetEnabled(true);
        }
    }
}

void PropElement::AnimateDespawn(Completion onComplete) {
    // Only the height shrinks. The reset precedes onComplete because the base class's completion
    // destroys the root.
    Tween::ScaleY(*Root, 0.f, 0.2f).Ease(Ease::InBack).OnComplete(this, [this, onComplete = std::move(onComplete)] {
        ResetRootUnspawned();
        if (onComplete) {
            onComplete();
        }
    });
}

} // namespace Corvel
