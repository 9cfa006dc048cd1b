/*
 * Named accessors over the stored values that FakeInviteController reads and changes.
 */
#pragma once

#include "utils/saveddata/AbstractDataModel.h"

#include <string_view>

namespace Corvel {

/// The player's progress with inviting friends, as it is stored.
class FakeInviteDataModel final : public AbstractDataModel<FakeInviteDataModel> {
public:
    // This prefix and the names below identify saved progress, so changing one would lose sight of
    // values already stored.
    static constexpr std::string_view KeyPrefix = "FakeInvite";

    int GameCount() const { return GetInt("GameCount"); }
    void SetGameCount(int count) { SetInt("GameCount", count); }

    // FakeInviteController caps this at InvitesForReward before storing it.
    int InviteSentCount() const { return GetInt("InviteSentCount"); }
    void SetInviteSentCount(int count) { SetInt("InviteSentCount", count); }

    bool HasShownAutomaticPrompt() const { return GetBool("HasShownAutomaticPrompt"); }
    void SetHasShownAutomaticPrompt(bool hasShown) { SetBool("HasShownAutomaticPrompt", hasShown); }

    // Set once the reward is being granted; it blocks further sharing and prompting.
    bool HasBeenClaimed() const { return GetBool("HasBeenClaimed"); }
    void SetHasBeenClaimed(bool isClaimed) { SetBool("HasBeenClaimed", isClaimed); }
};

} // namespace Corvel
