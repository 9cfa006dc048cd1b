/*
 * Writes a plain-text message and hands it to an SMTP relay through libcurl, on the calling
 * thread. `Send` composes the whole text first; curl then pulls it piece by piece through
 * `ReadMore`, which moves a view along it. The text, the view and the list of recipients must
 * therefore live until the transfer ends. A failure that curl reports comes back as text.
 */
#include "server/accounts/Mailer.h"

#include "server/core/Settings.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Corvel::Server::Mailer {
namespace {

// A `long`, because `curl_easy_setopt` takes its value as a variadic argument and reads one of
// that type.
constexpr long TimeoutSeconds = 20;

struct Upload {
    std::string_view Remaining;
};

// Returning 0 tells curl that the message is over. With 20000 bytes left and room for 16384, the
// calls give 16384, 3616 and then 0.
size_t ReadMore(char* buffer, size_t size, size_t count, void* user) {
    auto& upload = *static_cast<Upload*>(user);
    const size_t length = std::min(size * count, upload.Remaining.size());
    std::memcpy(buffer, upload.Remaining.data(), length);
    upload.Remaining.remove_prefix(length);
    return length;
}

struct Easy {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct List {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

bool HasRelay(const Settings& settings) {
    return !settings.SmtpUrl.empty();
}

std::string Compose(const Settings& settings, const Mail& mail) {
    return fmt::format("From: {}\r\nTo: {}\r\nSubject: {}\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n{}",
                       settings.SmtpFrom, mail.To, mail.Subject, mail.Body);
}

std::optional<std::string> Send(const Settings& settings, const Mail& mail) {
    const std::unique_ptr<CURL, Easy> handle(curl_easy_init());
    if (!handle) {
        return "the mail library could not start";
    }
    auto* curl = handle.get();
    const auto message = Compose(settings, mail);
    Upload upload{message};
    const auto recipient = fmt::format("<{}>", mail.To);
    const std::unique_ptr<curl_slist, List> recipients(curl_slist_append(nullptr, recipient.c_str()));
    // The same setting fills the From header, so it must be a bare address: a display name would
    // end up inside these brackets.
    const auto sender = fmt::format("<{}>", settings.SmtpFrom);

    curl_easy_setopt(curl, CURLOPT_URL, settings.SmtpUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The code in the message is a secret: it travels encrypted, or not at all.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!settings.SmtpCaFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, settings.SmtpCaFile.c_str());
    }
    if (!settings.SmtpUser.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings.SmtpUser.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.SmtpPassword.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMore);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    // Makes curl send what `ReadMore` gives as a mail; without it, no message would be uploaded.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TimeoutSeconds);
    // Keeps curl from using signals for its timeouts, which would disturb the other threads of the
    // server.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        return curl_easy_strerror(result);
    }
    return std::nullopt;
}

} // namespace Corvel::Server::Mailer
