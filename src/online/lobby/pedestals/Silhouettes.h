#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

class Camera;
class RawImage;
class RenderTexture;
class Texture;

/// Draws the characters of one named layer into a texture while a lobby pedestal shows a player between games, so
/// that the lobby can show them as silhouettes. The textures are shared by layer name.
class SilhouetteCamera final : public Component {
public:
    static constexpr float DefaultResolutionScale = 0.5f;

    /// With the layer's name, and the texture or none when it is withdrawn.
    static Event<const std::string&, const Ref<RenderTexture>&>& OnTextureChanged();
    static Ref<RenderTexture> TryGetTexture(const std::string& layerName);
    /// Keeps every active camera's texture ready, for a lobby that is coming back.
    static void Prewarm();
    static void ClearPrewarm();
    static bool IsPrewarmed();
    /// When the game starts.
    static void ResetRuntimeTextures();
    /// The size of the texture for a screen, at least one pixel each way, halves to even.
    static Vector2Int TargetSize(Vector2Int screen, float resolutionScale);

    /// Empty takes the one named layer that its camera sees.
    explicit SilhouetteCamera(std::string layerName = {}) : LayerName(std::move(layerName)) {}

    std::string LayerName;
    float ResolutionScale = DefaultResolutionScale;

    bool IsValid() const { return _isValid; }
    bool IsRendering() const { return _isRendering; }
    const std::string& ResolvedLayerName() const { return _resolvedLayerName; }
    const Ref<RenderTexture>& RuntimeTexture() const { return _runtimeTexture; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnPendingCountChanged(int count);
    void EnsureTexture();
    void Withdraw();
    void Release();

    Handle<Camera> _camera;
    Ref<RenderTexture> _templateTexture;
    Ref<RenderTexture> _runtimeTexture;
    std::string _resolvedLayerName;
    bool _isValid = false;
    bool _isRendering = false;
};

/// Shows the texture that a silhouette camera publishes for its layer, or its own texture while there is none.
class SilhouetteRawImage final : public Component {
public:
    explicit SilhouetteRawImage(std::string layerName = {}) : LayerName(std::move(layerName)) {}

    std::string LayerName;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTextureChanged(const std::string& layerName, const Ref<RenderTexture>& texture);

    Handle<RawImage> _rawImage;
    Ref<Texture> _fallbackTexture;
    bool _isValid = false;
};

/// Keeps its camera on the view of another, so that what it draws into a texture lies where the other draws.
class CameraMirror final : public Component {
public:
    Handle<Camera> Source;

private:
    void OnLateUpdate() override;
};

/// Shows its silhouette images only while a pedestal shows a player between games.
class SilhouetteVisibilityController final : public Component {
public:
    std::vector<Handle<SilhouetteRawImage>> Silhouettes;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Apply(int count);

    bool _isValid = false;
};

} // namespace Corvel
