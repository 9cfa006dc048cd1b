#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/assets/AssetHandle.h"
#include "engine/object/Event.h"
#include "meta/chapters/season/ChaptersChunkDB.h"

namespace Corvel {

class Canvas;
class RectTransform;
class TemplateAsset;

/// The holder of one piece of the season map. It loads the piece's drawing once the view comes near, and switches its
/// canvas off while the piece is out of view.
class ChaptersMapChunkRoot final : public AsyncBehaviour {
public:
    /// How far outside the view a piece starts loading.
    static constexpr float LoadHeightMargin = 300.f;

    Event<> LoadComplete;

    static Ref<ChaptersMapChunkRoot> Build(Node& parent);

    void Setup(ChaptersMapChunkData data, float position, AssetReference assetRef);
    void UpdateState(float scrollPosition, float screenHeight);
    Task<> LoadChunk();
    void SetVisible(bool visible);

    const ChaptersMapChunkData& Data() const { return _data; }
    bool Loaded() const { return _loaded; }
    bool Visible() const { return _visible; }
    bool IsLoading() const { return _loading; }

private:
    Handle<Canvas> _canvas;
    Handle<RectTransform> _transform;
    ChaptersMapChunkData _data;
    AssetReference _chunkRef;
    AssetHandle<TemplateAsset> _chunkHandle;
    float _boundStart = 0.f;
    float _boundEnd = 0.f;
    bool _loading = false;
    bool _loaded = false;
    bool _visible = false;
};

} // namespace Corvel
