#pragma once

#include "engine/async/Task.h"
#include "sdk/mediation/IMediationPlatform.h"

#include <map>
#include <set>

namespace Corvel::Sdk {

/// The mediation of a desktop. It contacts nobody and earns nothing: each of its ads is a card that says it is a
/// placeholder.
class LocalMediation final : public IMediationPlatform {
public:
    /// What a test or the debugger can make of a format.
    enum class Fault { None, NoFill, FailToShow, Hang };

    static constexpr float InterstitialSeconds = 2.f;
    static constexpr float RewardedVideoSeconds = 3.f;

    void SetFault(AdFormat format, Fault fault) { _faults[format] = fault; }

    void Initialize(const std::string& appKey, bool consent) override;
    void Load(AdFormat format) override { LoadAsync(format).Forget(); }
    void Show(AdFormat format) override;
    void HideBanner() override;
    void DestroyBanner() override { _loaded.erase(AdFormat::Banner); }
    float BannerHeight() const override;

private:
    AdUnitEvents& EventsOf(AdFormat format);
    Task<> LoadAsync(AdFormat format);
    Task<> PlayAsync(AdFormat format);
    void UpdateBanner();

    std::map<AdFormat, Fault> _faults;
    std::set<AdFormat> _loaded;
    bool _isPlaying = false;
    bool _isBannerWanted = false;
};

} // namespace Corvel::Sdk
