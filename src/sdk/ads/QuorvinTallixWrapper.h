#pragma once

#include "core/services/IService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"
#include "engine/scene/Node.h"

#include <string>

namespace Corvel {

enum class Placement;

/// The game's way to show ads.
// TODO(sdk/ads): everything but what the match calls
class QuorvinTallixWrapper final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsRvAvailable() const { return false; }
    /// Calls back at once, and at each change for as long as `owner` lives.
    void SubscribeOnRvLoadingComplete(const Object* /*owner*/, const std::function<void(bool)>& callback) {
        callback(IsRvAvailable());
    }
    void UnsubscribeOnRvLoadingComplete(const Object* /*owner*/) {}
    void ShowInterstitial(const std::function<void(bool)>& onComplete, bool /*ignoreConditions*/,
                          const std::string& /*interstitialType*/) {
        onComplete(false);
    }
    void ShowRv(const std::function<void(bool)>& onComplete, Placement, const Handle<Node>&) { onComplete(false); }
    Task<bool> ShowRvAsync(Placement, Handle<Node> /*source*/, CancellationToken) { co_return IsRvAvailable(); }
};

} // namespace Corvel
