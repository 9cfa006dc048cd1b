#pragma once

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Fires the first sub-emitter of the particle system on its node at an interval, while that system is in view.
class SubEmitterByTime final : public Component {
public:
    explicit SubEmitterByTime(float triggerInterval = 0.2f) : _triggerInterval(triggerInterval) {}

private:
    void OnWake() override { _particle = Owner().Get<ParticleSystem>(); }

    void OnUpdate() override {
        _timer += Time::Delta();
        if (_timer >= _triggerInterval && _particle && _particle->IsPlaying() && _particle->GetRenderer().IsVisible()) {
            _timer = 0.f;
            _particle->TriggerSubEmitter(0);
        }
    }

    Handle<ParticleSystem> _particle;
    float _triggerInterval;
    float _timer = 0.f;
};

} // namespace Corvel
