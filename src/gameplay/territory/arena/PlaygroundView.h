#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/math/Color.h"
#include "engine/math/OutlineIndex.h"
#include "engine/math/Rect.h"
#include "engine/object/Event.h"

#include <optional>
#include <vector>

namespace Corvel {

class AutoRunSeed;
class Camera;
class EdgeCollider;
class GameplayBordersController;
class IslandView;
class MeshRenderer;
class Pathfinder;
class PlaygroundBorderView;
class PolygonCollider;
class VandorDecalsView;
class ZoneManager;

/// The arena of the offline match: its outline, the walls around it, and the measure of every share.
class PlaygroundView final : public AsyncBehaviour, public IService {
public:
    static constexpr float WallEdgeRadius = 0.05f;

    static Ref<PlaygroundView> Build(Node& parent);

    /// Lets the bots live through the next rebuild, which clears it.
    static inline bool SkipKillBotsAfterNextPlaygroundRegenerate = false;

    /// The service has started. There is no arena before the first `GenerateNewLevel`.
    Event<> Initialize;

    bool ForceRoundArena = false;
    /// Of the round arena.
    float Radius = 100.f;

    void OnServiceInitialize() override;

    // Building

    /// Builds the arena of the current country, league level or chapter.
    void GenerateNewLevel();
    /// Builds one from any outline, as it is. One that encloses nothing gives the round arena.
    void GenerateNewLevel(PointSpan outline);
    /// The walls stand, the bots of the last arena are gone, and the path graph is scanned.
    bool IsReady() const { return _isReady; }
    bool IsChapterMode() const;
    bool IsOrganicLevelShapeEnabled() const;
    bool IsCountryArena() const;
    /// The graph that bots walk on.
    Pathfinder& GetPathfinder() const { return *_pathfinder; }
    void RefreshPathfinding();
    /// Replaces the line that the walls follow.
    void SetWallPath(PointSpan path);
    static void Inflate(PointSpan source, std::vector<Vector2>& target, float amount);

    // Shape

    const std::vector<Vector2>& Points() const { return _points; }
    /// The outline to ride along, which for a country is smoothed.
    const std::vector<Vector2>& IceRailBorderVertices() const;
    /// The outline, grown by the walls' distance.
    const std::vector<Vector2>& WallColliderVertices() const { return _inflatedCollisionPoints; }
    const Rect& WallRect() const { return _wallRect; }
    /// Another number for every outline the arena takes, never the same for two outlines of the process, so that what
    /// is worked out from one can be known for it.
    std::uint64_t OutlineRevision() const { return _outlineRevision; }
    float Area() const { return _area; }
    float GetArea(float percent) const { return _area * percent / 100.f; }
    /// A player's share: half a point is added, so that nobody has to paint the last crumbs.
    float GetPercent(float area) const;
    float GetPercentUnclamped(float area) const;

    // Appearance

    /// Draws the land; its `GetMesh` is the arena's mesh.
    const Handle<MeshRenderer>& GetMeshRenderer() const;
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    Color ShadowColor() const { return _shadowColor; }
    void SetShadowColor(Color color);

    // Places

    /// With an offset, the eight points that far around it must be inside too.
    bool IsPositionInside(Vector2 position, float edgeOffset = 0.f) const;
    /// Looks at the four corners only.
    bool IsPositionValidFast(Vector2 position, float edgeOffset) const;
    bool IsCircleInside(Vector2 center, float radius) const;
    bool IsPositionAvailable(Vector2 position, float edgeOffset, float zoneOffset, bool canBeOccupied) const;
    /// No zone or other body at the position, nor at the four corners `zoneOffset` around it.
    static bool IsClearOfZones(Vector2 position, float zoneOffset);
    bool IsPointNearPlaygroundBorder(Vector2 point, float maxDistance) const;
    std::optional<NearestPoint> GetClosestPointNearPlaygroundBorder(Vector2 point, float maxDistance) const;

    /// These search at random, and give up after a while.
    std::optional<Vector2> GetAvailablePosition(float radius) const;
    /// Within the bounds scaled by `rate` about the origin.
    std::optional<Vector2> GetAvailablePointInPlaygroundWithRate(float rate, float radius) const;
    std::optional<Vector2> GetAvailablePositionAroundTarget(const Rect& rect, const Rect& excludeInnerRect,
                                                            float edgeOffset) const;
    /// A point anywhere within the walls, drawn from the spawn seed when there is one.
    Vector2 DrawSpawnPoint();
    void SetSpawnSeed(Ref<AutoRunSeed> seed) { _autoRunSeed = std::move(seed); }
    void ClearSpawnSeed() { _autoRunSeed.Reset(); }

private:
    void OnDispose() override;
    void GameFinishedAllModes(GameMode mode);

    void GenerateWalls(bool isCountry);
    void RebuildEdgeCollider(PointSpan ring);
    void Decorate();
    /// Before the match's camera draws: the land and what lies on it are covered while the local player's zone, as it
    /// is drawn, holds all of the land, as after a win.
    void CoverLandUnderZone();
    bool IsLandUnderMainZone();
    Task<> KillEveryone(CancellationToken token);

    CachedService<ZoneManager> _zoneManager;
    CachedService<GameplayBordersController> _gameplayBordersController;
    Handle<IslandView> _island;
    Handle<Pathfinder> _pathfinder;
    Handle<PolygonCollider> _polygonCollider;
    Handle<EdgeCollider> _edgeCollider;
    Handle<VandorDecalsView> _vandorDecalsView;
    Handle<PlaygroundBorderView> _playgroundBorderView;
    Ref<AutoRunSeed> _autoRunSeed;
    Handle<Camera> _coveringCamera;
    /// The outline last measured against the land (none after a rebuild), and whether it held all of it.
    std::uint64_t _measuredCoverOutline = 0;
    bool _doesCoverHoldLand = false;

    std::vector<Vector2> _points;
    std::vector<Vector2> _inflatedCollisionPoints;
    std::vector<Vector2> _iceRailBorderPoints;
    OutlineIndex _border;
    Rect _wallRect;
    std::uint64_t _outlineRevision = 0;
    float _area = 0.f;

    Color _color = Color::Hex(0xFBF6EA);
    Color _shadowColor = Color::Hex(0xD9C7A3);
    /// The zone manager's own spawn delay, while a rebuild has it at zero.
    std::optional<int> _savedSpawnDelay;
    bool _isReady = false;
    bool _organicShapesEnabledAtLaunch = false;
};

} // namespace Corvel
