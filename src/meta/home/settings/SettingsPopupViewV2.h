/*
 * Declares the settings popup, whose parts are built in a fixed order. The static Build creates
 * the nodes and fills the widget handles, OnWake subscribes to them, and OnOpen puts the stored
 * values in. A new handle must therefore be set in Build before the view is woken.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Object.h"
#include "ui/framework/UIPopupView.h"

namespace Corvel {

class Button;
class FakeInviteController;
class NakamaService;
class Node;
class RedeemCodePanel;
class ServerPanel;
class SettingsController;
class SettingsSliderHelper;

/// The player's settings, and the ways to friends, promotion codes, privacy and help.
class SettingsPopupViewV2 final : public UIPopupView {
public:
    static Ref<SettingsPopupViewV2> Build(Node& parent);

    /// Halves go to the even neighbour.
    static int ToVolumePercent(float volume);

private:
    // Needs the code and server panels to be built already, since its buttons subscribe them to
    // their clicks.
    void BuildLinks(Node& panel);

    void OnWake() override;
    void OnOpen() override;
    void ConnectVolumes();
    void ConnectSwitches();
    void RefreshFriendsButton() const;
    void OnAddFriendsClicked() const;
    void OnPrivacyClicked() const;
    void OnAccountClicked() const;
    void OnCommunityClicked() const;
    void OnHelpClicked() const;

    CachedService<SettingsController> _settings;
    CachedService<NakamaService> _nakamaService;
    CachedService<FakeInviteController> _invite;
    // The sound and music helpers are the volume kind, which follows the finger; the other two are
    // switches.
    Handle<SettingsSliderHelper> _soundSliderHelper;
    Handle<SettingsSliderHelper> _musicSliderHelper;
    Handle<SettingsSliderHelper> _hapticSliderHelper;
    Handle<SettingsSliderHelper> _minimapSliderHelper;
    Handle<Button> _addFriendsButton;
    Handle<Node> _redeemCodesButton;
    // The row around the account button, not the button itself.
    Handle<Node> _accountButton;
    Handle<Node> _communityButton;
    Handle<Node> _helpButton;
    Handle<RedeemCodePanel> _redeemCodePanel;
    Handle<ServerPanel> _serverPanel;
    // The whole percent last tracked, set on opening and after each release.
    int _trackedSoundVolume = 0;
    int _trackedMusicVolume = 0;
};

} // namespace Corvel
