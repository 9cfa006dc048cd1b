/*
 * Puts up one modal dialog that asks for an update, and runs the button that opens the page or
 * copies its address. The dialog's handle sits in a holder that lives until shutdown, and showing,
 * taking down and asking whether it is up go through it. A press runs as a coroutine over state
 * shared with the button, so what one press finds out changes what the next one does. The texts
 * are tied to their terms after the dialog is built, as it may outlive the language it was built
 * in.
 */
#include "meta/offers/UpdateWall.h"

#include "backend/client/package/ServerChoice.h"
#include "core/logging/VandorLogger.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Links.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
#include "sdk/analytics/TrackingHelper.h"
#include "ui/widgets/ModalDialog.h"

#include <fmt/format.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

struct Wall {
    Handle<ModalDialog> Dialog;
};

// The first click goes out as "update_button_first" without a number; the third goes out as
// "update_button_repeat" with click_number 3.
void TrackUpdateClick(int clickNumber) {
    TrackingParameters parameters{{"app_version", Application::Version}};
    if (clickNumber > 1) {
        parameters["click_number"] = clickNumber;
    }
    TrackingHelper::TrackClick(clickNumber > 1 ? "update_button_repeat" : "update_button_first", /*isRv=*/false,
                               parameters);
}

struct PageButton {
    std::string UpdateUrl;
    UpdatePageView View;
    Action OnOpened;
    bool IsOpening = false;
    /// The desktop could not open the page: the button copies its address.
    bool IsCopying = false;
};

// The shared pointer is taken by value, so the state lives through the wait even if the dialog and
// its button go meanwhile.
Task<> PressAsync(std::shared_ptr<PageButton> button) {
    // Looked up at each press, so a store link that has changed in the configuration since the
    // last one is followed.
    const std::string page = UpdateWall::UpdatePage(button->UpdateUrl);
    // Nothing sets this back: once opening has failed, the button copies for the rest of its life.
    if (button->IsCopying) {
        Clipboard::SetText(page);
        if (button->View.Copied) {
            button->View.Copied();
        }
        co_return;
    }
    // A second press while the page is still opening ends here. The flag falls as soon as the wait
    // is over, before the callbacks run.
    if (std::exchange(button->IsOpening, true)) {
        co_return;
    }
    const bool isOpened = !page.empty() && co_await Links::OpenAsync(page);
    button->IsOpening = false;
    if (isOpened) {
        if (button->OnOpened) {
            button->OnOpened();
        }
        co_return;
    }
    VandorLogger::Log("The desktop could not open the page of the update; its address is offered to copy");
    // An empty page skips the opening and lands here as a failure. It must not switch to copying,
    // or the next press would put an empty text on the clipboard.
    if (page.empty()) {
        co_return;
    }
    button->IsCopying = true;
    if (button->View.CouldNotOpen) {
        button->View.CouldNotOpen(page);
    }
}

} // namespace

Action UpdateWall::UpdateButton(std::string updateUrl, UpdatePageView view, Action onOpened) {
    auto button = std::make_shared<PageButton>(
        PageButton{.UpdateUrl = std::move(updateUrl), .View = std::move(view), .OnOpened = std::move(onOpened)});
    return [button] { PressAsync(button).Forget(); };
}

// The button is made before its dialog exists, so it takes a shared slot for the handle and reads
// it only when something has to be shown. While the slot is empty, or once the dialog is gone, the
// texts are left alone.
Action UpdateWall::UpdateButton(std::string updateUrl, std::shared_ptr<Handle<ModalDialog>> dialog, Action onOpened) {
    UpdatePageView view{
        .CouldNotOpen =
            [dialog](const std::string& page) {
                if (const Handle<ModalDialog>& shown = *dialog) {
                    FollowLanguage(*shown, {{"Message", "Update/CouldNotOpen"}, {"Row/Update", "Update/CopyAddress"}});
                    shown->ShowDetail(page);
                }
            },
        .Copied =
            [dialog] {
                if (const Handle<ModalDialog>& shown = *dialog) {
                    FollowLanguage(*shown, {{"Row/Update", "CopiedClipboardToast"}});
                }
            }};
    return UpdateButton(std::move(updateUrl), std::move(view), std::move(onOpened));
}

