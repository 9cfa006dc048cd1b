#pragma once

#include "engine/object/Object.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel {

class ModalDialog;

/// How a view shows what its Update button ran into.
struct UpdatePageView {
    /// The desktop could not open `page`: the view says so and shows the address, which the button copies from now on.
    std::function<void(const std::string& page)> CouldNotOpen;
    /// The address was copied.
    Action Copied;
};

/// The one dialog that stops a version too old to play, whether its configuration or its server says so. It goes up
/// once, stands over every scene and loading screen, outlives a reload of the game, and has no way past: on a friend's
/// server, only the way back to the game's own.
class UpdateWall final {
public:
    /// Who asks for the update: the game's configuration, or the server that it plays on.
    enum class Asker { Configuration, Server };

    /// Puts the wall up, unless it is up already. `updateUrl` is where its button leads; empty for the configured
    /// store page. Without either, the wall says how to update, and has no button that would lead nowhere. A friend's
    /// server that asks leaves the way back to the game's own, which may not.
    static Handle<ModalDialog> Show(const std::string& updateUrl, Asker asker = Asker::Configuration);
    /// Only for a wall that the server has lifted since the start that kept its answer: no other wall goes.
    static void TakeDown();
    static bool IsUp();
    /// The server's page for the update, else the store page that the game is configured with; empty when there is
    /// neither, and the player is told how to update instead.
    static std::string UpdatePage(const std::string& updateUrl);
    /// What a dialog's Update button does: it opens the page, and then calls `onOpened`. Where the desktop cannot open
    /// it, the dialog says so and shows the address, and from then on the button copies the address.
    static Action UpdateButton(std::string updateUrl, std::shared_ptr<Handle<ModalDialog>> dialog,
                               Action onOpened = {});
    /// The same button, for a view other than a dialog.
    static Action UpdateButton(std::string updateUrl, UpdatePageView view, Action onOpened = {});
    /// Gives the texts of a dialog about the update their terms, by the paths of their nodes under it, so that a
    /// dialog that stands for the rest of the run follows a change of language.
    static void FollowLanguage(const ModalDialog& dialog,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> terms);
    /// The name of its node, which a reload of the game keeps.
    static constexpr const char* NodeName = "UpdateWall";
};

} // namespace Corvel
