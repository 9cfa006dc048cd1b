#include "chests/popup/PowersChestPopupView.h"

#include "characters/discovery/CharacterDiscoveryScreenView.h"

#include <algorithm>

namespace Corvel {

void PowersChestPopupView::Initialize(const PowersChestPopupData& data) {
    _model = data.OpenModel;
    _completedCallback = data.CompletedCallback;
    _mode = data.Mode;
}

void PowersChestPopupView::OnOpen() {
    if (_mode == PowersChestPopupMode::Discovered && _model) {
        const auto found = std::ranges::find_if(_model->Characters, &PowersChestCharacterModel::IsNew);
        if (found != _model->Characters.end()) {
            _discovery->Open(found->Character,
                             WhileAlive(this,
                                        [this](bool equip) {
                                            _model->AutoEquip = equip;
                                            if (_completedCallback) {
                                                _completedCallback();
                                            }
                                        }),
                             /*skipDelays=*/true);
            return;
        }
    }
    Hide();
}

void PowersChestPopupView::Hide() {
    if (const Action callback = _completedCallback) {
        callback();
    }
}

} // namespace Corvel
