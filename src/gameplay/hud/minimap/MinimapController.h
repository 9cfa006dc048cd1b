#pragma once

#include "core/services/IService.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/zones/Zone.h"

#include <array>
#include <vector>

namespace Corvel {

class MinimapRenderer;
class Renderer;

enum class MinimapRendererObject { CountryUnderline = 0, Playground = 1, Item = 2, Country = 3, Zone = 4 };
enum class MinimapUpdatePriority { NextFrame = 0, Batched = 1 };

/// What is on the minimap, and from where it is seen. `MinimapRenderer` draws the ground; the screen adds the markers.
class MinimapController final : public Component, public IService {
public:
    /// Meshes, and lines, which are drawn flat.
    using Renderers = std::vector<Handle<Renderer>>;

    struct Enemy {
        Handle<Node> Actor;
        Corvel::Color Color;
    };

    struct CameraMatrices {
        Matrix4 View;
        Matrix4 Projection;
    };

    static Ref<MinimapController> Build(Node& parent);

    Event<float> OnOrthographicSizeChanged;

    void OnServiceInitialize() override {}

    // What is shown

    /// These three throw std::out_of_range for an unknown type.
    void AddRenderer(const Handle<Renderer>& renderer, MinimapRendererObject type);
    void RemoveRenderer(const Handle<Renderer>& renderer, MinimapRendererObject type);
    const Renderers& RenderersOf(MinimapRendererObject type) const { return _renderers[IndexOf(type)]; }

    const std::vector<Enemy>& Enemies() const { return _enemies; }
    /// One that is there already keeps its colour.
    void AddEnemy(Node& actor, Color color);
    void TryUpdateEnemy(Node& actor, Color color);
    void RemoveEnemy(Node& actor);
    const Handle<Node>& PlayerTransform() const { return _playerTransform; }
    void SetPlayerTransform(Handle<Node> player) { _playerTransform = std::move(player); }
    /// Whether the players' marks are drawn; testers turn them off to see the zones beneath.
    bool IconsShown() const { return _iconsShown; }
    void SetIconsShown(bool shown) { _iconsShown = shown; }

    // The view

    float OrthographicSize() const { return _orthographicSize; }
    /// Answers the new size, or 0 while there is no arena.
    float AdjustCameraToLevel(float padding);
    void SetPosition(Vector3 position, float orthographicSize);
    void SetOffset(Vector3 offset, float orthographicSize) { SetPosition(_position + offset, orthographicSize); }
    void SetViewUp(Vector3 up);
    /// Counter-clockwise from the world's up.
    float ViewRollDegrees() const;
    CameraMatrices GetCameraMatrices() const;
    Matrix4 UnrolledViewMatrix() const { return ViewMatrix(Axis::Up); }

    // Drawing

    MinimapRenderer& GetRenderer() const { return *_minimapRenderer; }
    void Enable() const;
    void Disable() const;
    void RenderMinimapOnNextFrame(MinimapUpdatePriority priority) const;
    /// A change that the player cannot see may wait for others.
    void RenderMinimapForZone(const Bounds& zoneBounds) const;
    void RenderMinimapImmediate() const;

private:
    static constexpr float CameraZ = -300.f;
    static constexpr std::size_t TypeCount = 5;

    static std::size_t IndexOf(MinimapRendererObject type);
    Matrix4 ViewMatrix(Vector3 up) const;
    Enemy* FindEnemy(const Node& actor);

    Handle<MinimapRenderer> _minimapRenderer;
    std::array<Renderers, TypeCount> _renderers;
    std::vector<Enemy> _enemies;
    Handle<Node> _playerTransform;
    Vector3 _position{0.f, 0.f, CameraZ};
    Vector3 _viewUp = Axis::Up;
    float _orthographicSize = 0.f;
    bool _iconsShown = true;
};

} // namespace Corvel
