#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/object/Event.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

/// Deactivates its node a while after `Init`. Another `Init` before then counts the while again from there.
class AutoDesactive final : public VandorBehaviour {
public:
    float Delay = 1.f;

    void Init() {
        _pending.Kill();
        _pending = DelayCall(Delay, [this] { Desactive(); }, TweenLink::KillOnDestroy, /*ignoreTimeScale=*/false);
    }

    void Desactive() const { Owner().SetActive(false); }

private:
    Tween _pending;
};

/// Switches other components on, or off, when it is enabled.
class UIVFXComponentEnabler final : public Component {
public:
    UIVFXComponentEnabler(bool enableIfEnabled, std::vector<Handle<Component>> components)
        : _enableIfEnabled(enableIfEnabled), _components(std::move(components)) {}

private:
    void OnEnable() override {
        for (const Handle<Component>& component : _components) {
            component->SetEnabled(_enableIfEnabled);
        }
    }

    bool _enableIfEnabled;
    std::vector<Handle<Component>> _components;
};

/// With false, keeps its node from ever showing.
class UIVFXEnabler final : public Component {
public:
    explicit UIVFXEnabler(bool enableIfEnabled) : _enableIfEnabled(enableIfEnabled) {}

private:
    void OnEnable() override { Owner().SetActive(_enableIfEnabled); }

    bool _enableIfEnabled;
};

/// Marks a node, so that it can be found.
class InfernoView final : public Component {};

} // namespace Corvel
