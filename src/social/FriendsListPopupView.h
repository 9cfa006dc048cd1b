#pragma once

#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <string>

namespace Corvel {

struct FriendsListPopupData : PopupData {
    enum class OpenMode { FriendsManagement };

    OpenMode Mode = OpenMode::FriendsManagement;
    std::string Source;
    bool Track = false;
};

/// The player's friends.
// TODO(social/friends): everything but what the settings call; it is not among the configured views
class FriendsListPopupView final : public UIPopupViewWith<FriendsListPopupData> {};

} // namespace Corvel
