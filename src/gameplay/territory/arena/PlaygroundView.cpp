/*
 * Builds the arena from one outline and keeps the things that depend on it in step: the island
 * picture, the wall colliders, the decorations and the pathfinding grid. The synchronous part of a
 * rebuild sets the points, area and bounds first, since the later steps read them. A task then
 * clears the bots over the following frames, rescans the grid and only then marks the arena ready.
 * Apart from rebuilds, a check before each render of the main camera hides the land and its decals
 * while the main player's zone covers them.
 */
#include "gameplay/territory/arena/PlaygroundView.h"

#include "core/camera/MainCameraController.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/borders/GameplayBordersController.h"
#include "gameplay/arena/borders/PlaygroundBorderView.h"
#include "gameplay/arena/edge/lights/BorderLightsController.h"
#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/ArenaOutline.h"
#include "gameplay/territory/arena/IslandView.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/territory/geometry/MathUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/vfx/scene/VandorDecalsView.h"
#include "meta/chapters/ChaptersController.h"
#include "utils/geometry/SplineUtils.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float MinArenaArea = 1.f;
constexpr float ShareBonus = 0.005f;
constexpr float DefaultCountryInflateDistance = 1.f;
constexpr float WallThickness = 20.f;
constexpr int CountryEdgeMidpointEveryNth = 3;
constexpr int CountryIceRailSamplesPerSpan = 4;
constexpr float PathfindingNodeSize = 2.f;
constexpr float PathfindingBorderMargin = 6.f;
/// For this long after a rebuild, bots spawn without delay.
constexpr float RepopulationSeconds = 1.f;
/// How much a zone's top is swollen as it appears; below 1 it does not reach its outline.
constexpr PropertyId ZoneInflateProperty = "_Inflate";

// The margin counts on both sides: a size of 50 becomes 62, which takes 31 nodes of size 2. At
// least one node is kept, however small the size.
int NodesToCover(float size) {
    return std::max(1, Math::CeilToInt((size + 2.f * PathfindingBorderMargin) / PathfindingNodeSize));
}

} // namespace

void PlaygroundView::OnServiceInitialize() {
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->AddRenderer(_island->Land(), MinimapRendererObject::Playground);
    }
    // Remembered so that the end of a game can tell whether organic shapes were switched on since.
    _organicShapesEnabledAtLaunch = IsOrganicLevelShapeEnabled();
    EventBus::GameFinishedAllModes.Subscribe(this, &PlaygroundView::GameFinishedAllModes);
    if (const auto& borders = _gameplayBordersController.TryGet()) {
        _island->SetHeights(borders->PlaygroundHeight(), borders->PlaygroundShadowHeight());
    }
    if (const auto cameras = ServiceController::TryGet<MainCameraController>()) {
        // The camera is kept so that OnDispose unsubscribes from this very one, even if the
        // controller has another by then.
        _coveringCamera = cameras->GetCamera();
        if (_coveringCamera) {
            _coveringCamera->BeforeRender.Subscribe(this, &PlaygroundView::CoverLandUnderZone);
        }
    }
    Initialize.Raise();
}

void PlaygroundView::OnDispose() {
    const auto minimap = ServiceController::TryGet<MinimapController>();
    if (minimap && _island) {
        minimap->RemoveRenderer(_island->Land(), MinimapRendererObject::Playground);
    }
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    if (_coveringCamera) {
        _coveringCamera->BeforeRender.Unsubscribe(this, &PlaygroundView::CoverLandUnderZone);
    }
    // A skip request that no rebuild has used up ends here and does not carry over to a later one.
    SkipKillBotsAfterNextPlaygroundRegenerate = false;
}

// Land and decals get the same answer in the same call, so one is not hidden while the other still
// shows.
void PlaygroundView::CoverLandUnderZone() {
    const bool covered = IsLandUnderMainZone();
    _island->SetLandCovered(covered);
    _vandorDecalsView->SetCovered(covered);
}

