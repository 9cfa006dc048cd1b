#pragma once

#include "ui/framework/UIPopupView.h"

namespace Corvel {

class QuickRespawnPopupMask;
class WorldV3PlayerModel;

struct QuickRespawnPopupData : PopupData {
    Handle<WorldV3PlayerModel> KilledByPlayerModel;
};

/// Covers the arena, has the player revived, and uncovers it again.
class QuickRespawnPopupView final : public UIPopupViewWith<QuickRespawnPopupData> {
public:
    static Ref<QuickRespawnPopupView> Build(Node& parent);

    /// Stops the sequence where it is.
    Task<> HideMaskAsync();

private:
    void OnOpen() override;
    void OnClose() override { ClearMainTokenSource(); }
    Task<> StartRespawnSequence();

    Handle<QuickRespawnPopupMask> _mask;
};

} // namespace Corvel
