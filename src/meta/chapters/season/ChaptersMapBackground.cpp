/*
 * Stacks drawn pieces into a vertical map with enough nodes for the levels, and keeps the ground
 * and the pieces in step with the scroll. Initialize picks the pieces, places them from the bottom
 * up and then sizes the ground, which needs their total height. Later, scroll and layout events
 * update positions and set the dirty flag, and Refresh clears it after telling the pieces what
 * part of the map is in view. NodePosition depends on the pieces that Initialize has placed.
 */
#include "meta/chapters/season/ChaptersMapBackground.h"

#include "core/screen/ScreenLayoutService.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/math/SubtractiveRandom.h"
#include "engine/render/Screen.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/season/ChaptersMapChunkRoot.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Corvel {

namespace {

/// The map always comes out the same for the same pieces.
constexpr int MapSeed = 1;
/// The ground's texture repeats every 510 units.
constexpr float GroundTextureUnits = 2040.f / 4.f;

/// Pieces of 1, 2, 3 and 6 nodes; those used go aside until each of their size has been used once.
class ChunkPools {
public:
    explicit ChunkPools(SubtractiveRandom& random) : _random(random) {}

    // A piece whose node count has no pool is left out and can never be chosen.
    void Add(const ChaptersChunkEntry& entry) {
        if (const auto pool = PoolIndex(entry.Data.NodesCount())) {
            _available[*pool].push_back(&entry);
        }
    }

    /// Null when the database has no piece of that size.
    const ChaptersChunkEntry* Choose(int nodes) {
        const auto pool = PoolIndex(nodes);
        if (!pool) {
            return nullptr;
        }
        auto& available = _available[*pool];
        auto& used = _used[*pool];
        // Once each piece of this size has been used, all of them come back, so a repeat waits
        // until the whole set has had its turn.
        if (available.empty()) {
            available.insert(available.end(), used.begin(), used.end());
            used.clear();
        }
        if (available.empty()) {
            return nullptr;
        }
        const int index = _random.Next(0, static_cast<int>(available.size()));
        const ChaptersChunkEntry* chosen = available[static_cast<std::size_t>(index)];
        available.erase(std::ranges::find(available, chosen));
        used.push_back(chosen);
        return chosen;
    }

private:
    static std::optional<std::size_t> PoolIndex(int nodes) {
        switch (nodes) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        case 6:
            return 3;
        default:
            return std::nullopt;
        }
    }

    // Shared with the caller, whose later shuffle goes on from the same sequence of numbers.
    SubtractiveRandom& _random;
    std::array<std::vector<const ChaptersChunkEntry*>, 4> _available;
    std::array<std::vector<const ChaptersChunkEntry*>, 4> _used;
};

// Takes the largest size that fits, so 17 nodes become 6, 6, 3 and 2. For any positive count the
// result is a size that has a pool.
int PieceSizeFor(int nodes) {
    if (nodes >= 6) {
        return 6;
    }
    if (nodes >= 3) {
        return 3;
    }
    return nodes;
}

// Shuffles the pieces, then breaks up equal neighbours by swapping the second with the next
// different piece further on: A, A, B becomes A, B, A. When only equal pieces follow, the pair
// stays.
void ShuffleAndSpread(std::vector<const ChaptersChunkEntry*>& middle, SubtractiveRandom& random) {
    if (middle.size() < 2) {
        return;
    }
    for (int n = static_cast<int>(middle.size()); n >= 2; --n) {
        const int j = random.Next(0, n);
        std::swap(middle[static_cast<std::size_t>(j)], middle[static_cast<std::size_t>(n - 1)]);
    }
    for (std::size_t p = 1; p < middle.size(); ++p) {
        const ChunkId previous = middle[p - 1]->Data.ID;
        if (middle[p]->Data.ID != previous) {
            continue;
        }
        for (std::size_t q = p + 1; q < middle.size(); ++q) {
            if (middle[q]->Data.ID != previous) {
                std::swap(middle[p], middle[q]);
                break;
            }
        }
    }
}

} // namespace

// The returned pointers lead into the database, which must outlive them.
std::vector<const ChaptersChunkEntry*> ChaptersMapBackground::ChooseChunks(const ChaptersChunkDB& db, int nodes) {
    // With a fixed seed, the order and number of draws decide the map: an extra draw here or in
    // the shuffle would give players another road.
    SubtractiveRandom random(MapSeed);
    ChunkPools pools(random);
    const ChaptersChunkEntry* start = nullptr;
    const ChaptersChunkEntry* end = nullptr;
    for (const ChaptersChunkEntry& entry : db.Chapter1Entries) {
        if (entry.Data.ID == ChunkId::Chap1_start) {
            start = &entry;
            // The start and the stadium are always used, so their nodes come off the count first.
            // With the shipped pieces, 20 nodes leave 18 for the middle, which makes three pieces
            // of 6.
            nodes -= entry.Data.NodesCount();
        } else if (entry.Data.ID == ChunkId::Chap1_stadium) {
            end = &entry;
            nodes -= entry.Data.NodesCount();
        } else {
            pools.Add(entry);
        }
    }
    if (!start || !end) {
        throw std::runtime_error("The season map needs a start piece and a stadium piece");
    }

    std::vector<const ChaptersChunkEntry*> middle;
    while (nodes > 0) {
        const int size = PieceSizeFor(nodes);
        const ChaptersChunkEntry* piece = pools.Choose(size);
        if (!piece) {
            throw std::runtime_error(fmt::format("The season map has no piece of {} nodes", size));
        }
        middle.push_back(piece);
        nodes -= piece->Data.NodesCount();
    }
    ShuffleAndSpread(middle, random);

    std::vector<const ChaptersChunkEntry*> chosen;
    chosen.reserve(middle.size() + 2);
    chosen.push_back(start);
    chosen.insert(chosen.end(), middle.begin(), middle.end());
    chosen.push_back(end);
    return chosen;
}

