#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Corvel::Server {

/// The least mail relay that a server can hand its codes to, on loopback: it speaks SMTP, offers STARTTLS with a
/// certificate of its own when asked to, and keeps the one message it is given.
class SmtpRelay {
public:
    /// Without TLS it offers no STARTTLS, as a relay that would take the code in clear.
    explicit SmtpRelay(bool offersTls);
    ~SmtpRelay();
    SmtpRelay(const SmtpRelay&) = delete;
    SmtpRelay& operator=(const SmtpRelay&) = delete;

    std::uint16_t Port() const { return _port; }
    /// The relay's certificate, for the server to trust it by.
    const std::string& CertificatePem() const { return _certificatePem; }

    /// The message's text after DATA, once the client has sent it whole.
    std::string Received() const;
    /// Whether the message came after the TLS handshake.
    bool WasEncrypted() const { return _wasEncrypted; }

private:
    void Serve();

    int _listener = -1;
    std::uint16_t _port = 0;
    bool _offersTls;
    std::string _certificatePem;
    std::string _keyPem;
    mutable std::mutex _mutex;
    std::string _received;
    std::atomic<bool> _wasEncrypted = false;
    std::thread _thread;
};

} // namespace Corvel::Server
