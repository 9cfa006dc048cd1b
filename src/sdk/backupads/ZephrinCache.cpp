#include "sdk/backupads/ZephrinCache.h"

#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <exception>

namespace Corvel::Sdk {

namespace {

constexpr std::string_view Tag = "CrossPromoZephrinCache";

bool IsUsableId(std::string_view id) {
    return !id.empty() && Paths::IsPlainFileName(std::string(id) + ".json");
}

template <class Record>
std::optional<Record> ReadRecord(std::string_view id) {
    const auto path = ZephrinCache::GetAssetPath(id);
    if (!path) {
        return std::nullopt;
    }
    try {
        const std::optional<std::string> text = Files::ReadIfExists(*path);
        if (!text) {
            return std::nullopt;
        }
        if (auto record = JsonSerializer::TryDeserialize<Record>(*text)) {
            return record;
        }
        Log::Warning(fmt::format("[{}] {} was damaged and is kept as {}", Tag, path->filename().string(),
                                 Files::SetAside(*path).string()));
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[{}] {}", Tag, error.what()));
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path ZephrinCache::Folder() {
    return Paths::Data("Cache/Zephrin");
}

std::optional<std::filesystem::path> ZephrinCache::GetAssetPath(std::string_view assetId) {
    return IsUsableId(assetId) ? std::optional(Folder() / (std::string(assetId) + ".json")) : std::nullopt;
}

std::optional<std::filesystem::path> ZephrinCache::GetVideoPath(std::string_view assetId) {
    return IsUsableId(assetId) ? std::optional(Folder() / (std::string(assetId) + ".mp4")) : std::nullopt;
}

std::optional<ZephrinWaterfall> ZephrinCache::GetWaterfall(std::string_view waterfallId) {
    return ReadRecord<ZephrinWaterfall>(waterfallId);
}

std::optional<ZephrinPromotedAsset> ZephrinCache::GetAsset(std::string_view assetId) {
    return ReadRecord<ZephrinPromotedAsset>(assetId);
}

bool ZephrinCache::IsCached(std::string_view assetId) {
    const auto asset = GetAssetPath(assetId);
    const auto video = GetVideoPath(assetId);
    return asset && video && Files::Exists(*asset) && Files::Exists(*video);
}

void ZephrinCache::SaveWaterfall(const ZephrinWaterfall& waterfall) {
    const auto path = GetAssetPath(waterfall.id);
    if (!path) {
        return;
    }
    try {
        Files::Delete(Folder());
        Files::CreateDirectories(Folder());
        Files::Replace(*path, JsonSerializer::Serialize(waterfall));
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[{}] {}", Tag, error.what()));
    }
}

void ZephrinCache::SaveAsset(ZephrinPromotedAsset& asset, std::string_view videoBytes) {
    const auto path = GetAssetPath(asset.id);
    const auto video = GetVideoPath(asset.id);
    if (!path || !video || videoBytes.empty()) {
        return;
    }
    try {
        Files::CreateDirectories(Folder());
        Files::Replace(*video, videoBytes);
        asset.videoUrl = video->string();
        Files::Replace(*path, JsonSerializer::Serialize(asset));
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[{}] {}", Tag, error.what()));
    }
}

void ZephrinCache::ClearCache() {
    try {
        Files::Delete(Folder());
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[{}] {}", Tag, error.what()));
    }
}

} // namespace Corvel::Sdk
