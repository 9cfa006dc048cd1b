#include "online/party/PartyModeService.h"

#include <algorithm>

namespace Corvel {

bool PartyModeService::HasPartySeatFor(const std::string& userId) const {
    const auto isIn = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::ranges::find(ids, id) != ids.end();
    };
    if (isIn(_playersInParty, userId) || isIn(_expectedReturningPlayers, userId)) {
        return true;
    }
    const auto expectedOutside = std::ranges::count_if(
        _expectedReturningPlayers, [&](const std::string& id) { return !isIn(_playersInParty, id); });
    return std::ssize(_playersInParty) + expectedOutside < MaxPartySize;
}

} // namespace Corvel
