#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"

#include <string>

namespace Corvel {

class NakamaService;

/// The debug menu's section on the backend session: its state, its account, and the environment of the next start.
class NakamaDebugger final : public AsyncService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    void DrawSession(FieldGroup& group);
    void DrawAccount(FieldGroup& group);
    void DrawEnvironment(FieldGroup& group);
    Task<> RefreshServerAccountAsync();
    void Refresh();

    CachedService<NakamaService> _session;
    std::string _serverAccountText = "Tap refresh";
};

} // namespace Corvel
