/*
 * Draws the world map and turns pointer input into moves of its view. The view is a centre in map
 * units and a zoom; gestures, buttons and focusing all change it through SetView, which keeps it
 * in range, and glides do so step by step. Load has to come first, as it supplies the lands and
 * the world bounds that limit the centre. Land order ties drawing to tapping: BuildMesh goes from
 * large to small and CountryAt goes back the other way.
 */
#include "meta/world/map/WorldMapGraphic.h"

#include "core/services/ServiceController.h"
#include "engine/data/JsonSerializer.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldCountryGeometryResolver.h"
#include "ui/kit/Theme.h"

namespace Corvel {

namespace {

constexpr float MinZoom = 16.f;
constexpr float MaxZoom = 170.f;
constexpr float WheelZoom = 1.2f;
constexpr float ZoomSeconds = 0.25f;
/// How long a focused country's diagonal is on the canvas.
constexpr float FocusSize = 620.f;
constexpr float SlabHeight = 13.f;
constexpr float BorderHalfWidth = 3.2f;
constexpr float SelectionHalfWidth = 7.f;
/// A tap this near to an islet's middle means the islet.
constexpr float TapReach = 60.f;
/// Countries outside the view are still meshed within this distance, for their sides and borders.
constexpr float ViewMargin = 30.f;
/// Map units: what the first thinned outlines leave out.
constexpr float FinestThinning = 0.04f;
/// Canvas units: the largest bend that thinning may drop, about the width of a border's soft side.
constexpr float LargestDroppedBend = 1.5f;

struct MapEntry {
    std::string code;
    std::vector<std::vector<float>> mapShapes;

