#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"

#include <vector>

namespace Corvel {

class CanvasElement;
class RectTransform;
class ScreenLayoutService;

/// Lays a list out and then switches its layout off, so that what changes inside it causes no further passes.
class LayoutElementsDisabler final : public AsyncBehaviour {
public:
    Handle<RectTransform> LayoutRoot;
    int DisableDelayFrames = 1;
    /// Of these, only groups, fitters and layout elements are switched.
    std::vector<Handle<CanvasElement>> LayoutElements;

    /// Call it after changing what the list holds.
    void RefreshLayout();

private:
    void OnEnable() override;
    void OnLayoutChanged();
    Task<> DisableAfterLayout(CancellationToken token);
    void Rebuild() const;
    void SetDriversEnabled(bool isEnabled) const;

    CachedService<ScreenLayoutService> _screenLayoutService;
    bool _isSubscribedToLayoutChanged = false;
    bool _isLayoutDirty = false;
};

} // namespace Corvel
