#pragma once

#include "engine/runtime/Engine.h"
#include "engine/scene/Scenes.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "sdk/QuorvinTallixInitCallbackResult.h"
#include "support/Gallery.h"
#include "support/LoopbackServer.h"

#include <optional>

namespace Corvel::Sdk {

/// An engine in which the SDK can be started, and started again on the same data, against a server on this machine.
class SdkTest : public Gallery {
protected:
    void StartSdk() {
        _outcome.reset();
        QuorvinTallix::SubscribeOnInitFinishedEvent([this](const auto& outcome) { _outcome = outcome; });
        QuorvinTallixBehaviour::Build(Scenes::Active().Root());
    }

    bool FinishStart() {
        StartSdk();
        return RunUntil([this] { return _outcome.has_value(); }, 1.f);
    }

    LoopbackServer _server;
    std::optional<QuorvinTallixInitCallbackResult> _outcome;
};

} // namespace Corvel::Sdk
