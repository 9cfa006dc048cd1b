/*
 * Lights the arena's border near the local player while it touches the edge, and for a short hold
 * afterwards. Each late update first advances the contact's state, then chooses between lighting,
 * holding and fading, and last ticks and uploads the strengths. The search for the nearest stretch
 * uses a spatial hash, which has to be rebuilt when the view's geometry changes.
 */
#include "gameplay/arena/edge/lights/BorderLightsController.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/edge/MapEdgeSparksVfxController.h"
#include "gameplay/arena/edge/lights/BorderTubeLightsView.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "qa/performance/ProfilerMarkerHelper.h"

namespace Corvel {

namespace {

// A country's points lie further apart than the usual fade reaches, and a rider is gone in a tenth of a second.
constexpr float FadeWidth = 4.f;
constexpr float ActivationSpeed = 7.f;

} // namespace

Ref<BorderLightsController> BorderLightsController::Build(Node& parent) {
    Draft root(parent, "BorderLightsController");
    auto& controller = root->Add<BorderLightsController>();
    // Set before Wake, because OnEnable already reads the view's points.
    controller._borderTubeLightsView = BorderTubeLightsView::Build(root);
    controller.View().LightsSettings.TubeActivationFadeWidth = FadeWidth;
    controller.View().LightsSettings.TubeActivationSpeed = ActivationSpeed;
    return root.Wake(controller);
}

bool BorderLightsController::IsFeatureEnabled() {
    return FeatureManager::Configuration().BorderLights.IsEnabled();
}

void BorderLightsController::OnServiceInitialize() {
    View().Owner().SetActive(IsFeatureEnabled());
}

void BorderLightsController::CreateTubeBorder(PointSpan points) {
    // The feature's gate may have opened since the scene was loaded.
    View().Owner().SetActive(true);
    View().CreateBorder(points);
}

void BorderLightsController::OnEnable() {
    View().GeometryChanged.Subscribe(this, &BorderLightsController::RebuildTubeSpatialHash);
    // Changes made while this was disabled went unheard, so the hash is rebuilt at once.
    RebuildTubeSpatialHash();
}

void BorderLightsController::OnDisable() {
    // On teardown the view may be destroyed first.
    if (_borderTubeLightsView) {
        View().GeometryChanged.UnsubscribeAll(this);
    }
}

void BorderLightsController::RebuildTubeSpatialHash() {
    const auto scope = ProfilerMarkerHelper::Auto("BorderLights.Tube.RebuildSpatialHash");
    const BorderTubeLightsView& view = View();
    // The search radius is read here as well as in LightAround, so a changed radius reaches the
    // hash only with the next rebuild. With a mean segment of 2 and a radius of 3, the hash gets
    // 3.
    _tubeHash.Rebuild(view.Points(), std::max(view.GetMeanSegmentLength(), view.LightsSettings.TubeSearchRadius));
}

void BorderLightsController::OnLateUpdate() {
    const auto scope = ProfilerMarkerHelper::Auto("BorderLights.LateUpdate");
    BorderTubeLightsView& view = View();
    if (!view.IsActiveAndEnabled()) {
        return;
    }
    const Handle<Player> player = _zoneManager.TryGet() ? _zoneManager->MainPlayer() : nullptr;
    const auto& edge = _edgeController.TryGet();
    // Both are asked because the edge controller's contact outlasts the touch by its grace period,
    // while the hold here should start from the touch itself.
    UpdateContact(player && edge && edge->IsEdgeContactActive() && player->IsAtEdge());

    if (view.LightsSettings.TubeAlwaysOn) {
        view.FillAlwaysOnStrength();
    } else if (_edgeContact == EdgeContact::Released) {
        view.BeginFadeOut();
    } else if (_edgeContact != EdgeContact::None && player) {
        LightAround(player->Position2D());
    }
    // Runs in every state, so strengths keep moving after the player has left; the upload follows
    // so that it carries this frame's values.
    view.TickActivation(Time::Delta());
    view.UploadStrengths();
}

void BorderLightsController::UpdateContact(bool isAtEdge) {
    if (isAtEdge) {
        _edgeContact = EdgeContact::Touching;
        _releasingElapsed = 0.f;
    } else if (_edgeContact == EdgeContact::Touching || _edgeContact == EdgeContact::Releasing) {
        _releasingElapsed += Time::Delta();
        // With a hold of 0.5 s and frames of 0.25 s, the first frame off the edge is Releasing,
        // the second Released and the third None. BeginFadeOut is thus called once for a release,
        // and a new touch during the hold starts the time again.
        const bool isOver = _releasingElapsed >= View().LightsSettings.TubeReleaseHold;
        _edgeContact = isOver ? EdgeContact::Released : EdgeContact::Releasing;
    } else {
        _edgeContact = EdgeContact::None;
    }
}

void BorderLightsController::LightAround(Vector2 position) {
    const BorderLightsSettings& settings = View().LightsSettings;
    const bool isTouching = _edgeContact == EdgeContact::Touching;
    // During the hold the player's position still lights the border. If no point is found within
    // the radius, nothing new is activated.
    if (const auto nearest = _tubeHash.TryFindNearest(position, settings.TubeSearchRadius, isTouching)) {
        View().ActivateAround(*nearest, position, settings.TubeActivationFadeWidth);
    }
}

} // namespace Corvel