// Any missing link, from zone manager to player to zone, gives false, so the land is drawn unless
// its cover is established. The cheap checks on the zone's state run on each call; the polygon
// intersection runs only when the outline has changed.
bool PlaygroundView::IsLandUnderMainZone() {
    const auto& zones = _zoneManager.TryGet();
    const Handle<Player> player = zones ? zones->MainPlayer() : Handle<Player>();
    const Handle<ZoneBase> zone = player ? player->OwnZone() : Handle<ZoneBase>();
    if (!zone || zone->IsDestroyed() || !zone->IsPictureCurrent() || _points.size() < 3) {
        return false;
    }
    // Drawn whole and plainly: a sweep across it, or its swell as it appears, leaves land in sight.
    const Handle<MeshRenderer>& top = zone->ZoneRenderer();
    const Material* fill = top ? top->GetMaterial().Get() : nullptr;
    // A top with no inflate value of its own counts as fully grown; one at 0.8 still fails.
    if (!fill || !top->IsActiveAndEnabled() || top->IsRenderingSuspended() || !top->IsVisible() ||
        fill->IsKeywordEnabled("ZONE_CREATION_ON") || fill->IsKeywordEnabled("ZONE_TRANSITION_ON") ||
        fill->IsKeywordEnabled("ZONE_DESTRUCTION_ON") ||
        (top->Properties().Has(ZoneInflateProperty) && top->Properties().GetFloat(ZoneInflateProperty) < 1.f)) {
        return false;
    }
    // The exchange stores the new version while comparing the old one, so an unchanged outline
    // goes straight to the cached answer.
    if (std::exchange(_measuredCoverOutline, zone->OutlineVersion()) != zone->OutlineVersion()) {
        // What of the land the zone leaves uncovered, up to a sliver far thinner than a pixel.
        constexpr float Sliver = 0.01f;
        std::vector<Vector2> shared;
        VandorClipper::IntersectionNonAlloc(_points, zone->ZonePoints(), shared);
        // With land of area 100, a shared area of 99.995 leaves 0.005 and counts as covered; 99.9
        // leaves 0.1 and does not.
        _doesCoverHoldLand = _area - MathUtils::GetPolygonSurface(shared) < Sliver;
    }
    return _doesCoverHoldLand;
}

// Outside chapter mode, the arena is rebuilt once when organic shapes have become enabled. The
// rebuild sets the flag itself, so the next finished game does not trigger another.
void PlaygroundView::GameFinishedAllModes(GameMode) {
    if (IsChapterMode()) {
        _organicShapesEnabledAtLaunch = true;
    } else if (IsOrganicLevelShapeEnabled() && !_organicShapesEnabledAtLaunch) {
        GenerateNewLevel();
    }
}

bool PlaygroundView::IsChapterMode() const {
    return ChaptersController::CurrentMode() == ProgressionMode::Chapter;
}

bool PlaygroundView::IsOrganicLevelShapeEnabled() const {
    return ArenaOutline::IsOrganicLevelShapeEnabled();
}

bool PlaygroundView::IsCountryArena() const {
    return ArenaOutline::IsCountry(ForceRoundArena);
}

// Building

void PlaygroundView::GenerateNewLevel() {
    GenerateNewLevel(ArenaOutline::Choose(ForceRoundArena));
}

void PlaygroundView::GenerateNewLevel(PointSpan outline) {
    // Stays false until KillEveryone has rescanned the grid, so listeners to the regenerated event
    // below still find the arena not ready.
    _isReady = false;
    // An empty outline, which is how a round arena is asked for, also fails this test and falls
    // back to the circle. The result is used again below to keep a circle from getting the
    // country's walls.
    const bool isUsable = MathUtils::GetPolygonSurface(outline) >= MinArenaArea;
    _points = isUsable ? std::vector(outline.begin(), outline.end()) : ArenaOutline::Round(Radius);
    _area = MathUtils::GetPolygonSurface(_points);
    _wallRect = Rect::Around(_points);
    _border.Clear();
    _border.Add(_points, /*closed=*/true);
    // Counted over the whole process, not per arena, so that an arena made where another was never answers with an
    // outline number that the other had. It is never reset.
    static std::uint64_t outlinesMade = 0;
    _outlineRevision = ++outlinesMade;

    _island->Show(_points);
    // The cached cover answer was measured against the old land. A zone whose outline version has
    // not changed would otherwise keep it.
    _measuredCoverOutline = 0;
    // The colours are applied again from the stored values, because the pattern and border
    // settings they depend on are looked up inside the setters.
    SetColor(_color);
    SetShadowColor(_shadowColor);
    GenerateWalls(/*isCountry=*/isUsable && IsCountryArena());
    // Not awaited: the event and the decoration below go ahead while the bots are still being
    // cleared.
    KillEveryone(InitMainTokenSource()).Forget();

    EventBus::FirePlaygroundRegenerated();
    _organicShapesEnabledAtLaunch |= IsChapterMode() || IsOrganicLevelShapeEnabled();
    Decorate();
}

