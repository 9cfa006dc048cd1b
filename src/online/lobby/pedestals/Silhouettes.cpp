/*
 * Renders silhouettes into one texture per layer name and puts them on the lobby's images. The
 * pending count of the pedestals drives it: above zero the cameras draw and the images are shown,
 * at zero both stop. A camera publishes its texture in a shared map and raises an event; an image
 * reads the map when enabled and follows the event afterwards, with its own texture as the
 * fallback. Prewarming creates the textures before any camera draws. A texture has to be withdrawn
 * before it is released, so that the images let go of it first.
 */
#include "online/lobby/pedestals/Silhouettes.h"

#include "engine/canvas/RawImage.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "online/lobby/pedestals/PartyPedestal.h"

#include <algorithm>

namespace Corvel {

namespace {

// One instance serves all cameras and images. The map holds a single texture per layer, so of two
// cameras on the same layer the last to publish wins.
struct SharedState {
    std::map<std::string, Ref<RenderTexture>> runtimeTextures;
    std::vector<Handle<SilhouetteCamera>> activeCameras;
    bool isPrewarmed = false;
    Event<const std::string&, const Ref<RenderTexture>&> textureChanged;
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

void Publish(const std::string& layer, const Ref<RenderTexture>& texture) {
    // The map is written before the event is raised, so a listener that calls TryGetTexture
    // already finds the new texture.
    Shared().runtimeTextures[layer] = texture;
    Shared().textureChanged.Raise(layer, texture);
}

} // namespace

Event<const std::string&, const Ref<RenderTexture>&>& SilhouetteCamera::OnTextureChanged() {
    return Shared().textureChanged;
}

Ref<RenderTexture> SilhouetteCamera::TryGetTexture(const std::string& layerName) {
    const auto found = Shared().runtimeTextures.find(layerName);
    return found == Shared().runtimeTextures.end() ? Ref<RenderTexture>{} : found->second;
}

void SilhouetteCamera::Prewarm() {
    Shared().isPrewarmed = true;
    // The loop runs over a copy because EnsureTexture raises an event, and a listener that enables
    // or disables a camera would change the list underneath it. Cameras enabled later see the flag
    // in OnEnable and make their texture there.
    for (const auto& camera : std::vector(Shared().activeCameras)) {
        if (camera) {
            camera->EnsureTexture();
        }
    }
}

void SilhouetteCamera::ClearPrewarm() {
    if (!std::exchange(Shared().isPrewarmed, false)) {
        return;
    }
    for (const auto& camera : std::vector(Shared().activeCameras)) {
        // A camera that is drawing for a pending player keeps its texture; only those held ready
        // by the prewarm alone give theirs up.
        if (camera && !camera->_isRendering) {
            camera->Withdraw();
            camera->Release();
        }
    }
}

bool SilhouetteCamera::IsPrewarmed() {
    return Shared().isPrewarmed;
}

void SilhouetteCamera::ResetRuntimeTextures() {
    Shared().runtimeTextures.clear();
    Shared().activeCameras.clear();
    Shared().textureChanged.Clear();
    Shared().isPrewarmed = false;
}

// At a scale of 0.5 a screen of 1125 by 2436 gives 562.5 and 1218, which becomes 562 by 1218. A
// screen of zero size still gives 1 by 1.
Vector2Int SilhouetteCamera::TargetSize(Vector2Int screen, float resolutionScale) {
    const auto side = [resolutionScale](int pixels) {
        return std::max(1, Math::RoundToInt(static_cast<double>(pixels) * static_cast<double>(resolutionScale)));
    };
    return {side(screen.x), side(screen.y)};
}

void SilhouetteCamera::OnWake() {
    _camera = Owner().Get<Camera>();
    if (_camera) {
        // The texture assigned to the camera serves only as a pattern for depth, samples, filter
        // and wrap. It is taken off the camera, which stays disabled until a player is pending.
        _templateTexture = _camera->TargetTexture();
        _camera->SetTargetTexture(nullptr);
        _camera->SetEnabled(false);
    }
    _resolvedLayerName = LayerName;
    // Without a given name, the layer is taken from the camera only when the choice is
    // unambiguous. Seeing one named layer settles it; seeing none or two leaves the name empty and
    // the component invalid. Unnamed layers are not counted.
    if (_resolvedLayerName.empty() && _camera) {
        int named = 0;
        for (int layer = 0; layer < RenderLayers::Count; ++layer) {
            const std::string_view name = RenderLayers::LayerToName(layer);
            if (_camera->SeesLayer(layer) && !name.empty()) {
                ++named;
                _resolvedLayerName = name;
            }
        }
        if (named != 1) {
            _resolvedLayerName.clear();
        }
    }
    if (!_templateTexture) {
        Log::Error("SilhouetteCamera is missing a template render texture.");
    } else if (_resolvedLayerName.empty()) {
        Log::Error("SilhouetteCamera is missing a layer name.");
    }
    _isValid = _camera && _templateTexture && !_resolvedLayerName.empty();
    if (!_isValid) {
        SetEnabled(false);
    }
}

void SilhouetteCamera::OnEnable() {
    if (!_isValid) {
        return;
    }
    Shared().activeCameras.emplace_back(*this);
    PartyPedestal::OnPendingCountChanged().Subscribe(this, &SilhouetteCamera::OnPendingCountChanged);
    // The event reports changes only, so the present count is applied by hand. At zero this
    // returns early, which is why the prewarm needs its own check below.
    OnPendingCountChanged(PartyPedestal::PendingCount());
    if (Shared().isPrewarmed && !_isRendering) {
        EnsureTexture();
    }
}

void SilhouetteCamera::OnDisable() {
    if (!_isValid) {
        return;
    }
    std::erase_if(Shared().activeCameras, [this](const auto& camera) { return !camera || camera.Get() == this; });
    PartyPedestal::OnPendingCountChanged().Unsubscribe(this, &SilhouetteCamera::OnPendingCountChanged);
    _isRendering = false;
    _camera->SetEnabled(false);
    // Withdraw recognises its map entry by _runtimeTexture, which Release empties, so the two
    // cannot change places.
    Withdraw();
    Release();
}

void SilhouetteCamera::OnPendingCountChanged(int count) {
    // Only the step between zero and more matters: going from 1 to 2 changes nothing, going from 2
    // to 0 stops the drawing.
    const bool rendering = count > 0;
    if (rendering == _isRendering) {
        return;
    }
    _isRendering = rendering;
    if (rendering) {
        _camera->SetEnabled(true);
        EnsureTexture();
        return;
    }
    // The prewarm ends here as well; were the flag left set, the next OnUpdate would create again
    // the texture released below.
    Shared().isPrewarmed = false;
    _camera->SetEnabled(false);
    Withdraw();
    Release();
}

void SilhouetteCamera::OnUpdate() {
    if (_isValid && (_isRendering || Shared().isPrewarmed)) {
        // Asking on each update lets the texture follow a change of screen size. While the size is
        // unchanged the call returns without allocating.
        EnsureTexture();
    }
}

void SilhouetteCamera::EnsureTexture() {
    const Vector2Int size = TargetSize({Screen::Width(), Screen::Height()}, ResolutionScale);
    if (_runtimeTexture && _runtimeTexture->Width() == size.x && _runtimeTexture->Height() == size.y) {
        return;
    }
    // The old texture is not withdrawn here. Publish overwrites its map entry at the end, so the
    // images pass straight to the new one without showing their fallback in between.
    Release();
    auto texture =
        MakeRef<RenderTexture>(size.x, size.y, _templateTexture->HasDepth() ? 24 : 0, _templateTexture->Samples());
    texture->SetFilter(_templateTexture->Filter());
    texture->SetWrap(_templateTexture->Wrap());
    // A prewarmed texture may be on show before its camera has drawn anything, so it must not
    // start with undefined contents.
    Rendering::Clear(texture.Get(), Colors::Clear);
    _runtimeTexture = texture;
    _camera->SetTargetTexture(texture);
    Publish(_resolvedLayerName, texture);
}

void SilhouetteCamera::Withdraw() {
    auto& textures = Shared().runtimeTextures;
    const auto found = textures.find(_resolvedLayerName);
    // The entry is removed only if it is still this camera's own. Another camera may have
    // published for the same layer since, and its texture has to stay.
    if (found == textures.end() || found->second != _runtimeTexture || !_runtimeTexture) {
        return;
    }
    textures.erase(found);
    Shared().textureChanged.Raise(_resolvedLayerName, Ref<RenderTexture>{});
}

void SilhouetteCamera::Release() {
    if (_camera) {
        _camera->SetTargetTexture(nullptr);
    }
    if (_runtimeTexture) {
        // The memory is freed explicitly because other holders may still keep a reference to the
        // texture object.
        _runtimeTexture->ReleaseMemory();
    }
    _runtimeTexture = {};
}

void SilhouetteRawImage::OnWake() {
    _rawImage = Owner().Get<RawImage>();
    _fallbackTexture = _rawImage ? _rawImage->MainTexture() : Ref<Texture>{};
    if (LayerName.empty()) {
        Log::Error("SilhouetteRawImage is missing a layer name.");
    }
    _isValid = _rawImage && !LayerName.empty();
    if (!_isValid) {
        SetEnabled(false);
    }
}

void SilhouetteRawImage::OnEnable() {
    if (!_isValid) {
        return;
    }
    SilhouetteCamera::OnTextureChanged().Subscribe(this, &SilhouetteRawImage::OnTextureChanged);
    // The camera may have published before this image was enabled, so the current texture is
    // fetched at once instead of waiting for the next event.
    OnTextureChanged(LayerName, SilhouetteCamera::TryGetTexture(LayerName));
}

void SilhouetteRawImage::OnDisable() {
    if (!_isValid) {
        return;
    }
    SilhouetteCamera::OnTextureChanged().Unsubscribe(this, &SilhouetteRawImage::OnTextureChanged);
    _rawImage->SetTexture(_fallbackTexture);
}

void SilhouetteRawImage::OnTextureChanged(const std::string& layerName, const Ref<RenderTexture>& texture) {
    if (layerName != LayerName) {
        return;
    }
    _rawImage->SetTexture(texture ? Ref<Texture>(texture) : _fallbackTexture);
}

// Copies only the pose and projection. The target texture and the layers this camera sees remain
// its own, which lets it draw other things from the same viewpoint.
void CameraMirror::OnLateUpdate() {
    const auto camera = Owner().Get<Camera>();
    if (!Source || !camera) {
        return;
    }
    Node& source = Source->Owner();
    Owner().SetPosition(source.Position());
    Owner().SetRotation(source.Rotation());
    camera->SetOrthographic(Source->IsOrthographic());
    camera->SetOrthographicSize(Source->OrthographicSize());
    camera->SetFieldOfView(Source->FieldOfView());
    camera->SetClipPlanes(Source->NearClip(), Source->FarClip());
}

void SilhouetteVisibilityController::OnWake() {
    if (Silhouettes.empty()) {
        Log::Error("SilhouetteVisibilityController has no SilhouetteRawImage references assigned.");
        SetEnabled(false);
        return;
    }
    _isValid = true;
}

void SilhouetteVisibilityController::OnEnable() {
    if (!_isValid) {
        return;
    }
    PartyPedestal::OnPendingCountChanged().Subscribe(this, &SilhouetteVisibilityController::Apply);
    Apply(PartyPedestal::PendingCount());
}

void SilhouetteVisibilityController::OnDisable() {
    if (_isValid) {
        PartyPedestal::OnPendingCountChanged().Unsubscribe(this, &SilhouetteVisibilityController::Apply);
    }
}

// Nodes already in the wanted state are left alone, so a count going from 1 to 2 does not touch
// the images.
void SilhouetteVisibilityController::Apply(int count) {
    for (const auto& image : Silhouettes) {
        if (image && image->Owner().ActiveSelf() != (count > 0)) {
            image->Owner().SetActive(count > 0);
        }
    }
}

} // namespace Corvel
