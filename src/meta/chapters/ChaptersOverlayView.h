#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Node;

/// The chapter's level and currency, over the menus.
// TODO(meta/chapters): everything but what the home screen calls
class ChaptersOverlayView final : public Component, public IService {
public:
    void OnServiceInitialize() override {}

    void SetLevelPanelEnabled(bool /*isEnabled*/, bool /*instant*/) {}
    void RefreshLevelPanel() {}
    void StickWithTransform(Node& /*target*/, float /*duration*/) {}
};

} // namespace Corvel
