/*
 * Looks a template up by key, loads it and instantiates it under a parent node.
 */
#include "powers/speed/PowerTemplate.h"

#include "engine/assets/Assets.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"

#include <string>

namespace Corvel {

Node* InstantiatePowerTemplate(std::string_view key, Node& parent) {
    // An empty key means that no effect is configured, so it gives null without the error that an
    // unknown key logs.
    if (key.empty()) {
        return nullptr;
    }
    if (!Assets::Contains(key)) {
        Log::Error("Power template not found: " + std::string(key));
        return nullptr;
    }
    const AssetHandle<TemplateAsset> handle = Assets::Load<TemplateAsset>(AssetReference(std::string(key)));
    const Ref<TemplateAsset> asset = handle.Result();
    return asset ? &asset->Instantiate(parent) : nullptr;
}

} // namespace Corvel
