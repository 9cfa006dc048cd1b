#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/render/CommandList.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Corvel {

/// What a camera wipes before it draws. `Depth` also wipes the stencil.
enum class CameraClear { SolidColor, Depth, Nothing };

/// A half line from a camera through a point of its picture.
struct CameraRay {
    Vector3 origin{0.f};
    Vector3 direction{0.f, 0.f, 1.f};

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
    /// Where the line meets the plane at depth `z`; the origin when it runs along it.
    Vector3 PointAtZ(float z) const;
};

/// Draws the renderers of some layers, looking along its node's +z. Screen points are pixels from the bottom left,
/// viewport points run from 0 to 1, and the z of both is the distance in front of the camera.
class Camera final : public Component {
public:
    Event<> BeforeRender;
    Event<> AfterRender;

    /// The active and enabled cameras, by rising depth.
    static const std::vector<Camera*>& All();
    /// The first of them whose node is tagged "MainCamera".
    static Handle<Camera> Main();

    bool IsOrthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    /// Half the height that an orthographic camera sees.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    /// Vertical, in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip);

    /// Cameras draw by rising depth.
    float Depth() const { return _depth; }
    void SetDepth(float depth);
    /// Bit n is set when nodes of layer n are drawn.
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    bool SeesLayer(int layer) const { return (_cullingMask >> layer & 1u) != 0; }
    /// A camera of the interface draws over the world. Once one has begun on the screen in a frame, nothing of the
    /// world may be drawn there until the next: `Rendering` logs each thing that is.
    bool DrawsInterface() const { return _drawsInterface; }
    void SetDrawsInterface(bool drawsInterface) { _drawsInterface = drawsInterface; }

    CameraClear ClearMode() const { return _clear; }
    void SetClearMode(CameraClear clear) { _clear = clear; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }
    /// The list runs each time the camera draws, after its wipe and before its renderers.
    void AddCommandList(Ref<CommandList> list);
    void RemoveCommandList(const Ref<CommandList>& list);

    /// Empty for the screen.
    const Ref<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(Ref<RenderTexture> target) { _target = std::move(target); }
    Vector2 PixelSize() const;
    float Aspect() const;
    /// The width and height in world units that it sees at a distance.
    Vector2 ViewSizeAt(float distance) const;

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    const Frustum& GetFrustum() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    CameraRay ViewportPointToRay(Vector2 viewport) const;
    CameraRay ScreenPointToRay(Vector2 screen) const;

    /// Draws now, also while disabled.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Rendering;

    /// Everything that the frustum is worked out from.
    struct FrustumInputs {
        std::uint32_t transformVersion = 0;
        bool orthographic = false;
        float orthographicSize = 0.f;
        float fieldOfView = 0.f;
        float nearClip = 0.f;
        float farClip = 0.f;
        float aspect = 0.f;

        bool operator==(const FrustumInputs&) const = default;
    };

    bool _orthographic = false;
    float _orthographicSize = 5.f;
    float _fieldOfView = 60.f;
    float _nearClip = 0.3f;
    float _farClip = 1000.f;
    float _depth = 0.f;
    std::uint32_t _cullingMask = ~0u;
    bool _drawsInterface = false;
    CameraClear _clear = CameraClear::SolidColor;
    Color _background = Colors::Black;
    std::vector<Ref<CommandList>> _commandLists;
    Ref<RenderTexture> _target;
    mutable Frustum _frustum;
    /// Those of `_frustum`; none at first, so that the first call works it out.
    mutable std::optional<FrustumInputs> _frustumInputs;
    /// Set while the renderers are tested, during which the camera cannot move.
    bool _frustumIsCurrent = false;
};

} // namespace Corvel
