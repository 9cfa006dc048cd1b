/*
 * Takes one map piece from empty holder to loaded drawing and then switches its canvas as the view
 * moves. Setup must run first, because UpdateState compares the scroll position with the span
 * stored there. The loading and loaded flags decide which part of UpdateState applies.
 */
#include "meta/chapters/season/ChaptersMapChunkRoot.h"

#include "core/assets/AssetLoadExtensions.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"

namespace Corvel {

Ref<ChaptersMapChunkRoot> ChaptersMapChunkRoot::Build(Node& parent) {
    Draft root(parent, "ChunkRoot");
    RectTransform& rect = RectTransform::Of(*root);
    rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rect.SetPivot({0.5f, 0.f});
    auto& holder = root->Add<ChaptersMapChunkRoot>();
    holder._transform = rect;
    holder._canvas = root->Add<Canvas>();
    // Matches the initial false of _visible; SetVisible keeps the two in step from here on.
    holder._canvas->SetEnabled(false);
    return root.Wake(holder);
}

void ChaptersMapChunkRoot::Setup(ChaptersMapChunkData data, float position, AssetReference assetRef) {
    _data = std::move(data);
    _boundStart = position;
    // A piece placed at 1200 with a height of 800 spans 1200 to 2000.
    _boundEnd = position + static_cast<float>(_data.Height);
    _chunkRef = std::move(assetRef);
    Owner().SetName(std::string(ChunkName(_data.ID)));
    Owner().SetLocalScale(Vector3(1.f));
    Owner().SetLocalRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    Owner().SetLocalPosition(Vector3(0.f));
    _transform->SetSizeDelta({1080.f, static_cast<float>(_data.Height)});
    _transform->SetAnchoredPosition({0.f, position});
}

void ChaptersMapChunkRoot::UpdateState(float scrollPosition, float screenHeight) {
    // LoadChunk raises this flag before it awaits, so calls made meanwhile don't start a second
    // load.
    if (_loading) {
        return;
    }
    if (_loaded) {
        if (_boundEnd < scrollPosition) {
            if (_visible) {
                SetVisible(false);
            }
            return;
        }
        const bool shouldShow = _boundStart < scrollPosition + screenHeight;
        if (shouldShow != _visible) {
            SetVisible(shouldShow);
        }
        return;
    }
    // With the view covering 3000 to 4920, a piece loads if it ends at 2700 or higher and starts
    // below 5220.
    if (_boundEnd + LoadHeightMargin < scrollPosition ||
        _boundStart - LoadHeightMargin >= scrollPosition + screenHeight) {
        return;
    }
    LoadChunk().Forget();
}

Task<> ChaptersMapChunkRoot::LoadChunk() {
    _loading = true;
    _chunkHandle = co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(_chunkRef, LifetimeToken());
    Node& drawing = _chunkHandle.Result()->Instantiate(Owner());
    RectTransform& rect = RectTransform::Of(drawing);
    rect.SetAnchoredPosition({0.f, 0.f});
    drawing.SetLocalScale(Vector3(1.f));
    drawing.SetLocalRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    // The drawing stays hidden until the next UpdateState, which judges it by the scroll position
    // of that moment.
    SetVisible(false);
    _loading = false;
    _loaded = true;
    // Raised after both flags are set, so a listener that calls UpdateState reaches the loaded
    // branch.
    LoadComplete.Raise();
}

void ChaptersMapChunkRoot::SetVisible(bool visible) {
    _canvas->SetEnabled(visible);
    _visible = visible;
}

} // namespace Corvel
