#pragma once

#include "core/async/AsyncService.h"

namespace Corvel {

class CountryInstantWinView;

/// Celebrates an arena that was painted whole, before the match ends.
class InstantWinController final : public AsyncService {
public:
    void OnServiceInitialize() override {}

    /// Unless it is cancelled it always calls back, also when the view cannot open.
    void ShowCountryInstantWin(Action callback, CancellationToken token);
    void HideCountryInstantWin();

private:
    Task<> PlayAsync(Action callback, CancellationToken token);

    Handle<CountryInstantWinView> _view;
};

} // namespace Corvel
