#pragma once

#include "engine/math/Bounds.h"
#include "engine/object/Event.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class Camera;

/// Something that cameras draw while it is active and enabled. A subclass says where it is and submits its draws;
/// one that overrides `OnEnable` or `OnDisable` calls this class's too.
class Renderer : public Component {
    // What the walk over every renderer reads first, in the cache line that the component starts with.
    int _listIndex = -1;
    bool _isResting = false;
    bool _suspended = false;
    bool _visible = false;
    bool _showsNothing = false;

public:
    /// Raised when the first camera starts to see it, and when the last one stops.
    Event<> BecameVisible;
    Event<> BecameInvisible;

    /// Materials are shared, never copied behind the caller's back: clone one, or use `Properties`, to change it for
    /// one renderer. Empty for a slot that does not exist.
    const Ref<Material>& GetMaterial(int slot = 0) const;
    void SetMaterial(Ref<Material> material, int slot = 0);
    const std::vector<Ref<Material>>& Materials() const { return _materials; }
    void SetMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }

    /// Values that override those of every material, for this renderer only.
    PropertyBlock& Properties() { return _properties; }

    SortingKey Sorting() const { return _sorting; }
    int SortingLayer() const { return _sorting.layer; }
    void SetSortingLayer(int layer) { _sorting.layer = layer; }
    int SortingOrder() const { return _sorting.order; }
    void SetSortingOrder(int order) { _sorting.order = order; }

    /// Hides it without touching `IsEnabled`, which then stays free for its owner to use.
    bool IsRenderingSuspended() const { return _suspended; }
    void SetRenderingSuspended(bool suspended);
    /// Whether a camera saw it in the last frame.
    bool IsVisible() const { return _visible; }

    /// The box in world space that is tested against the camera's view, and whose centre sorts by distance.
    virtual Bounds WorldBounds() const = 0;
    /// By default: its node's layer is in the camera's mask, and its bounds are in view.
    virtual bool IsSeenBy(const Camera& camera) const;
    /// A promise that the world bounds stay well within `reach` of `anchor` (its node or one above), so that while a
    /// camera could see nothing that near the anchor, the renderer is unseen by it without its bounds being worked
    /// out. For the many parts of a figure that is mostly off the screen. A reach of 0 ends it.
    void SetCullingReach(const Node& anchor, float reach);
    /// Called for each camera that sees it, only in frames that are drawn. It must not change the scene.
    virtual void Submit(DrawList& draws, const Camera& camera) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// A draw with the slot's material and this renderer's values, in world space until it is given a transform.
    Draw MakeDraw(const Mesh& mesh, int slot = 0) const;
    /// A promise that, until it is taken back, no camera sees it, whatever `IsSeenBy` would say: the walks over the
    /// renderers then pass it by without reading it.
    void SetShowsNothing(bool nothing);
    /// A promise, for a renderer that keeps the default `IsSeenBy`, that its world box is `local`'s box transformed by
    /// its node's world matrix. The walks then work the box out themselves, without reading the renderer, and only once
    /// the node has moved or the box's revision has changed. `local` must live as long as the promise; null ends it.
    void CarryBounds(const RevisedBounds* local);

private:
    friend class Rendering;

    bool IsHidden() const { return _suspended || _showsNothing; }

    std::vector<Ref<Material>> _materials;
    PropertyBlock _properties;
    SortingKey _sorting;
    Handle<const Node> _cullingAnchor;
    float _cullingReach = 0.f;
    const RevisedBounds* _carriedBounds = nullptr;
};

} // namespace Corvel
