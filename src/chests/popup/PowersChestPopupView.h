#pragma once

#include "chests/popup/PowersChestPopupData.h"
#include "ui/framework/UIPopupView.h"

namespace Corvel {

class CharacterDiscoveryScreenView;

/// The full-screen popup in which a chest of character cards is opened, its cards dealt and a new character revealed.
class PowersChestPopupView final : public UIPopupViewWith<PowersChestPopupData> {
public:
    static Ref<PowersChestPopupView> Build(Node& parent);

    bool IsFullScreenAndOpaque() const override { return true; }
    const Handle<CharacterDiscoveryScreenView>& Discovery() const { return _discovery; }

    /// Ends the popup's work and reports back.
    void Hide();

private:
    void Initialize(const PowersChestPopupData& data) override;
    void OnOpen() override;

    Handle<CharacterDiscoveryScreenView> _discovery;
    std::shared_ptr<PowersChestOpenModel> _model;
    Action _completedCallback;
    PowersChestPopupMode _mode = PowersChestPopupMode::Normal;
};

} // namespace Corvel
