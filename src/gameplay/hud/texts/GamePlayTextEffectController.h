#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/texts/GamePlayTextEffectModel.h"

namespace Corvel {

class GamePlayTextEffectView;

/// Decides which announcement is shown, and clears the floating texts out of its way.
class GamePlayTextEffectController final : public Component, public IService {
public:
    /// Under the interface's canvas.
    static Ref<GamePlayTextEffectController> Build(Node& parent);

    void OnServiceInitialize() override;

    /// One that may be interrupted gives way to one that may not; its `onComplete` then runs at once.
    void ShowTextEffect(const GamePlayTextEffectModel& model, Action onComplete = {});
    void ForceStop() const;
    bool IsShowing() const;

private:
    Handle<GamePlayTextEffectView> _view;
    bool _isCurrentInterruptable = true;
};

} // namespace Corvel
