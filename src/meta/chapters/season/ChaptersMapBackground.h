#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "meta/chapters/season/ChaptersChunkDB.h"

#include <vector>

namespace Corvel {

class ChaptersController;
class ChaptersMapChunkRoot;
class RawImage;
class RectTransform;
class ScreenLayoutService;
class ScrollView;

/// The season map behind the road: pieces drawn ahead of time, chosen so that their nodes add up to the road's, in
/// an order that is the same for every player, stacked from the start beach up to the stadium and loaded as the
/// view comes near them.
class ChaptersMapBackground final : public AsyncBehaviour {
public:
    /// The ground reaches this far beyond the map, under the scroll view's elastic ends.
    static constexpr float ElasticityHeightMargin = 800.f;

    /// The scroll view's velocity, for the widgets that sway with it.
    static inline Vector2 ScrollVelocity{};

    /// Behind the scroll view's content, which it follows. `fullscreen` is as high as the view.
    static Ref<ChaptersMapBackground> Build(Node& parent, ScrollView& scrollView, RectTransform& fullscreen,
                                            const ChaptersChunkDB& db = ChaptersChunkDB::Shipped());
    /// Also given the map's height.
    void SizeWithGround(RectTransform& rect);

    /// Once; later calls do nothing.
    void Initialize();
    /// Where a road node lies on the map. Throws for a node past the map's last.
    Vector2Int NodePosition(int level) const;
    void RefreshChunksVisibility();
    void Refresh();
    void MarkDirty() { _dirty = true; }
    void ApplyGroundSize();

    bool Dirty() const { return _dirty; }
    const std::vector<Handle<ChaptersMapChunkRoot>>& ChunksRoots() const { return _chunksRoots; }

    /// The pieces, bottom to top, that carry `nodes` nodes in all.
    static std::vector<const ChaptersChunkEntry*> ChooseChunks(const ChaptersChunkDB& db, int nodes);

private:
    void OnLateUpdate() override;
    void OnDispose() override;
    void OnScrollUpdated(Vector2 normalized);
    void LoadChunksRoots(int nodes);
    void InstantiateRoot(const ChaptersChunkEntry& entry, std::size_t index, float position);

    Handle<RectTransform> _transform;
    Handle<RectTransform> _chunksLayer;
    Handle<RawImage> _groundImage;
    const ChaptersChunkDB* _chunksDB = nullptr;
    Handle<RectTransform> _fullscreenRect;
    std::vector<Handle<RectTransform>> _toSizeWithGround;
    Handle<ScrollView> _scrollRect;
    CachedService<ChaptersController> _chaptersController;
    CachedService<ScreenLayoutService> _screenLayoutService;
    std::vector<Handle<ChaptersMapChunkRoot>> _chunksRoots;
    float _scrollMin = 0.f;
    float _scrollMax = 0.f;
    float _scrollPosition = 0.f;
    bool _initialized = false;
    bool _dirty = false;
};

} // namespace Corvel
