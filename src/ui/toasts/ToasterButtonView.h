#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "ui/components/buttons/LockShake.h"

namespace Corvel {

/// Answers a tap on a locked button with a toast and, if it has a lock icon, with a rattle.
class ToasterButtonView final : public Component {
public:
    explicit ToasterButtonView(Handle<Node> lockIcon = {}, std::string toastMessageFallback = {},
                               HapticGroups hapticGroup = HapticGroups::UiFail);

    void ShowToast(std::string_view message);
    void ShowLocalizedToast(std::string_view localizationKey);

private:
    LockShake _lock;
    std::string _toastMessageFallback;
    HapticGroups _hapticGroup;
};

} // namespace Corvel
