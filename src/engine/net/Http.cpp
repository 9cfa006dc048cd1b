/*
 * Runs each HTTP request as one libcurl transfer on a thread of its own and hands the answer to
 * the main thread. SendAsync asks Reachability first, then joins the path of SendEvenOfflineAsync,
 * which turns away headers with line breaks and goes on to ExchangeAsync. There a worker builds an
 * HttpExchange, whose constructor sets the options and whose Perform drives the transfer while
 * callbacks fill the response. The response is then posted to the main thread, where it completes
 * the awaited task.
 */
#include "engine/net/Http.h"

#include "engine/async/Threads.h"
#include "engine/data/Strings.h"
#include "engine/net/Reachability.h"
#include "engine/net/Tls.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <thread>

namespace Corvel {
namespace {

constexpr std::size_t MaxBodyBytes = std::size_t{64} << 20;
constexpr long MaxRedirects = 8;
constexpr int FirstErrorStatus = 400;

bool IsLoopback(std::string_view url) {
    return url.starts_with("http://127.0.0.1:") || url.starts_with("http://localhost:");
}

// A break would end the header early and send the rest as further lines of the request.
bool HasLineBreak(const HttpHeader& header) {
    return (header.Name + header.Value).find_first_of("\r\n") != std::string::npos;
}

/// One request, performed on the thread that calls `Perform`.
class HttpExchange {
public:
    explicit HttpExchange(HttpRequest request) : _request(std::move(request)) {
        ConfigureConnection();
        ConfigureMessage();
    }

    // Good for one call, as the response is moved out. The status is read even after a failure: a
    // 200 whose body passes MaxBodyBytes keeps StatusCode 200 but is a ConnectionError, so Result
    // decides, not the status.
    HttpResponse Perform(const std::stop_token& stop) {
        const CURLcode code = Transfer(stop);
        long status = 0;
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status);
        _response.StatusCode = static_cast<int>(status);
        if (code != CURLE_OK) {
            _response.Result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::TimedOut : HttpResult::ConnectionError;
            _response.Error = curl_easy_strerror(code);
        } else if (status >= FirstErrorStatus) {
            _response.Result = HttpResult::ProtocolError;
            _response.Error = Strings::Trim(fmt::format("HTTP {} {}", status, _response.ReasonPhrase));
        } else {
            _response.Result = HttpResult::Success;
        }
        return std::move(_response);
    }

private:
    // curl_easy_setopt is variadic and converts nothing, so Value must be exactly the type that
    // the option reads, hence 1L and the casts to long and curl_off_t.
    template <class Value>
    void Set(CURLoption option, Value value) {
        curl_easy_setopt(_easy.get(), option, value);
    }

