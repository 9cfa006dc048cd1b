#pragma once

#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <string>

namespace Corvel {

struct FriendsListPopupData : PopupData {
    enum class OpenMode { FriendsToInvite, FriendsManagement };

    FriendsListPopupData() = default;
    FriendsListPopupData(OpenMode mode, std::string openSource, bool trackOpening)
        : Mode(mode), OpenSource(std::move(openSource)), TrackOpening(trackOpening) {}

    OpenMode Mode = OpenMode::FriendsManagement;
    /// Where it was opened from, for analytics: "settings", "party", "auto_open", "notification".
    std::string OpenSource;
    bool TrackOpening = false;
};

/// The player's friends.
class FriendsListPopupView final : public UIPopupViewWith<FriendsListPopupData> {};

} // namespace Corvel
