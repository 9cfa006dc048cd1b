/*
 * Works out a circular sweep over a captured area and plays it. GenerateZoneCreationData derives
 * the origin, radii and duration from the trail and the new outline; GetCreatedZoneAnimationTween
 * feeds the growing radius to the top, the shade's colour and the optional walls from a single
 * tween. If the trail's ends coincide, the first returns zero radii, for which the second returns
 * an empty tween.
 */
#include "gameplay/vfx/zones/ZoneCreationController.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/zones/SweepShader.h"
#include "gameplay/vfx/zones/ZoneWallsView.h"
#include "utils/geometry/FastDistanceUtils.h"
#include "utils/geometry/FastInverseSqrUtils.h"

namespace Corvel {
namespace {

constexpr float SamePointSqrDistance = 1e-10f;
/// The front's glow must have left the area too before the sweep ends.
constexpr float Overrun = 10.f;

} // namespace

ZoneCreationController::Settings ZoneCreationController::TunedSettings() {
    // The shade lies bare ahead of the front: it stays pale until the front has passed, and then darkens into a side.
    return {.ShadowColorCurve = {{0.f, 0.f}, {0.55f, 0.f}, {0.95f, 2.f}},
            .Speed = 42.f,
            .MinDuration = 0.4f,
            .MaxDuration = 1.1f,
            .ColorBoost = 0.45f};
}

ZoneCreationData ZoneCreationController::GenerateZoneCreationData(PointSpan trailPoints,
                                                                  PointSpan zoneCreatedPoints) const {
    using namespace FastInverseSqrUtils;
    const Vector2 chord = trailPoints.back() - trailPoints.front();
    if (SqrMagnitude(chord) < SamePointSqrDistance) {
        return {};
    }
    const Vector2 center = Lerp(trailPoints.front(), trailPoints.back(), 0.5f);
    const Vector2 left = Perpendicular(FastNormalized(chord, 0.f));
    // The trail's middle point shows on which side the trail bulges, and the origin goes to the
    // other. A trail (0,0), (5,4), (10,0) gives an `away` of (0,-1).
    const Vector2 away = Dot(left, trailPoints[trailPoints.size() / 2] - center) < 0.f ? left : -left;

    // How far the area itself extends past the chord towards the origin, which is then placed at
    // least twice as far out.
    float reach = -Math::MaxFloat;
    for (const Vector2 point : zoneCreatedPoints) {
        reach = std::max(reach, Dot(away, point - center));
    }
    const float distance = std::max(FastLength(chord, 0.f), 2.f * reach);

    ZoneCreationData data{.Origin = center + away * distance, .Curve = _settings.Curve};
    const Vector2 farthest =
        zoneCreatedPoints[FastDistanceUtils::FastFindFarthestIndexFrom(zoneCreatedPoints, data.Origin)];
    // Starts the circle short of the area's nearest edge: a distance of 10, a reach of 1 and an
    // offset of -2 give 7.
    data.StartRadius = std::max(0.f, distance - reach + _settings.StartOffset);
    data.StopRadius = FastLength(farthest - data.Origin) + Overrun;
    const float seconds = (data.StopRadius - data.StartRadius) / _settings.Speed;
    // The minimum is applied last and so wins over the maximum. From radius 7 to 49 at speed 42
    // takes 1 second.
    data.Duration = std::max(std::min(seconds, _settings.MaxDuration), _settings.MinDuration);
    return data;
}

Tween ZoneCreationController::GetCreatedZoneAnimationTween(MeshRenderer& created, MeshRenderer& shadow,
                                                           const ZoneCreationData& data, Color shadowColor,
                                                           Color zoneColor, const Handle<ZoneWallsView>& walls) {
    created.GetMaterial()->EnableKeyword(SweepShader::CreationKeyword);
    SweepShader::StartAt(created.Properties(), data.Origin);
    if (data.StopRadius <= 0.f) {
        return {};
    }
    if (walls) {
        walls->SetOrigin(data.Origin);
        walls->SetZoneCreationState(true);
        walls->Owner().SetActive(true);
    }
    shadow.Owner().SetActive(true);

    const Handle<MeshRenderer> top = created;
    const Handle<MeshRenderer> shade = shadow;
    const Color boosted = Lerp(zoneColor, Colors::White, _settings.ColorBoost);
    const auto showRadius = [=, this, stop = data.StopRadius](float radius) {
        if (!top || !shade) {
            return;
        }
        top->Properties().SetFloat(SweepShader::Radius, radius);
        // Progress counts from the origin, not from the start radius: a sweep from 7 to 49 enters
        // the curve at about 0.14.
        shade->Properties().SetColor(ShaderProperty::MainColor,
                                     GetShadowColor(boosted, zoneColor, shadowColor, radius / stop));
        if (walls) {
            walls->SetRadius(radius);
        }
    };
    // Captures handles and not `this`, so hiding the shade and walls does not depend on the
    // controller.
    const auto cleanUp = [shade, walls] {
        if (shade) {
            shade->Owner().SetActive(false);
        }
        if (walls) {
            walls->SetZoneCreationState(false);
            walls->Owner().SetActive(false);
        }
    };
    // Puts the starting look in place without waiting for the tween's first step.
    showRadius(data.StartRadius);
    return Tween::Value(this, data.StartRadius, data.StopRadius, data.Duration, showRadius)
        .Ease(data.Curve)
        .OnKill(nullptr, cleanUp);
}

Color ZoneCreationController::GetShadowColor(Color start, Color middle, Color end, float progress) const {
    const float stage = _settings.ShadowColorCurve.Evaluate(progress);
    // Stage 0.5 is halfway from start to middle and 1.5 halfway from middle to end. Both branches
    // give the middle colour at 1, so there is no jump.
    return stage <= 1.f ? Lerp(start, middle, stage) : Lerp(middle, end, stage - 1.f);
}

} // namespace Corvel
