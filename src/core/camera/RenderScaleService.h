#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"

#include <string>

namespace Corvel {

class Camera;
class RenderTexture;

/// The share of the screen's resolution at which the world is drawn, and the texture that one camera draws it into.
class RenderScaleService final : public Object, public IService, public IDisposable, public IDebuggable {
public:
    static constexpr float MinScale = 0.65f;
    static constexpr float MaxScale = 1.f;

    Event<> OnScaleChanged;

    void OnServiceInitialize() override;
    void Dispose() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    float CurrentScale() const { return _currentScale; }
    bool IsScaled() const { return _currentScale < MaxScale; }
    void SetScale(float scale);

    const Ref<RenderTexture>& ScaledRenderTexture() const { return _texture; }
    /// Empty at full scale, and while another camera owns the texture.
    Ref<RenderTexture> AcquireScaledRT(const Handle<Camera>& camera);
    void ReleaseScaledCamera(const Handle<Camera>& camera);

private:
    bool TryTakeOwnership(Camera& camera);
    void FitTextureToScreen();
    void ReleaseTexture();
    void ReleaseTextureAndOwner();
    std::string DescribeTextureSize() const;

    float _currentScale = MaxScale;
    Ref<RenderTexture> _texture;
    Handle<Camera> _scaledCamera;
    bool _warnedInvalidScreenSize = false;
    bool _warnedMultipleScaledCameras = false;
};

} // namespace Corvel
