#pragma once

#include "core/async/AsyncService.h"
#include "ui/framework/UIOpenRequest.h"

#include <map>

namespace Corvel {

class UIView;

/// Opens the screen of the tab that the player picks in the navigation bar.
class NavScreenRoutes final : public AsyncClass {
public:
    NavScreenRoutes();

    void Listen();

private:
    /// Answers the screen, or none when it did not open.
    using Route = std::function<Task<Handle<UIView>>(UITransitionParamsPtr)>;

    void OnDispose() override;
    void AddPlainRoute(const UIViewId& screenType);
    void OnNavigateScreen(const UIViewId& from, const UIViewId& to, const UITransitionParamsPtr& transitionParams);
    static Task<> OpenNavScreenRouteAsync(Task<Handle<UIView>> opening);

    std::map<UIViewId, Route> _routes;
};

} // namespace Corvel
