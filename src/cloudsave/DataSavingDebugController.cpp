/*
 * Fills the "DataSaving" section of the debug menu and applies what is changed there to the
 * running sign-in services. Start-up notes the current sign-in type and registers the section;
 * drawing it then builds the fields. Their callbacks run later, so they look the services up again
 * instead of keeping the handles found while drawing.
 */
#include "cloudsave/DataSavingDebugController.h"

#include "cloudsave/DataSavingController.h"
#include "cloudsave/DataSavingSettingsAsset.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "flow/GameReloader.h"
#include "meta/home/profile/AProfilePopup.h"
#include "social/session/CorvelAccountConflictResolver.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"

namespace Corvel {

using Backend::NakamaEnvironment;

void DataSavingDebugController::OnServiceInitialize() {
    // Read once, before the menu can change it, so that turning e-mail login off has a type to go
    // back to. With no controller the member keeps its declared value, Google.
    if (const Handle<DataSavingController>& controller = _dataSavingController.TryGet()) {
        _defaultLoginType = controller->LoginType();
    }
    VandorDebugger::TryAdd(this, "DataSaving", 0);
}

void DataSavingDebugController::DrawDebuggerMenu(FieldGroup& group) {
    // With no controller the section stays empty, so the fields below are drawn only when there is
    // one to act on.
    if (!_dataSavingController.TryGet()) {
        return;
    }
    const Handle<NakamaService>& session = _nakamaService.TryGet();
    // With no session the toggle shows off, just as it does for Production.
    group.ToggleField("Dev environment", session && session->EnvironmentType() == NakamaEnvironment::Development,
                      [this](bool isDevelopment) {
                          if (const Handle<NakamaService>& nakama = _nakamaService.TryGet()) {
                              nakama->SetEnvironmentType(isDevelopment ? NakamaEnvironment::Development
                                                                       : NakamaEnvironment::Production);
                          }
                      });
    // When start-up already found Email, there is no other type to return to, so the toggle is
    // left out.
    if (_defaultLoginType != ELoginType::Email) {
        group.ToggleField(
            "Use email login", _dataSavingController.Get()->LoginType() == ELoginType::Email, [this](bool useEmail) {
                _dataSavingController.Get()->SetLoginType(useEmail ? ELoginType::Email : _defaultLoginType);
                // SetLoginType only stores the value and raises no event, so an open profile popup
                // has to be told here.
                RefreshProfilePopup();
            });
    }
    // A missing controller and missing credentials both end as an empty label.
    group.LabelField("Current email:", [this] {
        const Handle<DataSavingController>& controller = _dataSavingController.TryGet();
        const auto email = controller ? controller->GetEmail() : std::nullopt;
        return email.value_or("");
    });
    const DataSavingSettingsAsset& settings = DataSavingSettingsAsset::Load();
    group.StringField("Set email", settings.DebugDefaultEmail, [this](const std::string& email) {
        _dataSavingController.Get()->SetEmailCredentials(email, DataSavingSettingsAsset::Load().TesterPassword());
        VandorDebugger::TryRefresh(this);
    });
    group.ToggleField("Simulate merge preview timeout", CorvelAccountConflictResolver::DebugSimulatePreviewTimeout(),
                      [](bool simulate) { CorvelAccountConflictResolver::SetDebugSimulatePreviewTimeout(simulate); });
    group.ButtonField("RestartGame", [] { GameReloader::ReloadGame(); });
}

void DataSavingDebugController::RefreshProfilePopup() {
    const Handle<UIController>& ui = _uiController.TryGet();
    if (!ui) {
        return;
    }
    const Handle<UIPopupView> popup = ui->CurrentPopup();
    // The cast gives null for a popup of another kind, which is then left as it is.
    if (auto* profile = dynamic_cast<AProfilePopup*>(popup.Get())) {
        profile->SetDataSavingView();
    }
}

} // namespace Corvel
