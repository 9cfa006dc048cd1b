#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class NavBarController;

/// Lights the shop tab's badge while the free deal is ready or an outfit deal waits to be seen.
class ShopNotificationManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void SetFreeDealAvailable(bool available);
    void SetOutfitDealHighlight(bool highlight);
    void RefreshShopNotification();

    bool IsShopNotificationShown() const { return _freeDealAvailable || _outfitDealHighlight; }

private:
    CachedService<NavBarController> _navBar;
    bool _freeDealAvailable = false;
    bool _outfitDealHighlight = false;
};

} // namespace Corvel
