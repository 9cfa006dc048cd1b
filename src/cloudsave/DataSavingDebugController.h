#pragma once

#include "cloudsave/account/AccountOperations.h"
#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"

namespace Corvel {

class DataSavingController;
class NakamaService;
class UIController;
class VandorDebugger;

/// The debug menu's section for sign-in and account merges: the backend environment, e-mail sign-in and its account, a
/// merge preview that times out, and a restart.
class DataSavingDebugController final : public AsyncService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    void RefreshProfilePopup();

    CachedService<VandorDebugger> _vandorDebugger;
    CachedService<DataSavingController> _dataSavingController;
    CachedService<NakamaService> _nakamaService;
    CachedService<UIController> _uiController;
    ELoginType _defaultLoginType = ELoginType::Google;
};

} // namespace Corvel