    void ConfigureConnection() {
        Set(CURLOPT_URL, _request.Url.c_str());
        // Addresses come from configuration and from redirects: neither may reach files or other protocols.
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        // A request that begins with https: may not be redirected into the clear.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, _request.Url.starts_with("https:") ? "https" : "http,https");
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, MaxRedirects);
        Set(CURLOPT_NOSIGNAL, 1L);
        // 2.5 seconds become 2500; 0 stays 0, which libcurl takes as no limit.
        Set(CURLOPT_TIMEOUT_MS, static_cast<long>(_request.TimeoutSeconds * 1000.f));
        // Left unset, the option lets libcurl take a proxy from the environment; an empty one
        // rules that out.
        if (!_request.Proxy.empty() || IsLoopback(_request.Url) || _request.Trust) {
            Set(CURLOPT_PROXY, _request.Proxy.c_str());
        }
        if (_request.IsHttp2) {
            Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2_0));
        }
        if (_request.Trust) {
            // The trust checks the name itself, so that a pinned certificate needs no authority.
            Set(CURLOPT_SSL_VERIFYHOST, 0L);
            Set(CURLOPT_SSL_CTX_FUNCTION, &OnTlsContext);
            Set(CURLOPT_SSL_CTX_DATA, _request.Trust.get());
        }
    }

    // libcurl calls this before the handshake. The trust pointer stays valid because _request
    // shares its ownership until the exchange ends.
    static CURLcode OnTlsContext(CURL*, void* context, void* trust) {
        static_cast<Tls::ServerTrust*>(trust)->Judge(context);
        return CURLE_OK;
    }

    void ConfigureMessage() {
        if (_request.Method == "HEAD") {
            Set(CURLOPT_NOBODY, 1L);
        } else if (_request.Method != "GET") {
            // libcurl keeps only the pointer, so the body must stay untouched in _request until
            // the transfer ends. These fields make the request a POST; for PUT and the like the
            // method's word is then replaced.
            Set(CURLOPT_POSTFIELDS, _request.Body.data());
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.Body.size()));
            Set(CURLOPT_CUSTOMREQUEST, _request.Method == "POST" ? nullptr : _request.Method.c_str());
        }
        for (const auto& [name, value] : _request.Headers) {
            // Appending returns the list's head, new for the first header and the same afterwards.
            // Without the release, reset would free a list still in use.
            _headers.reset(curl_slist_append(_headers.release(), (name + ": " + value).c_str()));
        }
        Set(CURLOPT_HTTPHEADER, _headers.get());
        Set(CURLOPT_ACCEPT_ENCODING, "");
        Set(CURLOPT_WRITEFUNCTION, &OnBody);
        Set(CURLOPT_WRITEDATA, &_response);
        Set(CURLOPT_HEADERFUNCTION, &OnHeaderLine);
        Set(CURLOPT_HEADERDATA, &_response);
    }

    /// Through the multi interface, because only its wait can be interrupted.
    CURLcode Transfer(const std::stop_token& stop) {
        constexpr int LongestPollMilliseconds = 1000;
        const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
        // Destroyed before multi, and its destructor waits for a callback running on another
        // thread, so no wakeup reaches a freed handle. A stop between the loop's test and the poll
        // is not lost: the wakeup makes the next poll return at once.
        const std::stop_callback wake(stop, [&] { curl_multi_wakeup(multi.get()); });
        curl_multi_add_handle(multi.get(), _easy.get());
        int running = 0;
        while (curl_multi_perform(multi.get(), &running) == CURLM_OK && running > 0 && !stop.stop_requested()) {
            curl_multi_poll(multi.get(), nullptr, 0, LongestPollMilliseconds, nullptr);
        }
        // No outcome means that the loop ended before the transfer, as after a stop. The result is
        // copied out first because removing the handle invalidates the message.
        const CURLMsg* outcome = curl_multi_info_read(multi.get(), &running);
        const CURLcode code = outcome ? outcome->data.result : CURLE_ABORTED_BY_CALLBACK;
        curl_multi_remove_handle(multi.get(), _easy.get());
        return code;
    }

    static std::size_t OnBody(char* bytes, std::size_t, std::size_t count, void* response) {
        std::string& body = static_cast<HttpResponse*>(response)->Body;
        body.append(bytes, count);
        // Returning less than count makes libcurl abort with a write error. A body of exactly 64
        // MiB passes; a larger one keeps the piece that crossed the limit.
        return body.size() <= MaxBodyBytes ? count : 0;
    }

    static std::size_t OnHeaderLine(char* bytes, std::size_t, std::size_t count, void* erased) {
        auto& response = *static_cast<HttpResponse*>(erased);
        const std::string_view line(bytes, count);
        if (line.starts_with("HTTP/")) {
            // Each redirect begins another answer.
            const std::size_t reason = line.find(' ', line.find(' ') + 1);
            response.ReasonPhrase = reason == std::string_view::npos ? "" : Strings::Trim(line.substr(reason));
            response.Headers.clear();
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            response.Headers.push_back({std::string(line.substr(0, colon)), Strings::Trim(line.substr(colon + 1))});
        }
        return count;
    }

    HttpRequest _request;
    HttpResponse _response;
    // Declared before _easy so that it outlives the handle, which refers to the list without
    // copying it.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> _headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> _easy{curl_easy_init(), curl_easy_cleanup};
};

/// Requests are few, so each has a thread, which this coroutine owns and which therefore ends with the engine.
Task<HttpResponse> ExchangeAsync(HttpRequest request, CancellationToken token) {
    using Completion = CompletionSource<HttpResponse>;
    const auto completion = std::make_shared<Completion>();
    // Leaving the coroutine, even while it waits, requests a stop and joins the thread through
    // jthread's destructor.
    std::jthread thread([request = std::move(request), waiter = std::weak_ptr(completion),
                         io = std::make_unique<PendingIo>()](const std::stop_token& stop) mutable {
        // The capture's initializer runs the whole transfer here, on the worker; only the lambda's
        // body runs on the main thread. If the coroutine has gone by then, the lock fails and the
        // response is dropped.
        MainThread::Post([waiter, response = HttpExchange(std::move(request)).Perform(stop)] {
            if (const auto alive = waiter.lock()) {
                alive->TrySetResult(response);
            }
        });
        io.reset();
    });
    const auto registration = token.Register([&thread] { thread.request_stop(); });
    co_return co_await completion->GetTask();
}

} // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    const auto found = std::ranges::find_if(
        Headers, [&](const HttpHeader& each) { return Strings::EqualsIgnoreCase(each.Name, name); });
    return found == Headers.end() ? std::nullopt : std::optional(found->Value);
}

Task<HttpResponse> Http::SendAsync(HttpRequest request, CancellationToken token) {
    token.ThrowIfCancelled();
    if (!Reachability::IsOnline()) {
        // Result and StatusCode keep their defaults, ConnectionError and 0, as for a server that
        // gave no answer.
        co_return HttpResponse{.Error = Reachability::HasNetwork()
                                            ? "The game's server does not answer, so it plays offline"
                                            : "The network is not reachable"};
    }
    co_return co_await SendEvenOfflineAsync(std::move(request), token);
}

Task<HttpResponse> Http::SendEvenOfflineAsync(HttpRequest request, CancellationToken token) {
    // Runs once, at the first request, before any handle exists.
    [[maybe_unused]] static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    token.ThrowIfCancelled();
    if (std::ranges::any_of(request.Headers, HasLineBreak)) {
        co_return HttpResponse{.Error = "A header contains a line break"};
    }
    co_return co_await ExchangeAsync(std::move(request), token).WithCancellation(token);
}

Task<HttpResponse> Http::GetAsync(std::string url, float timeoutSeconds, CancellationToken token) {
    return SendAsync({.Url = std::move(url), .TimeoutSeconds = timeoutSeconds}, std::move(token));
}

} // namespace Corvel
