/*
 * Copies the scaled texture to the screen through a command list attached to the UI camera. The
 * list stays attached between frames, so RecordCopy, called before that camera renders, rewrites
 * it only when the texture has changed.
 */
#include "core/camera/RenderScaleBlitPresenter.h"

#include "core/camera/RenderScaleService.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandList.h"

namespace Corvel {

void RenderScaleBlitPresenter::Initialize(const Handle<Camera>& uiCamera) {
    if (!uiCamera || (uiCamera == _uiCamera && _commands)) {
        return;
    }
    // Has to come before the new camera is stored, since it detaches the list from the old one.
    DiscardCommands();
    _uiCamera = uiCamera;
    _commands = MakeRef<CommandList>();
    _uiCamera->AddCommandList(_commands);
    _uiCamera->BeforeRender.Subscribe(this, &RenderScaleBlitPresenter::RecordCopy);
}

bool RenderScaleBlitPresenter::IsReady() const {
    return _uiCamera && _uiCamera->IsEnabled() && _commands;
}

void RenderScaleBlitPresenter::RecordCopy() {
    const auto& service = _renderScaleService.TryGet();
    const Ref<RenderTexture> source = service && service->IsScaled() ? service->ScaledRenderTexture() : nullptr;
    if (!IsReady() || source == _lastSource) {
        return;
    }
    _lastSource = source;
    _commands->Clear();
    // Without a texture the list stays empty, and no old picture covers the screen.
    if (source) {
        _commands->Blit(source);
    }
}

void RenderScaleBlitPresenter::DiscardCommands() {
    if (_uiCamera && _commands) {
        _uiCamera->RemoveCommandList(_commands);
        _uiCamera->BeforeRender.UnsubscribeAll(this);
    }
    _commands.Reset();
    // Otherwise a new, empty list would pass for one that already copies this texture.
    _lastSource.Reset();
}

} // namespace Corvel