Handle<ModalDialog> UpdateWall::Show(const std::string& updateUrl, Asker asker) {
    // A reference into the holder, not a copy: the assignment further down is what makes the wall
    // known to later calls.
    Handle<ModalDialog>& wall = Engine::UntilShutdown<Wall>().Dialog;
    // The wall that stands is returned as it is; the page and the asker of this call are ignored.
    if (wall) {
        return wall;
    }
    TrackingHelper::TrackShow("update_available_popup", {{"app_version", Application::Version}});
    const std::string page = UpdatePage(updateUrl);
    std::vector<ModalChoice> choices;
    const bool hasWayBack =
        asker == Asker::Server && Backend::ServerChoice::Chosen() && Backend::ServerChoice::HasOwnServer();
    if (hasWayBack) {
        // It stands until the game starts again there.
        const Action goBack = [] {
            // The choice is cleared before the restart, so that the game does not come up on the
            // same server again.
            Backend::ServerChoice::Clear();
            Application::Restart();
        };
        choices.push_back({"Default", Localization::Translate("Server/Default"), goBack, /*KeepsOpen=*/true});
    }
    const auto shown = std::make_shared<Handle<ModalDialog>>();
    if (!page.empty()) {
        // The count is behind a shared pointer, so copies of this action go on with one count
        // rather than each starting at zero.
        const Action onUpdate = [press = UpdateButton(updateUrl, shown), clicks = std::make_shared<int>(0)] {
            TrackUpdateClick(++*clicks);
            press();
        };
        choices.push_back({"Update", Localization::Translate("Update/Button"), onUpdate, /*KeepsOpen=*/true});
    }
    // With no page to go to, as for a game installed from its package, the player updates the way they installed.
    // On a server that the player chose, a friend's, it is that server which asks, not the game's own.
    const auto chosen = asker == Asker::Server ? Backend::ServerChoice::Chosen() : std::nullopt;
    // Four texts: a chosen server or the game itself asks, each with or without a page. Only the
    // server's texts need the address, which is otherwise empty.
    const char* message = chosen ? (page.empty() ? "Update/ServerMessageNoPage" : "Update/ServerMessage")
                                 : (page.empty() ? "Update/MessageNoPage" : "Update/Message");
    // Captures by value, since the label keeps this function long after the call has returned.
    const auto composeMessage = [message, address = chosen ? chosen->Address : std::string()] {
        return Localization::Translate(message, {{"ADDRESS", address}});
    };
    wall = ModalDialog::Show({.Title = Localization::Translate("Update/NeededTitle"),
                              .Message = composeMessage(),
                              .Art = "rocket",
                              .Choices = std::move(choices)});
    *shown = wall;
    // It stays for the whole run, through any change of language.
    FollowLanguage(
        *wall, {{"Title", "Update/NeededTitle"}, {"Row/Update", "Update/Button"}, {"Row/Default", "Server/Default"}});
    // The message takes a parameter, which a plain term cannot carry, so its label gets the
    // function and composes the text anew.
    if (const Handle<Node> text = wall->Owner().Find("Canvas/Panel/Message")) {
        if (const Handle<Label> label = text->GetInChildren<Label>()) {
            label->SetLocalizedText(composeMessage);
        }
    }
    Node& node = wall->Owner();
    node.SetName(NodeName);
    // The scene that is active now may be the loading one, which goes as soon as the game has loaded.
    Scenes::KeepAcrossScenes(node);
    return wall;
}

std::string UpdateWall::UpdatePage(const std::string& updateUrl) {
    // An address that is given wins. Before the feature manager exists there is no configuration
    // to read, so the empty address goes back as it came.
    if (!updateUrl.empty() || !FeatureManager::Exists()) {
        return updateUrl;
    }
    return FeatureManager::Configuration().UpdateAvailablePopup.Config().StoreLink;
}

// "Row/Update" is looked up as "Canvas/Panel/Row/Update". A path that is not there is skipped, so
// callers may name buttons that this dialog was built without, such as "Row/Default".
void UpdateWall::FollowLanguage(const ModalDialog& dialog,
                                std::initializer_list<std::pair<std::string_view, std::string_view>> terms) {
    for (const auto& [path, term] : terms) {
        if (const Handle<Node> part = dialog.Owner().Find(fmt::format("Canvas/Panel/{}", path))) {
            if (const Handle<Label> label = part->GetInChildren<Label>()) {
                label->SetTerm(term);
            }
        }
    }
}

void UpdateWall::TakeDown() {
    // The holder is emptied before the dialog is dismissed, so the wall already counts as down
    // while it closes, and a second call finds nothing to do.
    if (const Handle<ModalDialog> wall = std::exchange(Engine::UntilShutdown<Wall>().Dialog, {})) {
        wall->Dismiss();
    }
}

bool UpdateWall::IsUp() {
    return static_cast<bool>(Engine::UntilShutdown<Wall>().Dialog);
}

} // namespace Corvel
