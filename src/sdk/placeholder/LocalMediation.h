#pragma once

#include "engine/async/Task.h"
#include "sdk/mediation/IMediationPlatform.h"

#include <map>
#include <set>

namespace Corvel::Sdk {

/// The mediation of a desktop. It contacts nobody and earns nothing: a video is a card of the game's own that counts
/// down, and a banner asks the player to another of the game's modes, or finds nothing when no mode of the moment can
/// be opened from it. It refreshes a banner by itself as the moment changes.
class LocalMediation final : public IMediationPlatform {
public:
    /// What a test or the debugger can make of a format.
    enum class Fault { None, NoFill, FailToShow, Hang };

    static constexpr float InterstitialSeconds = 2.f;
    static constexpr float RewardedVideoSeconds = 3.f;

    void SetFault(AdFormat format, Fault fault) { _faults[format] = fault; }

    void Initialize(const std::string& appKey, bool consent) override;
    void Load(AdFormat format) override;
    void Show(AdFormat format) override;
    void HideBanner() override;
    void DestroyBanner() override;
    float BannerHeight() const override;

private:
    AdUnitEvents& EventsOf(AdFormat format);
    Task<> LoadAsync(AdFormat format);
    Task<> PlayAsync(AdFormat format);
    Task<> LoadBannerAsync();
    /// A load's answer, and each refresh: the banner fills when the game has something to show in it.
    void FillBanner();
    void OnBannerTapped();
    void UpdateBanner();

    std::map<AdFormat, Fault> _faults;
    std::set<AdFormat> _loaded;
    bool _isPlaying = false;
    bool _isBannerWanted = false;
    bool _isBannerOnScreen = false;
    /// From a banner's first load until it is destroyed.
    bool _hasBanner = false;
    /// Tells one load of a banner from the next.
    int _bannerLoads = 0;
};

} // namespace Corvel::Sdk
