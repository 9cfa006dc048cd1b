#pragma once

#include "core/signals/EventBus.h"
#include "engine/scene/Component.h"
#include "gameplay/vfx/scene/GroundplaneVariationsData.h"

namespace Corvel {

class MeshRenderer;

/// Stands by to give the ground a variation as each match starts. No variation is in use, so it changes nothing.
class GroundplaneVariationsView final : public Component {
public:
    explicit GroundplaneVariationsView(Ref<GroundplaneVariationsData> data) : _data(std::move(data)) {}

    void Setup(Handle<MeshRenderer> planeRenderer) {
        _renderer = std::move(planeRenderer);
        EventBus::GameStartedAllModes.Subscribe(this, &GroundplaneVariationsView::OnGameStarted);
    }

    void Dispose() { EventBus::GameStartedAllModes.UnsubscribeAll(this); }

private:
    void OnGameStarted(GameMode /*mode*/) {}

    Ref<GroundplaneVariationsData> _data;
    Handle<MeshRenderer> _renderer;
};

} // namespace Corvel
