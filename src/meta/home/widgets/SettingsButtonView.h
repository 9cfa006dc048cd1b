#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <utility>

namespace Corvel {

class Node;
class UIPopupView;

/// Keeps the gear of the settings button turned while the settings are open.
class SettingsButtonView final : public Component {
public:
    explicit SettingsButtonView(Handle<Node> icon) : _icon(std::move(icon)) {}

private:
    void OnStart() override;
    void OnPopupOpened(const Handle<UIPopupView>& popup);
    void OnPopupClosed(const Handle<UIPopupView>& popup);
    void TurnTo(float degrees);

    Handle<Node> _icon;
    Tween _turn;
};

} // namespace Corvel
