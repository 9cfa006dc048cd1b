#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "meta/world/WorldV3CountryModel.h"
#include "meta/world/map/LandShape.h"

#include <array>

namespace Corvel {

/// The countries of the world as one slab of land, to drag, zoom and tap. Only what is in view is meshed.
class WorldMapGraphic final : public Graphic, public IPressHandler, public IDragHandler, public IWheelHandler {
public:
    Event<Handle<WorldV3CountryModel>> CountryTapped;

    /// Reads the shapes. Every country starts as bare land.
    void Load();
    void SetCountryColor(const WorldV3CountryModel& country, Color color);
    /// Empty for none.
    void SetSelected(Handle<WorldV3CountryModel> country) { SetMeshValue(_selected, country); }

    /// Brings a country to the middle, at a zoom that suits its size.
    void Focus(const WorldV3CountryModel& country, float seconds);
    void ZoomBy(float factor);
    /// In this node's space.
    Vector2 PositionOf(const WorldV3CountryModel& country) const { return View().Apply(country.MapPoint()); }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnWheel(Vector2 notches) override;

private:
    /// From the whole outline to the coarsest, each with twice the last one's tolerance.
    static constexpr int DetailLevels = 4;

    struct MapLand {
        Handle<WorldV3CountryModel> Country;
        Color Face;
        /// The whole outline first, then the same thinned for smaller zooms, where bends under a pixel would fold its
        /// soft edges over each other.
        std::array<LandShape, DetailLevels> Details;

        const LandShape& Shape() const { return Details[0]; }
    };

    void BuildMesh(CanvasMesh& mesh) override;
    /// The coarsest outlines that still look whole at the current zoom.
    int DetailLevel() const;
    LandPlacement View() const { return {_zoom, GetRect().Center() - _center * _zoom}; }
    void SetView(Vector2 center, float zoom);
    void GlideTo(Vector2 center, float zoom, float seconds);
    Handle<WorldV3CountryModel> CountryAt(Vector2 localPoint) const;

    /// The largest first, so that an enclave is drawn over the country around it.
    std::vector<MapLand> _lands;
    Rect _world;
    Handle<WorldV3CountryModel> _selected;
    Vector2 _center{0.f};
    /// Canvas units to a map unit.
    float _zoom = 40.f;
    Vector2 _grabbedPoint{0.f};
    bool _wasDragged = false;
    Tween _glide;
};

} // namespace Corvel
