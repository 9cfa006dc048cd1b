#include "meta/offers/ServerUpdateResolver.h"

#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/platform/Links.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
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
    const bool isForced = response.Action == Backend::UpdateCheckAction::Force;
    const auto chosen = std::make_shared<std::optional<UpdateCheckResolution>>();
    ModalDialogSpec wall{.Title = Localization::Translate("Update/Title"),
                         .Message = Localization::Translate(isForced ? "Update/Message" : "Update/Recommended"),
                         .Art = "rocket"};
    if (!isForced) {
        wall.Choices.push_back(
            {"Later", Localization::Translate("Update/Later"), [chosen] { *chosen = UpdateCheckResolution::Proceed; }});
    }
    wall.Choices.push_back({"Update", Localization::Translate("Update/Button"),
                            [chosen, url = response.UpdateUrl] {
                                OpenUpdatePage(url);
                                *chosen = UpdateCheckResolution::Block;
                            },
                            /*KeepsOpen=*/isForced});
    ModalDialog::Show(wall);
    if (isForced) {
        co_return UpdateCheckResolution::Block;
    }
    co_await Wait::Until([chosen] { return chosen->has_value(); }, token);
    co_return **chosen;
}

} // namespace Corvel
