#include "sdk/remoteconfig/DravelManager.h"

#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"
#include "features/ShippedConfiguration.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

std::vector<std::string> DravelManager::GetSegmentationUuidsAsList() {
    return Strings::SplitNonEmpty(ShippedConfiguration::Document()["Quorvin_Config"]["SegmentIds"].AsString(), ",");
}

std::span<const Json> DravelManager::ItemsOf(std::string_view className) {
    const Json& items = ShippedConfiguration::Document()[className];
    return items.IsObject() ? std::span(&items, 1) : std::span(items.Items());
}

bool DravelManager::TryReadItem(const Json& json, const JsonBinding& item) {
    try {
        item.Read(json);
        return true;
    } catch (const JsonError& error) {
        Log::Error(fmt::format("Error when deserializing object: {} {}", json.Dump(), error.what()));
        return false;
    }
}

} // namespace Corvel::Sdk
