#pragma once

#include "engine/async/Task.h"
#include "sdk/backupads/ZephrinRecords.h"

#include <functional>
#include <string>

namespace Corvel::Sdk {

/// The client of the publisher's cross-promotion service, which answers a waterfall of games to promote.
class ZephrinAPI {
public:
    static constexpr float TimeoutSeconds = 5.f;

    using Callback = std::function<void(const ZephrinRequestInfo&)>;

    static GetGameInfoParameters CreateDefaultGameInfoParameters(std::string format, std::string gameList,
                                                                 std::string waterfallId, bool restrictedPrivacy);
    /// The address of the request, with the query that the service expects.
    static std::string CreateGameInfoRequest(const GetGameInfoParameters& parameters);
    /// Calls one of the two once the request has ended. With no address set the request fails at once.
    static Task<> GetGameInfo(GetGameInfoParameters parameters, Callback onSuccess, Callback onFailure);
};

/// Fetches the promoted videos into the cache.
class ZephrinDownloader {
public:
    using AssetCallback = std::function<void(const std::optional<ZephrinPromotedAsset>&)>;

    /// Each asset is handed over once its video is kept, or at once when it is cached and `overrideCache` is false.
    static void DownloadWaterfall(ZephrinWaterfall& waterfall, const AssetCallback& onAssetDownloaded,
                                  bool overrideCache);
    static Task<> DownloadVideo(ZephrinPromotedAsset asset, AssetCallback onSuccess);
};

/// A debug switch that marks the service's requests as tests.
class ZephrinTestModeManager {
public:
    enum class State { Unknown = 0, Enabled = 1, Disabled = 2 };
    static constexpr std::string_view Key = "ZephrinApiTestModeKey";

    static bool IsTestModeEnabled();
    static void SetTestMode(bool enabled);
};

} // namespace Corvel::Sdk
