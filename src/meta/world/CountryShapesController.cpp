/*
 * Regenerates the arena when the country, league shape or size to play changes, and draws its
 * outline. Each arena is summed up in a signature text, and a change event rebuilds only when that
 * text differs from the last one built. Generating the level leads back here through the
 * PlaygroundRegenerated event, which redraws the line from the new points. The first arena is
 * built a frame after start, or when a match starts, whichever comes first.
 */
#include "meta/world/CountryShapesController.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "meta/world/WorldController.h"
#include "meta/world/WorldDataModel.h"
#include "meta/world/WorldEventBus.h"
#include "meta/world/WorldLeagueController.h"
#include "sdk/analytics/PlaygroundShapeCrashlytics.h"
#include "sdk/analytics/TrackingHelper.h"
#include "sdk/crash/CrashReportManager.h"

namespace Corvel {

namespace {

constexpr Color LineColor = Color::Hex(0xE9DCC0);
constexpr float ClearColorLength = 1e-3f;

// Written before the level is generated, so that a crash during generation carries the shape that
// was being built and the one before it. Outside the league the shapes are the whole signatures,
// size included.
void LeaveCrashBreadcrumbs(const std::string& shape, const std::string& previousShape) {
    const WorldDataModel world;
    if (WorldLeagueController::UserEnrolled()) {
        const int index = ServiceController::Get<WorldLeagueController>()->CurrentLevelShapeIndex();
        TrackingHelper::CrashlyticsLog(PlaygroundShapeCrashlytics::FormatOrganicShapeGenerated(
            index, "WorldLeague", "WorldLeague", previousShape));
    } else {
        TrackingHelper::CrashlyticsLog(PlaygroundShapeCrashlytics::FormatCountryShapeGenerated(shape, previousShape));
    }
    TrackingHelper::CrashlyticsSetKey("CurrentCountryCode", world.CurrentCountryCode());
    TrackingHelper::CrashlyticsSetKey("IsInWorldCompletionMode", world.IsInWorldCompletedMode() ? "True" : "False");
    TrackingHelper::CrashlyticsSetKey("TotalCountriesOwned", std::to_string(world.TotalCountriesConqueredCount()));
}

} // namespace

Ref<CountryShapesController> CountryShapesController::Build(Node& parent) {
    Draft root(parent, "CountryShapes");
    auto& controller = root->Add<CountryShapesController>();
    controller._line = root->Add<LineRenderer>();
    const Ref<Material> material = Material::Create("sprite");
    material->SetQueue(GroundQueue::Decals);
    // The line passes the depth test everywhere and writes no depth, so its place among the ground
    // layers comes from the queue.
    material->SetDepth(CompareFunction::Always, /*write=*/false);
    controller._line->SetMaterial(material);
    controller._line->SetLoop(true);
    controller._line->SetAlignment(StripAlignment::Flat);
    controller.SetLineWidthMultiplier(BaseLineWidth);
    controller.ApplyColorToLine(LineColor);
    return root.Wake(controller);
}

void CountryShapesController::OnServiceInitialize() {
    // Subscribed before the first build is started, or that build would leave the arena without
    // its outline.
    EventBus::PlaygroundRegenerated.Subscribe(this, &CountryShapesController::DrawOutline);
    ServiceController::Get<WorldEventBus>()->ArenaChanged.Subscribe(this, &CountryShapesController::OnArenaChanged);
    ServiceController::Get<WorldLeagueController>()->TryActivateForWorldMode();
    BuildFirstArena(LifetimeToken()).Forget();
}

Task<> CountryShapesController::BuildFirstArena(CancellationToken token) {
    // The arena's size and shape come from services that start after this one.
    co_await NextFrame(token);
    // Something else may have built the arena during that frame; points that exist are kept.
    if (_playground->Points().empty()) {
        RebuildCountryShape(/*force=*/true);
    }
}

void CountryShapesController::OnStartGame() {
    // A match can start before the delayed first build has run. It then builds here, and the
    // delayed one finds points and does nothing.
    if (_playground->Points().empty()) {
        RebuildCountryShape(/*force=*/true);
    }
    RefreshMinimap();
}

void CountryShapesController::ForceRebuild() {
    if (const auto shapes = ServiceController::TryGet<CountryShapesController>()) {
        shapes->RebuildCountryShape(/*force=*/true);
    }
}

bool CountryShapesController::RebuildCountryShape(bool force) {
    std::string signature = ShapeSignature();
    const bool builds = force || signature != _builtSignature;
    if (builds) {
        // Needs both signatures, so it comes before the new one is moved over the old.
        LeaveCrashBreadcrumbs(signature, _builtSignature);
        _builtSignature = std::move(signature);
        // Good for one build: the flag is taken down as it is read, and a call that builds nothing
        // leaves it up. It is handed on before the level is generated, because regeneration is
        // what would kill the bots.
        if (std::exchange(PreserveBotsOnNextHomeRebuild, false)) {
            PlaygroundView::SkipKillBotsAfterNextPlaygroundRegenerate = true;
        }
        _playground->GenerateNewLevel();
        RefreshMinimap();
    }
    Rebuild.Raise();
    return builds;
}

void CountryShapesController::OnArenaChanged() {
    RebuildCountryShape();
}

// Holds everything that decides the arena's form, such as "round x1" or "league 3 x1.5". The
// league shape replaces the country or the round one. Anything new that changes the form belongs
// in here, or a change of it alone would not rebuild.
std::string CountryShapesController::ShapeSignature() const {
    // A country is asked for only when the arena is not round.
    std::string shape = _world->IsRoundArena() ? "round" : _world->CurrentPlayerPlayingCountry()->code;
    if (WorldLeagueController::UserEnrolled()) {
        shape = fmt::format("league {}", ServiceController::Get<WorldLeagueController>()->CurrentLevelShapeIndex());
    }
    const auto size = ServiceController::TryGet<AbstractLevelSizeController>();
    return fmt::format("{} x{}", shape, size ? size->GetScaleFactor() : 1.f);
}

void CountryShapesController::DrawOutline() {
    std::vector<Vector3> positions;
    // The first point is not repeated at the end, since the line renderer closes the loop.
    for (const Vector2 point : _playground->Points()) {
        positions.emplace_back(point, GroundDepth::Land);
    }
    _line->SetPositions(positions);
}

void CountryShapesController::RefreshMinimap() const {
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->AdjustCameraToLevel(/*padding=*/0.f);
        minimap->RenderMinimapOnNextFrame(MinimapUpdatePriority::NextFrame);
    }
}

void CountryShapesController::SetLineWidthMultiplier(float width) {
    _line->SetWidthMultiplier(width);
}

void CountryShapesController::ApplyColorToLine(Color color) {
    // The length covers all four channels, so only a colour with nearly nothing in any of them
    // counts as clear. Opaque black has length 1 and is kept.
    const Color shown = glm::length(color.ToVector4()) < ClearColorLength ? LineColor : color;
    _line->SetColors(shown, shown);
}

void CountryShapesController::SetLayer(Node& node, int layer, bool includeChildren) {
    if (includeChildren) {
        node.SetLayerRecursively(layer);
    } else {
        node.SetLayer(layer);
    }
}

} // namespace Corvel
