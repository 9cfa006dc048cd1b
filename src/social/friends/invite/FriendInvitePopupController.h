#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/platform/ShareSheet.h"

#include <string>
#include <vector>

namespace Corvel {

namespace Backend {
struct Friend;
} // namespace Backend

class CanvasGroup;
class FriendsService;
class Label;
class RawImage;
class Texture;
class UIButtonView;

/// A panel inside another view that shows the player's invitation link as a QR code, with a button that shares it.
class FriendInvitePopupController final : public AsyncBehaviour {
public:
    static constexpr float AppearSeconds = 0.25f;
    static constexpr float PopSeconds = 0.15f;
    /// Pixels a module of the QR code takes.
    static constexpr int ModulePixels = 8;
    static constexpr int QuietModules = 2;

    static Ref<FriendInvitePopupController> Build(Node& parent);

    void Appear(const std::string& source);
    void Disappear();
    void OnInvitePressed();
    /// The same invitation in a new mail of the player's mail program.
    void OnMailPressed();
    /// The help page, which says how friends on other computers play together.
    void OnHelpPressed();

    const std::string& InviteLink() const { return _inviteLink; }
    /// From 0, hidden, to 1, fully shown, as it fades in and out.
    float Visibility() const;

private:
    void OnWake() override;
    void OnDispose() override;
    Task<> RefreshInviteLink(CancellationToken token);
    /// Shares the link that makes a friend at once, asked for anew: the one shown may be the plain link that stands
    /// until the server has made a token, and a friend who opened that would only ask for friendship.
    Task<> ShareAsync(ShareSheet::Target target);
    void OnFriendAdded(const Backend::Friend& added);
    void InitializeQrCode();

    CachedService<FriendsService> _friendsService;
    std::string _inviteLink;
    Ref<Texture> _qrCodeTexture;

    Handle<Node> _content;
    Handle<CanvasGroup> _canvasGroup;
    Handle<RawImage> _qrCode;
    Handle<Label> _body;
    Handle<Label> _linkLabel;
    /// Where the link's start is shown, ended by an ellipsis.
    Vector2 _linkRoom{0.f};
    Handle<UIButtonView> _mainButton;
    Handle<UIButtonView> _mailButton;
    /// Shown where the link names a server on this computer alone.
    Handle<UIButtonView> _helpButton;
    std::vector<Handle<UIButtonView>> _closeButtons;
};

} // namespace Corvel
