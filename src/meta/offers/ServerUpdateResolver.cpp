#include "meta/offers/ServerUpdateResolver.h"

#include "engine/async/Waits.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
#include "meta/offers/UpdateWall.h"
#include "ui/widgets/ModalDialog.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

using Backend::UpdateCheckResolution;

} // namespace

void ServerUpdateResolver::Register() {
    Backend::UpdateCheckResolverRegistry::Register(MakeRef<ServerUpdateResolver>());
}

Task<UpdateCheckResolution> ServerUpdateResolver::Resolve(Backend::UpdateCheckResponse response,
                                                          CancellationToken token) {
    if (response.Action == Backend::UpdateCheckAction::Force) {
        // A reload of the game asks again, and finds the wall that the first ask put up.
        UpdateWall::Show(response.UpdateUrl, UpdateWall::Asker::Server);
        co_return UpdateCheckResolution::Block;
    }
    const auto chosen = std::make_shared<std::optional<UpdateCheckResolution>>();
    const auto shown = std::make_shared<Handle<ModalDialog>>();
    const bool hasPage = !UpdateWall::UpdatePage(response.UpdateUrl).empty();
    std::vector<ModalChoice> choices{
        {"Later", Localization::Translate("Update/Later"), [chosen] { *chosen = UpdateCheckResolution::Proceed; }}};
    // Without a page, "Update" would open nothing and leave the game signed out: the dialog says how to update.
    if (hasPage) {
        // It goes once the page is open; where the desktop cannot open it, it stays with the address to copy.
        const auto onOpened = [chosen, shown] {
            *chosen = UpdateCheckResolution::Block;
            if (*shown) {
                (*shown)->Dismiss();
            }
        };
        choices.push_back({"Update", Localization::Translate("Update/Button"),
                           UpdateWall::UpdateButton(response.UpdateUrl, shown, onOpened), /*KeepsOpen=*/true});
    }
    const Handle<ModalDialog> dialog = ModalDialog::Show(
        {.Title = Localization::Translate("Update/Title"),
         .Message = Localization::Translate(hasPage ? "Update/Recommended" : "Update/RecommendedNoPage"),
         .Art = "rocket",
         .Choices = std::move(choices)});
    *shown = dialog;
    UpdateWall::FollowLanguage(*dialog, {{"Title", "Update/Title"},
                                         {"Message", hasPage ? "Update/Recommended" : "Update/RecommendedNoPage"},
                                         {"Row/Later", "Update/Later"},
                                         {"Row/Update", "Update/Button"}});
    // The sign-in waits for the answer, which a dialog that went with the loading scene would never give.
    Scenes::KeepAcrossScenes(dialog->Owner());
    co_await Wait::Until([chosen, dialog] { return chosen->has_value() || !dialog; }, token);
    co_return chosen->value_or(UpdateCheckResolution::Proceed);
}

void ServerUpdateResolver::Lift() {
    UpdateWall::TakeDown();
}

} // namespace Corvel
