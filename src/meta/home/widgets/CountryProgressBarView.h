#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/kit/parts/Plate.h"

#include <string_view>

namespace Corvel {

class Image;
class Label;
class Node;
class Sprite;
class WorldV3CountryModel;
struct Color;

/// The flag and name of the country being painted, over a bar of how far that is. It floats gently.
class CountryProgressBarView final : public Component {
public:
    static Ref<CountryProgressBarView> Build(Node& parent);

    /// Shows or hides it; this hides the component's own switch.
    void SetEnabled(bool isEnabled, bool instant, float duration);
    void Hide() const;
    Task<> PlayShowAnimation();

    /// Does nothing without a country. The progress is 0..1.
    void SetCountryData(const Handle<WorldV3CountryModel>& country, float progress, const Color& color) const;
    void SetCountryData(const Ref<Sprite>& flag, std::string_view countryName, float progress,
                        const Color& color) const;
    void SetColor(const Color& color) const;

private:
    void OnDisable() override { _motion.Kill(); }
    void Grow(float duration);
    void Float();

    /// What moves, so that the node itself keeps the place where the screen put it.
    Handle<Node> _body;
    Handle<Kit::Plate> _progressFill;
    Handle<Image> _flagImage;
    Handle<Node> _flagFrame;
    Handle<Label> _countryName;
    Handle<Label> _progressText;
    Tween _motion;
};

} // namespace Corvel
