#include "meta/home/settings/ServerTroubleNotice.h"

#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "ui/widgets/ModalDialog.h"

namespace Corvel {

std::string ServerTroubleNotice::MessageOf(const Backend::ServerTroubleReport& report) {
    using enum Backend::ServerTroubleKind;
    switch (report.Kind) {
    case DidNotStart:
        return Localization::Translate("Server/DidNotStart");
    case DamagedData:
        return Localization::Translate("Server/Damaged");
    case UnknownCertificate:
        return Localization::Translate("Server/NewCertificate", {{"ADDRESS", report.Target}});
    }
    return {};
}

void ServerTroubleNotice::OnServiceInitialize() {
    // What was reported before the home was there, such as a server that did not start.
    TellUntold();
    Backend::ServerTrouble::Reported().Subscribe(this, [this](const Backend::ServerTroubleReport&) { TellUntold(); });
}

void ServerTroubleNotice::TellUntold() {
    for (const auto& report : Backend::ServerTrouble::TakeUntold()) {
        Tell(report);
    }
}

void ServerTroubleNotice::Tell(const Backend::ServerTroubleReport& report) {
    Node* scene = &Owner();
    while (scene->Parent()) {
        scene = scene->Parent();
    }
    ModalDialog::Build(*scene, {.Title = Localization::Translate("Server/OfflineTitle"),
                                .Message = MessageOf(report),
                                .Art = "signal",
                                .Choices = {{"Ok", Localization::Translate("Server/Ok")}}});
}

} // namespace Corvel
