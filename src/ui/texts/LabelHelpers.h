#pragma once

#include "appservices/localization/SupportedLanguage.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Corvel {

class Label;

/// Opens the link that is tapped in the label on its node. Only web and mail links open.
class HyperLinkOpener final : public Component, public IPressHandler {
public:
    void OnPointerClick(PointerEvent& event) override;

private:
    void OnWake() override;
};

/// Gives the label on its node an outline as thick as that of a label of another size.
class TextOutlineHelper final : public Component {
public:
    explicit TextOutlineHelper(Handle<Label> sizeReference) : _sizeReference(std::move(sizeReference)) {}

private:
    void OnStart() override;

    Handle<Label> _sizeReference;
};

/// Gives labels that shrink to fit one size: the smallest among them.
class FontsizeSynchronizer final : public Component {
public:
    std::vector<Handle<Label>> Labels;

    /// Fits each label again from the sizes it had at the first refresh, so that after new texts the labels grow back
    /// as far as the longest of them lets them.
    void Refresh();

private:
    struct Sizes {
        float Least = 0.f;
        float Largest = 0.f;
    };

    void OnStart() override { Refresh(); }

    std::vector<Sizes> _own;
};

/// Keeps the label on its node on one line in some languages.
class DisableWrappingForLanguages final : public Component {
public:
    explicit DisableWrappingForLanguages(std::vector<SupportedLanguage> languages)
        : _languageNoWrapping(std::move(languages)) {}

private:
    void OnEnable() override;

    std::vector<SupportedLanguage> _languageNoWrapping;
};

/// One text on several labels.
class MultiLabelText final : public Component {
public:
    std::vector<Handle<Label>> Texts;

    void SetText(const std::string& text, const std::string& prefix = {}) const;
    void SetColor(size_t index, const Color& color) const;
    void SetAllTextsColor(const Color& color) const;
};

/// Shows the game's version on the label of its node.
class VersionView final : public Component {
private:
    void OnEnable() override;
};

} // namespace Corvel
