/*
 * Sorts load failures by the web request found inside them. The retry and critical tests both
 * begin with that search, and a failure without a request, even a null one, counts as critical and
 * not retryable.
 */
#include "core/assets/AssetLoadErrors.h"

#include "engine/data/Enum.h"
#include "engine/runtime/Log.h"

namespace Corvel {

namespace {

constexpr std::string_view RequestAborted = "Request aborted";
constexpr int RequestTimeoutCode = 408;
constexpr int TooManyRequestsCode = 429;
constexpr int FirstServerErrorCode = 500;

} // namespace

std::string WebRequestResult::ToString() const {
    return fmt::format("{} ({}): {}", Enum::Name(Result), ResponseCode, Error);
}

std::optional<WebRequestResult> AssetLoadErrors::FindWebRequestResult(const std::exception_ptr& failure) {
    if (!failure) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const AssetDownloadError& download) {
        return download.Request;
    } catch (const std::nested_exception& outer) {
        // Goes one level deeper each time. An exception that nests nothing gives a null pointer
        // here, which ends the search at the first check.
        return FindWebRequestResult(outer.nested_ptr());
    } catch (...) {
        return std::nullopt;
    }
}

bool AssetLoadErrors::IsRetryable(const std::exception_ptr& failure) {
    const auto request = FindWebRequestResult(failure);
    if (!request || request->Result == WebRequestOutcome::DataProcessingError) {
        return false;
    }
    if (request->Result == WebRequestOutcome::ProtocolError) {
        const std::int64_t code = request->ResponseCode;
        // A 404 is final, while 408, 429 and 503 are worth another attempt. There is no upper
        // bound on the server codes.
        return code == RequestTimeoutCode || code == TooManyRequestsCode || code >= FirstServerErrorCode;
    }
    return request->Error == RequestAborted || request->ShouldRetryDownloadError;
}

bool AssetLoadErrors::IsCritical(const std::exception_ptr& failure) {
    const auto request = FindWebRequestResult(failure);
    if (!request || request->Result == WebRequestOutcome::ProtocolError ||
        request->Result == WebRequestOutcome::DataProcessingError) {
        return true;
    }
    const std::string& error = request->Error;
    // The texts must match exactly. With the retry flag unset, "Out of memory" is neither critical
    // nor retryable, whereas an aborted request is retryable whatever the flag says.
    if (error == "Unable to write data" || error == "Out of memory" || error == RequestAborted) {
        return false;
    }
    return !request->ShouldRetryDownloadError;
}

std::string AssetLoadErrors::Describe(const std::exception_ptr& failure) {
    if (const auto request = FindWebRequestResult(failure)) {
        return request->ToString();
    }
    return failure ? Log::Describe(failure) : std::string();
}

} // namespace Corvel
