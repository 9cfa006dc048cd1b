#pragma once

#include "engine/canvas/effects/ShineEffect.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Drives the shine of a node that may be missing, or have none.
class UIShinePlayback {
public:
    static void Play(const Handle<Node>& host, bool reset) {
        if (const auto shine = Of(host)) {
            shine->SetEnabled(true);
            shine->Play(reset);
        }
    }

    /// Without `reset` it only pauses.
    static void Stop(const Handle<Node>& host, bool reset) {
        if (const auto shine = Of(host)) {
            reset ? shine->Stop() : shine->Pause();
        }
    }

    static void SetEnabled(const Handle<Node>& host, bool enabled) {
        if (const auto shine = Of(host)) {
            shine->SetEnabled(enabled);
        }
    }

private:
    static Handle<ShineEffect> Of(const Handle<Node>& host) { return host ? host->Get<ShineEffect>() : nullptr; }
};

} // namespace Corvel