void ChaptersMapBackground::SizeWithGround(RectTransform& rect) {
    _toSizeWithGround.emplace_back(rect);
}

void ChaptersMapBackground::Initialize() {
    if (_initialized) {
        return;
    }
    _scrollRect->Scrolled.Subscribe(this, &ChaptersMapBackground::OnScrollUpdated);
    // One node more than there are levels, so that NodePosition can answer for 0 up to and
    // including the level count.
    LoadChunksRoots(_chaptersController->LevelCount() + 1);
    ApplyGroundSize();
    if (const auto& layout = _screenLayoutService.TryGet()) {
        layout->LayoutChanged.Subscribe(this, &ChaptersMapBackground::ApplyGroundSize);
    }
    _initialized = true;
}

void ChaptersMapBackground::LoadChunksRoots(int nodes) {
    const std::vector<const ChaptersChunkEntry*> pieces = ChooseChunks(*_chunksDB, nodes);
    _chunksRoots.assign(pieces.size(), {});
    float height = 0.f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        InstantiateRoot(*pieces[i], i, height);
        height += static_cast<float>(pieces[i]->Data.Height);
    }
    _scrollMin = 0.f;
    _scrollMax = height;
}

void ChaptersMapBackground::InstantiateRoot(const ChaptersChunkEntry& entry, std::size_t index, float position) {
    const Ref<ChaptersMapChunkRoot> root = ChaptersMapChunkRoot::Build(_chunksLayer->Owner());
    // A higher piece is drawn behind the lower ones, whose trees may reach over it.
    root->Owner().SetSiblingIndex(0);
    _chunksRoots[index] = root;
    root->Setup(entry.Data, position, entry.PrefabRef);
    root->LoadComplete.Subscribe(this, &ChaptersMapBackground::MarkDirty);
}

// Walks up the pieces, counting nodes and adding heights, until it reaches the piece that holds
// the level. With the shipped start piece, level 0 is at (0, 420); if Chap1_Nod1_V1 comes next,
// level 1 is at (170, 165 + 760) = (170, 925).
Vector2Int ChaptersMapBackground::NodePosition(int level) const {
    int counted = 0;
    int height = 0;
    for (const auto& root : _chunksRoots) {
        const ChaptersMapChunkData& data = root->Data();
        if (counted + data.NodesCount() > level) {
            return data.Nodes[static_cast<std::size_t>(level - counted)] + Vector2Int(0, height);
        }
        counted += data.NodesCount();
        height += data.Height;
    }
    throw std::out_of_range("Not enough nodes for level " + std::to_string(level));
}

void ChaptersMapBackground::ApplyGroundSize() {
    const Rect safeArea = Screen::SafeArea();
    // The strip above the safe area in pixels: a screen 2400 high with a safe area from 100 to
    // 2300 gives 100.
    const float topInset = Screen::Size().y - (safeArea.y + safeArea.height);
    const float scale = ServiceController::Get<UIController>()->ScaleFactor();
    // The inset is turned from pixels into canvas units, so 100 pixels at scale 2 add 50 units to
    // the map's height. The lower bound keeps a zero scale from dividing.
    const float height = topInset / std::max(scale, 0.0001f) + _scrollMax - _scrollMin;
    _transform->SetSize(VerticalAxis, height);
    // The texture's vertical range grows with the height, so the pattern repeats and is not
    // stretched: 5100 units, margin included, show it 10 times.
    _groundImage->SetUvRect({0.f, 0.f, 1.f, (height + ElasticityHeightMargin) / GroundTextureUnits});
    for (const auto& rect : _toSizeWithGround) {
        // A registered rect may have been destroyed since, which leaves its handle empty.
        if (rect) {
            rect->SetSize(VerticalAxis, height);
        }
    }
    _dirty = true;
}

void ChaptersMapBackground::OnScrollUpdated(Vector2 /*normalized*/) {
    const RectTransform& content = _scrollRect->Content();
    _transform->SetAnchoredPosition(content.AnchoredPosition());
    _dirty = true;
    // The content moves down as the player climbs, so the sign is turned: a content at -500 means
    // 500 units up the map.
    _scrollPosition = -content.AnchoredPosition().y;
    ScrollVelocity = _scrollRect->Velocity();
}

void ChaptersMapBackground::RefreshChunksVisibility() {
    if (_chunksRoots.empty()) {
        return;
    }
    const float screenHeight = _fullscreenRect->GetRect().height;
    for (const auto& root : _chunksRoots) {
        if (root) {
            root->UpdateState(_scrollPosition, screenHeight);
        }
    }
}

void ChaptersMapBackground::Refresh() {
    RefreshChunksVisibility();
    _dirty = false;
}

void ChaptersMapBackground::OnLateUpdate() {
    if (_initialized && _scrollRect) {
        // Read again each frame, so the velocity stays current even when no scroll event comes.
        ScrollVelocity = _scrollRect->Velocity();
    }
}

void ChaptersMapBackground::OnDispose() {
    // The layout service and the scroll view may already be gone at this point, so each is checked
    // before its subscription is removed.
    if (const auto& layout = _screenLayoutService.TryGet()) {
        layout->LayoutChanged.Unsubscribe(this, &ChaptersMapBackground::ApplyGroundSize);
    }
    if (_scrollRect) {
        _scrollRect->Scrolled.Unsubscribe(this, &ChaptersMapBackground::OnScrollUpdated);
    }
    ScrollVelocity = {};
}

} // namespace Corvel
