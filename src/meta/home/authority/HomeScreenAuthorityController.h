#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <vector>

namespace Corvel {

class HomeScreenAuthorityChecker;
class PartyModeService;
class ShortcutRouter;
class UIController;

/// Decides which feature may use the home screen: each time it is free the checkers are asked, and the first that
/// shows something wins.
class HomeScreenAuthorityController final : public Component, public IService {
public:
    /// With the game's checkers.
    static Ref<HomeScreenAuthorityController> Build(Node& parent);

    /// True when no checker showed anything.
    Event<bool> AuthorityCheckCompleted;

    void OnServiceInitialize() override;

    /// It is asked after those that were added before it.
    template <class Checker>
    Checker& AddChecker() {
        Checker& checker = Owner().Add<Checker>();
        _checkers.emplace_back(checker);
        return checker;
    }

    bool AuthorityPassFinished() const { return _isPassFinished; }
    void ForceAuthorityRun();

private:
    bool IsHomeFree() const;

    CachedService<UIController> _ui;
    CachedService<PartyModeService> _partyModeService;
    CachedService<ShortcutRouter> _shortcutRouter;
    std::vector<Handle<HomeScreenAuthorityChecker>> _checkers;
    bool _isPassFinished = false;
};

} // namespace Corvel