// The polygon collider gets two paths: a rectangle well outside the arena, and the slightly
// inflated outline within it. The edge collider follows the inflated outline as a closed line.
void PlaygroundView::GenerateWalls(bool isCountry) {
    const Rect outer = _wallRect.Expanded(WallThickness);
    const Vector2 frame[] = {outer.Min(), {outer.x, outer.YMax()}, outer.Max(), {outer.XMax(), outer.y}};
    _polygonCollider->SetPath(0, frame);

    const auto& borders = _gameplayBordersController.TryGet();
    Inflate(_points, _inflatedCollisionPoints,
            borders ? borders->PlaygroundColliderDistance() : DefaultCountryInflateDistance);
    SetWallPath(_inflatedCollisionPoints);

    // Cleared for every arena, so that one that is not a country falls back to its plain points in
    // IceRailBorderVertices.
    _iceRailBorderPoints.clear();
    if (isCountry) {
        SplineUtils::SampleClosedCatmullRom(_points, _iceRailBorderPoints, CountryIceRailSamplesPerSpan);
        std::vector<Vector2> denseRing;
        SplineUtils::InsertClosedMidpoints(_inflatedCollisionPoints, denseRing, CountryEdgeMidpointEveryNth);
        // Replaces only the edge ring that SetWallPath has just set; the polygon collider keeps
        // the path without the added midpoints. It must therefore come after that call.
        RebuildEdgeCollider(denseRing);
    }
}

void PlaygroundView::SetWallPath(PointSpan path) {
    _polygonCollider->SetPath(1, path);
    RebuildEdgeCollider(path);
}

void PlaygroundView::RebuildEdgeCollider(PointSpan ring) {
    _edgeCollider->SetEnabled(ring.size() > 2);
    // The line is closed by repeating its first point, so a triangle is passed as four points. A
    // shorter ring only disables the collider and leaves its old points in place.
    if (ring.size() > 2) {
        std::vector closed(ring.begin(), ring.end());
        closed.push_back(ring.front());
        _edgeCollider->SetPoints(closed);
    }
}

void PlaygroundView::Inflate(PointSpan source, std::vector<Vector2>& target, float amount) {
    if (source.size() < 3) {
        // Emptied rather than left alone, so that the walls of an earlier arena are not used
        // again; the edge collider is then switched off.
        target.clear();
        VandorLogger::LogError(fmt::format("Invalid playground mesh {} points", source.size()));
        return;
    }
    VandorClipper::InflatePathNonAlloc(source, amount, target, JoinType::Miter, EndType::Polygon,
                                       ReturnType::LargestArea);
}

// The light tubes take precedence over the visual border and hide its view, so the two are not
// shown together. When neither applies, the border view keeps the state it had.
void PlaygroundView::Decorate() {
    _vandorDecalsView->CreateDecals(_wallRect, *_island->Land());

    const auto lights = ServiceController::TryGet<BorderLightsController>();
    const auto& borders = _gameplayBordersController.TryGet();
    if (lights && lights->IsFeatureEnabled()) {
        _playgroundBorderView->Owner().SetActive(false);
        lights->CreateTubeBorder(_points);
    } else if (borders && borders->IsFeatureEnabled() && borders->UseVisualBorder()) {
        _playgroundBorderView->Owner().SetActive(true);
        _playgroundBorderView->CreateBorder(_points);
    }
}

