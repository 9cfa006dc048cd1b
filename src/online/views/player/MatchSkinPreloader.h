#pragma once

#include "core/assets/AssetLease.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvel {
class SkinViewConfig;
} // namespace Corvel

namespace Corvel::Online {

/// Loads the look of every player of the online match once all are in, so that trains and respawns find them ready,
/// and lets them go with the scene, also those still loading.
class MatchSkinPreloader final : public Component {
public:
    bool IsPreloaded() const { return _preloaded; }
    /// How many looks it holds.
    int LoadCount() const { return static_cast<int>(_handles.size()); }

private:
    void OnUpdate() override;
    void OnDestroy() override;
    void OnUpdateView();
    Task<> Preload(std::string skinId, std::string outfitId, CancellationToken token);

    std::shared_ptr<std::function<void()>> _listener;
    std::vector<AssetLease<SkinViewConfig>> _handles;
    std::set<std::string> _keys;
    bool _preloaded = false;
    CancellationSource _lifetime;
};

} // namespace Corvel::Online
