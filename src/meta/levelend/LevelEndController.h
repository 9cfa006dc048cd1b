#pragma once

#include "core/async/AsyncService.h"
#include "engine/object/Event.h"
#include "meta/levelend/LevelEndModel.h"

namespace Corvel {

class BaseLevelEndScreenView;
struct CurrencyHudOptions;

/// Opens the screen after a match, and acts on what the player chooses there.
class LevelEndController final : public AsyncService {
public:
    Event<LevelEndModel> Close;

    /// Ends the sequence that the screen is playing. Empty while the screen is closed.
    std::optional<CancellationSource> SkipToken;

    void OnServiceInitialize() override {}

    void Open(LevelEndModel model);
    void OnContinueClicked(BaseLevelEndScreenView& screen);
    void OnAutoStart(BaseLevelEndScreenView& screen, bool pressed);
    void OnRewardMultiplierClicked(BaseLevelEndScreenView& screen, int index);

    static bool IsAutoStartAllowed();
    /// Grants the saved overfill coins, if any are still owed.
    static void PayOverfill(const CurrencyHudOptions& options);

private:
    Task<> OpenAsync();
    Task<> MultiplyAsync(Handle<BaseLevelEndScreenView> screen, int index);
    /// False when it was closed already.
    bool TryClose();

    LevelEndModel _model;
    bool _isClosed = true;
    bool _isMultiplierUsed = false;
};

} // namespace Corvel
