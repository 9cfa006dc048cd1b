#pragma once

#include "engine/scene/Component.h"
#include "engine/text/TextStyle.h"

#include <string>
#include <vector>

namespace Corvel {

/// A look that the `material` tag of any text can ask for by name.
struct MaterialEntry {
    std::string Name;
    TextMaterial Material;
};

/// Registers the materials that the label on its node names in its text.
class TextCustomMaterialTag final : public Component {
public:
    explicit TextCustomMaterialTag(std::vector<MaterialEntry> materials) : _materials(std::move(materials)) {}

private:
    void OnEnable() override;

    std::vector<MaterialEntry> _materials;
};

} // namespace Corvel
