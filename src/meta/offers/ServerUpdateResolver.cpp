#include "meta/offers/ServerUpdateResolver.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/platform/Links.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
#include "meta/offers/UpdateWall.h"
#include "ui/widgets/ModalDialog.h"

#include <memory>
#include <optional>

namespace Corvel {
namespace {

using Backend::UpdateCheckResolution;

/// The server's page for the update, else the one that the game is configured with.
void OpenUpdatePage(const std::string& url) {
    std::string page = url;
    if (page.empty() && FeatureManager::Exists()) {
        page = FeatureManager::Configuration().UpdateAvailablePopup.Config().StoreLink;
    }
    if (page.empty() || !Links::Open(page)) {
        VandorLogger::LogWarning("The page of the update could not be opened");
    }
}

} // namespace

void ServerUpdateResolver::Register() {
    Backend::UpdateCheckResolverRegistry::Register(MakeRef<ServerUpdateResolver>());
}

Task<UpdateCheckResolution> ServerUpdateResolver::Resolve(Backend::UpdateCheckResponse response,
                                                          CancellationToken token) {
    if (response.Action == Backend::UpdateCheckAction::Force) {
        // Each retry of the sign-in asks again, and finds the wall that the first put up.
        UpdateWall::Show(response.UpdateUrl);
        co_return UpdateCheckResolution::Block;
    }
    const auto chosen = std::make_shared<std::optional<UpdateCheckResolution>>();
    const Handle<ModalDialog> dialog = ModalDialog::Show(
        {.Title = Localization::Translate("Update/Title"),
         .Message = Localization::Translate("Update/Recommended"),
         .Art = "rocket",
         .Choices = {
             {"Later", Localization::Translate("Update/Later"), [chosen] { *chosen = UpdateCheckResolution::Proceed; }},
             {"Update", Localization::Translate("Update/Button"), [chosen, url = response.UpdateUrl] {
                  OpenUpdatePage(url);
                  *chosen = UpdateCheckResolution::Block;
              }}}});
    // The sign-in waits for the answer, which a dialog that went with the loading scene would never give.
    Scenes::KeepAcrossScenes(dialog->Owner());
    co_await Wait::Until([chosen, dialog] { return chosen->has_value() || !dialog; }, token);
    co_return chosen->value_or(UpdateCheckResolution::Proceed);
}

} // namespace Corvel
