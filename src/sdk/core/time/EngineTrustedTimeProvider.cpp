/*
 * Asks a server for the time over HTTP, either through a response header or through a JSON body. A
 * failed request or an unusable answer comes back as text in TimeAnswer, so that
 * TrustedTimeService can log it and try the next source.
 */
#include "sdk/core/time/EngineTrustedTimeProvider.h"

#include "engine/data/DateTime.h"
#include "engine/data/Json.h"
#include "engine/net/Http.h"

namespace Corvel::Sdk {
namespace {

constexpr float TimeoutSeconds = 10.f;

} // namespace

Task<TimeAnswer> EngineTrustedTimeProvider::GetTimeFromUrl(std::string url, CancellationToken token) {
    // HEAD asks for the headers alone, and the date is among them.
    const HttpResponse response =
        co_await Http::SendAsync({.Url = url, .Method = "HEAD", .TimeoutSeconds = TimeoutSeconds}, token);
    if (!response.IsSuccess()) {
        co_return {.Failure = "ERROR in Trusted Time from " + url + ": " + response.Error};
    }
    const std::string header = response.Header("date").value_or("");
    if (const auto date = DateTime::TryParse(header)) {
        co_return {.EpochSeconds = date->ToUnixSeconds()};
    }
    co_return {.Failure = "ERROR parsing date header from " + url + ": " + header};
}

Task<TimeAnswer> EngineTrustedTimeProvider::GetQuorvinTime(std::string url, CancellationToken token) {
    const HttpResponse response = co_await Http::GetAsync(url, TimeoutSeconds, token);
    if (!response.IsSuccess()) {
        co_return {.Failure = "ERROR in Quorvin Trusted Time: " + response.Error};
    }
    try {
        // Held by value, because the parsed document is a temporary that ends with this statement.
        const Json seconds = Json::Parse(response.Body)["epoch_seconds"];
        // Accepts 1 up to the last second a DateTime can hold, so 0 and negative values are
        // refused.
        if (!seconds.IsNull() && seconds.AsInt64() >= 1 && seconds.AsInt64() <= DateTime::MaxValue().ToUnixSeconds()) {
            co_return {.EpochSeconds = seconds.AsInt64()};
        }
        co_return {.Failure = "ERROR invalid epoch settings in Quorvin response: " + response.Body};
    } catch (const JsonError& error) {
        co_return {.Failure = "ERROR parsing Quorvin response: " + response.Body + ". Exception: " + error.what()};
    }
}

} // namespace Corvel::Sdk
