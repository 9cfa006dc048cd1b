#pragma once

#include "meta/home/HomeScreenAuthorityChecker.h"

namespace Corvel {

/// Lets the home screen open the outfit popup of a new week, once.
class OutfitsOfferChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
    void UpdateEventButton() override;
};

} // namespace Corvel
