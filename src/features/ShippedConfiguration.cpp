/*
 * Loads the shipped configuration into one document on first use and merges overlays into that
 * same document, so later readers see both.
 */
#include "features/ShippedConfiguration.h"

#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"

namespace Corvel {
namespace {

// `Document` is an empty object before the load begins, so overlays can still be merged when the
// file fails to load.
struct MergedConfiguration {
    MergedConfiguration() {
        Log::Guard([this] { Document = JsonSerializer::LoadAsset<Json>("config/remote.json"); });
    }

    Json Document = Json::MakeObject();
};

Json& MergedDocument() {
    return Engine::UntilShutdown<MergedConfiguration>().Document;
}

} // namespace

const Json& ShippedConfiguration::Document() {
    return MergedDocument();
}

void ShippedConfiguration::AddOverlay(const Json& overlay) {
    // Checked before the merge, so a refused overlay leaves the document as it was.
    if (!overlay.IsObject()) {
        overlay.ThrowMismatch("an object");
    }
    MergedDocument().Merge(overlay);
}

void ShippedConfiguration::AddOverlayFile(const std::filesystem::path& path) {
    AddOverlay(Json::Parse(Files::Read(path)));
}

} // namespace Corvel
