#pragma once

#include "core/services/CachedService.h"
#include "gameplay/match/notifications/Activable.h"

namespace Corvel {

class CanvasGroup;
class GameplayController;
class Player;

/// Teaches the controls as they are first needed: steering while the first match waits for a press, and the boost when
/// there is a car to spend.
class ControlHintsView final : public Activable {
public:
    static Ref<ControlHintsView> Build(Node& parent);

    void Activate() override;
    void Deactivate() override;

private:
    void OnUpdate() override;
    void UpdateBoostHint(const Player& player);
    /// Takes the place of the hint that is up. Empty for none.
    void Show(const Handle<CanvasGroup>& hint);

    CachedService<GameplayController> _match;
    Handle<CanvasGroup> _steering;
    Handle<CanvasGroup> _boost;
    Handle<CanvasGroup> _shown;
    float _boostHintEnd = 0.f;
    bool _isActive = false;
    bool _isBoostHintDue = false;
};

} // namespace Corvel
