/*
 * Turns reports of server trouble into modal dialogs. A new report and a newly opened screen both
 * lead to the same method, which takes the untold reports and shows a dialog for each. While play
 * is in progress it takes nothing, so what is held back waits for a later report or screen. The
 * text of the dialog is chosen by the kind of trouble.
 */
#include "meta/home/settings/ServerTroubleNotice.h"

#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "flow/PlayInProgress.h"
#include "social/session/ServerAway.h"
#include "ui/framework/UIController.h"
#include "ui/widgets/ModalDialog.h"

namespace Corvel {

std::string ServerTroubleNotice::MessageOf(const Backend::ServerTroubleReport& report) {
    using enum Backend::ServerTroubleKind;
    switch (report.Kind) {
    case DidNotStart:
        return Localization::Translate("Server/DidNotStart");
    case DamagedData:
        return Localization::Translate("Server/Damaged");
    case NewerData:
        return Localization::Translate("Server/Newer");
    case FullDisk:
        return Localization::Translate("Server/FullDisk");
    case UnknownCertificate:
        return Localization::Translate("Server/NewCertificate", {{"ADDRESS", report.Target}});
    case NoAnswer:
        return ServerAway::Toast();
    }
    // Reached only when the kind is none of those listed; the message is then empty.
    return {};
}

void ServerTroubleNotice::OnServiceInitialize() {
    // The report handed over is ignored, since the untold ones are taken together, with those that
    // an earlier match held back.
    Backend::ServerTrouble::Reported().Subscribe(this, [this](const Backend::ServerTroubleReport&) { TellUntold(); });
    // What was reported before the home was there, such as a server that did not start, waits for the first screen:
    // a new player's is their first match's.
    if (_ui.TryGet()) {
        _ui->ScreenOpened.Subscribe(this, &ServerTroubleNotice::OnScreenOpened);
    } else {
        TellUntold();
    }
}

void ServerTroubleNotice::OnScreenOpened(const Handle<UIScreenView>&) {
    TellUntold();
}

void ServerTroubleNotice::TellUntold() {
    // This stands before the take: a report taken here and not shown would be lost to the next
    // screen.
    if (PlayInProgress::Now()) {
        return;
    }
    for (const auto& report : Backend::ServerTrouble::TakeUntold()) {
        Tell(report);
    }
}

void ServerTroubleNotice::Tell(const Backend::ServerTroubleReport& report) {
    // Climbs to the topmost node, so that the dialog hangs from the root of the scene and not from
    // the node of this component.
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
