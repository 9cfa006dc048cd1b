/*
 * Adds each named material of the component to the shared text materials when it is enabled, then
 * refreshes the node's label.
 */
#include "core/utils/TextCustomMaterialTag.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace Corvel {

void TextCustomMaterialTag::OnEnable() {
    for (const MaterialEntry& entry : _materials) {
        if (!entry.Name.empty()) {
            TextMaterial::Register(entry.Name, entry.Material);
        }
    }
    if (const auto label = Owner().Get<Label>()) {
        label->Refresh();
    }
}

} // namespace Corvel
