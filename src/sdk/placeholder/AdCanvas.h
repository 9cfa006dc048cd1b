#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace Corvel {
class Button;
class Image;
class Label;
} // namespace Corvel

namespace Corvel::Sdk {

/// Everything of ads that can be seen, over the whole game: the banner, the cover between two ads, and the placeholder
/// card. It outlives every scene.
class AdCanvas final : public Component {
public:
    /// In units of the canvas.
    static constexpr float BannerHeight = 150.f;

    /// Made on first use.
    static AdCanvas& Instance();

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
    /// The match may begin or end after the banner showed.
    void OnUpdate() override;
    void BuildBanner();
    void BuildCover();
    CardView BuildCard(bool isRewarded);
    /// The test store's banner asks the player to the team battle while it runs and the player is on the menus,
    /// and a tap opens it; in a match, or with no battle on, it only says what it is: a tap there would lead nowhere,
    /// or out of the match.
    void ShowBannerCampaign(bool leadsToTheTeamBattle);
    void OnBannerTapped();

    Handle<Node> _bannerBackground;
    Handle<Node> _banner;
    Handle<Label> _bannerTitle;
    Handle<Label> _bannerNote;
    Handle<Button> _bannerButton;
    bool _bannerLeads = false;
    Handle<Node> _cover;
};

} // namespace Corvel::Sdk