    CORVEL_FIELDS(code, mapShapes)
};

// Bare land has a shade of its own in the theme; for other colours it is derived from the face.
Color ShadeOf(Color face) {
    return face == Kit::Tones::Land.face ? Kit::Tones::Land.shade : Kit::Tone::From(face).shade;
}

} // namespace

void WorldMapGraphic::Load() {
    // The shapes are read once, so opening the map again costs nothing here and keeps the colours
    // set so far.
    if (!_lands.empty()) {
        return;
    }
    const auto countries = ServiceController::Get<WorldCountryController>();
    for (const MapEntry& entry : JsonSerializer::LoadAsset<std::vector<MapEntry>>("world/map.json")) {
        for (const std::vector<float>& coordinates : entry.mapShapes) {
            // One land is made for each outline, so a country with several islands has several
            // lands that share its handle.
            MapLand& land = _lands.emplace_back();
            land.Country = countries->Find(entry.code);
            land.Face = Kit::Tones::Land.face;
            land.Details[0] = LandShape(WorldCountryGeometryResolver::ToPoints(coordinates));
            _world = _world.Union(land.Shape().Extent());
            for (int level = 1; level < DetailLevels; ++level) {
                // Each level thins the one before it, with tolerances of 0.04, 0.08 and 0.16 map
                // units.
                land.Details[level] = land.Details[level - 1].Thinned(FinestThinning * std::exp2(level - 1));
            }
        }
    }
    std::ranges::sort(_lands, std::greater(),
                      [](const MapLand& land) { return land.Shape().Extent().width * land.Shape().Extent().height; });
    SetMeshDirty();
}

void WorldMapGraphic::SetCountryColor(const WorldV3CountryModel& country, Color color) {
    // No early exit after a match, since a country can own several lands.
    for (MapLand& land : _lands) {
        if (&*land.Country == &country) {
            SetMeshValue(land.Face, color);
        }
    }
}

void WorldMapGraphic::Focus(const WorldV3CountryModel& country, float seconds) {
    // A country whose diagonal is 10 map units gets zoom 62; one of 100 would get 6.2, which
    // GlideTo raises to MinZoom.
    GlideTo(country.MapPoint(), FocusSize / country.boundsSizeMagnitude, seconds);
}

void WorldMapGraphic::ZoomBy(float factor) {
    GlideTo(_center, _zoom * factor, ZoomSeconds);
}

void WorldMapGraphic::GlideTo(Vector2 center, float zoom, float seconds) {
    _glide.Kill();
    // Clamped before the glide is set up, so the target is positive even for a factor of zero and
    // the power below is well defined.
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (seconds <= 0.f) {
        SetView(center, zoom);
        return;
    }
    const auto step = [this, center, zoom, startCenter = _center, startZoom = _zoom](float progress) {
        // Zoom moves by equal ratios, not equal steps: halfway from 20 to 80 it is 40, which looks
        // like an even speed.
        SetView(glm::mix(startCenter, center, progress), startZoom * std::pow(zoom / startZoom, progress));
    };
    _glide = Tween::Progress(this, seconds, step).Ease(Ease::InOutCubic).Unscaled();
}

void WorldMapGraphic::SetView(Vector2 center, float zoom) {
    SetMeshValue(_zoom, std::clamp(zoom, MinZoom, MaxZoom));
    SetMeshValue(_center, glm::clamp(center, _world.Min(), _world.Max()));
}

void WorldMapGraphic::OnPointerDown(PointerEvent& event) {
    _wasDragged = false;
    _glide.Kill();
    // The map point under the finger, found by undoing View(). The glide is stopped first so that
    // it can't pull the map away from the finger.
    _grabbedPoint = (event.LocalPoint(Owner()) - View().Offset) / _zoom;
}

void WorldMapGraphic::OnDrag(PointerEvent& event) {
    _wasDragged = true;
    // Solves View() for the centre that puts the grabbed point under the pointer again. Working
    // from that point and not from the last move keeps errors from adding up.
    SetView(_grabbedPoint - (event.LocalPoint(Owner()) - GetRect().Center()) / _zoom, _zoom);
}

void WorldMapGraphic::OnWheel(Vector2 notches) {
    _glide.Kill();
    // One notch up multiplies the zoom by 1.2 and two by 1.44; a notch down divides by 1.2.
    SetView(_center, _zoom * std::pow(WheelZoom, notches.y));
}

void WorldMapGraphic::OnPointerClick(PointerEvent& event) {
    if (const auto country = CountryAt(event.LocalPoint(Owner())); country && !_wasDragged) {
        CountryTapped.Raise(country);
    }
}

Handle<WorldV3CountryModel> WorldMapGraphic::CountryAt(Vector2 localPoint) const {
    const Vector2 point = (localPoint - View().Offset) / _zoom;
    Handle<WorldV3CountryModel> nearest;
    // The reach is a canvas distance, so it shrinks on the map as the zoom grows: 60 / 40 = 1.5
    // map units at zoom 40.
    float nearestDistance = TapReach / _zoom;
    // Smallest first, so an enclave wins over the country around it. An outline that holds the
    // point also beats a nearer middle found earlier.
    for (auto land = _lands.rbegin(); land != _lands.rend(); ++land) {
        if (PolygonContains(land->Shape().Outline(), point)) {
            return land->Country;
        }
        if (const float distance = glm::distance(land->Shape().Extent().Center(), point); distance < nearestDistance) {
            nearestDistance = distance;
            nearest = land->Country;
        }
    }
    return nearest;
}

int WorldMapGraphic::DetailLevel() const {
    int level = 0;
    // At zoom 30 the first thinning drops bends of up to 0.04 * 30 = 1.2 canvas units, which
    // passes, and the next 2.4, which does not, so the level is 1. At zoom 40 the first is already
    // 1.6 and the whole outline is used.
    while (level + 1 < DetailLevels && FinestThinning * std::exp2(level) * _zoom <= LargestDroppedBend) {
        ++level;
    }
    return level;
}

void WorldMapGraphic::BuildMesh(CanvasMesh& mesh) {
    const LandPlacement view = View();
    const int detail = DetailLevel();
    const Rect seen = Rect::FromCenter(_center, GetRect().Expanded(ViewMargin).Size() / _zoom);
    const auto forEachSeen = [&](auto draw) {
        for (const MapLand& land : _lands) {
            if (seen.Overlaps(land.Shape().Extent())) {
                draw(land);
            }
        }
    };
    // All the lowered slabs go in before any face, so one country's side can't cover its
    // neighbour's face. The selection comes last, over all borders.
    forEachSeen(
        [&](const MapLand& land) { land.Details[detail].AddFill(mesh, view.Lowered(SlabHeight), ShadeOf(land.Face)); });
    forEachSeen([&](const MapLand& land) {
        land.Details[detail].AddFill(mesh, view, land.Face);
        land.Details[detail].AddBorder(mesh, view, ShadeOf(land.Face), BorderHalfWidth);
    });
    forEachSeen([&](const MapLand& land) {
        if (land.Country == _selected) {
            land.Details[detail].AddBorder(mesh, view, Kit::Theme::Ink, SelectionHalfWidth);
        }
    });
}

} // namespace Corvel
