#pragma once

#include "ui/framework/UIPopupView.h"

namespace Corvel {

class Image;
class Label;
class ParticleImage;

/// The fanfare over an arena that was painted whole.
class CountryInstantWinView final : public UIPopupView {
public:
    static constexpr float Seconds = 2.f;

    static Ref<CountryInstantWinView> Build(Node& parent);

private:
    void OnOpen() override;

    Handle<Node> _rays;
    Handle<Node> _percent;
    Handle<Image> _flag;
    Handle<Label> _name;
    Handle<ParticleImage> _confetti;
};

} // namespace Corvel
