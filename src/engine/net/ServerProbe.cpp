/*
 * Asks a server one question by sending a POST through Http and looking only at whether a status
 * came back.
 */
#include "engine/net/ServerProbe.h"

#include "engine/net/Tls.h"

#include <memory>
#include <utility>

namespace Corvel {
namespace {

std::string HostOf(const std::string& address) {
    if (address.starts_with('[')) {
        return address.substr(1, address.find(']') - 1);
    }
    return address.substr(0, address.rfind(':'));
}

} // namespace

Task<bool> ServerProbe::AnswersAsync(ServerQuestion question, std::chrono::milliseconds timeout) {
    constexpr float MillisecondsPerSecond = 1000.f;
    // Read before the pin is moved into the trust below, since a moved-from optional still has a
    // value.
    const bool isPinned = question.Pin.has_value();
    HttpRequest request{
        .Url = "https://" + question.Address + question.Path,
        .Method = "POST",
        .Headers = std::move(question.Headers),
        .Body = std::move(question.Body),
        .TimeoutSeconds = static_cast<float>(timeout.count()) / MillisecondsPerSecond,
        .Trust = std::make_shared<Tls::ServerTrust>(HostOf(question.Address), std::move(question.Pin),
                                                    /*trustsFirstContact=*/!isPinned),
        .IsHttp2 = true,
    };
    // Passes by the online check, which could otherwise refuse the very question meant to settle
    // it. With no token given, the timeout alone bounds the wait, and 0 means no limit.
    const HttpResponse response = co_await Http::SendEvenOfflineAsync(std::move(request));
    // A status line came back over the secured connection: the server runs, whatever it made of the call.
    co_return response.StatusCode != 0;
}

} // namespace Corvel