Task<> PlaygroundView::KillEveryone(CancellationToken token) {
    if (const auto container = ServiceController::TryGet<GameplayContainerController>()) {
        container->Owner().SetActive(true);
    }
    co_await Wait::NextFrame(token);

    // The skip flag is used up by the read, so it spares the bots for one rebuild only. The spawn
    // delay is then left alone too.
    if (!std::exchange(SkipKillBotsAfterNextPlaygroundRegenerate, false)) {
        _zoneManager->KillBots(/*countAsKill=*/false);
        // A rebuild that interrupts another finds the delay at zero already, and must not take that for its value.
        const int delay = std::exchange(_zoneManager->SecondsSpawnDelay, 0);
        // With a delay of 5, the first rebuild saves 5 and sets 0. A second one that interrupts it
        // reads 0, but the saved 5 stays and is what gets restored.
        _savedSpawnDelay = _savedSpawnDelay.value_or(delay);
        if (const auto bots = ServiceController::TryGet<AbstractBotsController>()) {
            bots->ResetSpawnedAllBots();
        }
        co_await Wait::NextFrame(token);
    }
    // Scanned only now, with the new walls in place and the frame after the kill past, and before
    // the arena is declared ready.
    RefreshPathfinding();
    _isReady = true;

    co_await Wait::Seconds(RepopulationSeconds, token);
    if (_savedSpawnDelay) {
        // Emptying the saved value lets the next rebuild read the delay afresh.
        _zoneManager->SecondsSpawnDelay = *std::exchange(_savedSpawnDelay, std::nullopt);
    }
}

void PlaygroundView::RefreshPathfinding() {
    // Updates still queued were meant for the old grid, so they go before it is resized.
    _pathfinder->DiscardGraphUpdates();
    GridGraph& graph = _pathfinder->Graph();
    graph.SetDimensions(_wallRect.Center(), NodesToCover(_wallRect.width), NodesToCover(_wallRect.height),
                        PathfindingNodeSize);
    if (FeatureManager::Configuration().RemoveTrailNavObstacles.IsEnabled()) {
        // Has to precede the scan, which works with the mask as it then stands. The bit is only
        // removed here and not put back if the feature is turned off.
        graph.ObstacleMask &= ~LayerBit(GameLayers::AstarObstacle);
    }
    graph.Scan();
    PathfindingActivity::NotifyScanCompleted();
}

// Shape

const std::vector<Vector2>& PlaygroundView::IceRailBorderVertices() const {
    return _iceRailBorderPoints.empty() ? _points : _iceRailBorderPoints;
}

float PlaygroundView::GetPercent(float area) const {
    // The bonus adds half a point: a quarter of the arena gives 25.5, nothing at all gives 0.5,
    // and 99.5 percent already reaches 100. An arena without area gives 0 instead of dividing by
    // zero.
    return _area > 0.f ? std::min(100.f, (area / _area + ShareBonus) * 100.f) : 0.f;
}

float PlaygroundView::GetPercentUnclamped(float area) const {
    // Carries no bonus and may pass 100; only negative results are cut off at 0.
    return _area > 0.f ? std::max(0.f, area / _area * 100.f) : 0.f;
}

// Appearance

const Handle<MeshRenderer>& PlaygroundView::GetMeshRenderer() const {
    return _island->Land();
}

void PlaygroundView::SetColor(Color color) {
    // The requested colour is kept even while white is shown, so a rebuild can apply it again.
    _color = color;
    // A pattern brings its own colours.
    _island->SetLandColor(_vandorDecalsView->UsesPattern() ? Colors::White : color);
}

void PlaygroundView::SetShadowColor(Color color) {
    const auto& borders = _gameplayBordersController.TryGet();
    // What is stored is the colour in effect: with a visual border its own colour replaces the one
    // passed in, and a later rebuild starts from that.
    _shadowColor = borders && borders->UseVisualBorder() ? borders->PlaygroundShadowColor() : color;
    _island->SetCliffColor(_shadowColor);
}

} // namespace Corvel
