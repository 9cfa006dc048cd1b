#pragma once

#include "engine/assets/AssetHandle.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace Corvel {

enum class WebRequestOutcome { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

/// How the request for remote content ended.
struct WebRequestResult {
    WebRequestOutcome Result = WebRequestOutcome::ConnectionError;
    std::int64_t ResponseCode = 0;
    std::string Error{};
    /// Whether the downloader takes the error for a passing one.
    bool ShouldRetryDownloadError = false;

    std::string ToString() const;
};

/// A download of remote content that failed.
class AssetDownloadError final : public AssetError {
public:
    explicit AssetDownloadError(WebRequestResult request)
        : AssetError(request.ToString()), Request(std::move(request)) {}

    WebRequestResult Request;
};

/// Sorts the failures of loads. One can be both retryable and critical.
class AssetLoadErrors {
public:
    /// Also looks into nested exceptions.
    static std::optional<WebRequestResult> FindWebRequestResult(const std::exception_ptr& failure);
    static bool IsRetryable(const std::exception_ptr& failure);
    /// A critical failure is logged as an exception, any other as one line.
    static bool IsCritical(const std::exception_ptr& failure);
    /// For that line. Empty without a failure.
    static std::string Describe(const std::exception_ptr& failure);
};

} // namespace Corvel
