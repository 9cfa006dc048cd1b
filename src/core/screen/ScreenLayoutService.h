#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Announces each change of the screen's size or safe area, a frame later, when the canvases have followed it.
class ScreenLayoutService final : public Object, public IService, public IDisposable {
public:
    Event<> LayoutChanged;

    void OnServiceInitialize() override;
    void Dispose() override;

private:
    Handle<Node> _listener;
};

} // namespace Corvel
