#pragma once

#include "sdk/backupads/ZephrinRecords.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// Keeps the last waterfall, its assets and their videos between runs, in the folder "Zephrin" of the game's cache. A
/// record X lies in X.json and its video in X.mp4. Ids come from a server, so one that is no plain file name is
/// refused.
class ZephrinCache {
public:
    static std::filesystem::path Folder();

    /// Nothing for an empty, unusable or unknown id. A damaged file is set aside.
    static std::optional<ZephrinWaterfall> GetWaterfall(std::string_view waterfallId);
    static std::optional<ZephrinPromotedAsset> GetAsset(std::string_view assetId);
    static bool IsCached(std::string_view assetId);
    /// Replaces the whole folder with the one waterfall.
    static void SaveWaterfall(const ZephrinWaterfall& waterfall);
    /// Keeps the video, and the asset with its path.
    static void SaveAsset(ZephrinPromotedAsset& asset, std::string_view videoBytes);
    static void ClearCache();

    static std::optional<std::filesystem::path> GetAssetPath(std::string_view assetId);
    static std::optional<std::filesystem::path> GetVideoPath(std::string_view assetId);
};

} // namespace Corvel::Sdk
