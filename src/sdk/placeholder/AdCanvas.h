#pragma once

#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {
class Button;
class Image;
class Label;
} // namespace Corvel

namespace Corvel::Sdk {

/// Everything of ads that can be seen, over the whole game: the banner, the cover between two ads, and the card that
/// stands in for a video. It outlives every scene.
class AdCanvas final : public Component {
public:
    /// In units of the canvas.
    static constexpr float BannerHeight = 150.f;

    /// Made on first use.
    static AdCanvas& Instance();

    /// Whether the banner has something of the game's own to show now: the team battle, while it runs and the player is
    /// on the menus, away from the battle's own screen. In a match, its bonus round included, a tap would take the
    /// player out of it, so there it has nothing.
    static bool HasHouseBanner();

    /// When `HasHouseBanner` changes.
    Event<> HouseBannerChanged;
    /// When the player taps the banner, which then opens what it shows.
    Event<> BannerTapped;

    /// Counts down in unscaled time. False when the player closed it early, which only a rewarded one allows.
    Task<bool> PlayCard(float seconds, bool isRewarded);
    void ShowLoadingAdScreen();
    void HideLoadingAdScreen();
    void SetBannerBackgroundVisibility(bool isVisible);
    void SetBannerVisible(bool isVisible);

private:
    struct CardView {
        Handle<Node> Root;
        Handle<Image> Ring;
        Handle<Label> Seconds;
        Handle<Button> Close;
    };

    static Ref<AdCanvas> Build(Node& parent);
    /// The match may begin or end, and the battle open or close, while the banner shows.
    void OnUpdate() override;
    void BuildBanner();
    void BuildCover();
    CardView BuildCard(bool isRewarded);
    void OnBannerTapped();
    /// The strip behind the banner shows only under a banner: with nothing to show, the screen keeps its full height.
    void UpdateBannerBackground();

    Handle<Node> _bannerBackground;
    Handle<Node> _banner;
    bool _isBannerBackgroundWanted = false;
    bool _hadHouseBanner = false;
    Handle<Node> _cover;
};

} // namespace Corvel::Sdk
