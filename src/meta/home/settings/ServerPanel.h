#pragma once

#include "backend/client/package/ServerChoice.h"
#include "core/services/CachedService.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "ui/widgets/FieldPanel.h"

#include <string>

namespace Corvel {

class Button;
class Label;
class NakamaService;
class Node;

/// Points the game at another server, over the settings: a friend's, by its link, or back to the one that the game came
/// with. It shows that one's link too, for friends to join it by. The game starts again on the server chosen.
class ServerPanel final : public FieldPanel {
public:
    /// Covers `parent`, and is hidden at first. While it shows, it takes the place of `replaced`.
    static Ref<ServerPanel> Build(Node& parent, Node& replaced);

    void Show();

private:
    /// A field with no address in it sends nothing: the button waits for one, and Enter does nothing.
    void OnAddressChanged(const std::string& text);
    void Connect();
    /// Starts the game again on the server once it has answered; where it does not, says so and stays.
    Task<> MoveAsync(Backend::ServerChoice::Server server);
    void UseDefault();
    /// The game's own server, with the words that fit where it runs; nothing where the game has none.
    void ShowOwnLink();
    void CopyOwnLink() const;
    /// Whether the game can reach the server that it plays on, as the session's state changes while the panel shows.
    void ShowReach();
    void OnDestroy() override;

    Handle<Button> _connect;
    Handle<Label> _current;
    Handle<Label> _fingerprint;
    /// Says that the server can't be reached, so the game plays offline.
    Handle<Label> _away;
    Handle<Node> _defaultButton;
    /// The world over the panel's words, which gives its room to the own server's link where that is shown.
    Handle<Node> _globe;
    /// The game's own server's link, and what it is for.
    Handle<Node> _own;
    Handle<Label> _ownNote;
    Handle<Label> _ownLink;
    Vector2 _ownLinkRoom;
    std::string _ownLinkText;
    CachedService<NakamaService> _session;
    /// The server typed in is being asked whether it answers.
    bool _isTrying = false;
};

} // namespace Corvel
