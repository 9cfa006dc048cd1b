#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Tls {

/// A certificate's pin: the SHA-256 of its public key, as 64 lower-case hexadecimal digits. A server that issues itself
/// a new certificate for the same key keeps its pin. None for text that holds no certificate.
std::optional<std::string> Fingerprint(std::string_view certificatePem);

/// Whether the chain (PEM, the server's own certificate first) leads to one of the system's authorities and names the
/// host, a DNS name or an address.
bool IsVouchedFor(std::string_view chainPem, std::string_view host);

struct KeyPair {
    std::string CertificatePem;
    std::string KeyPem;
};

/// A new key and a certificate that it signs itself, for ten years, in the names and addresses given.
KeyPair MakeSelfSigned(const std::vector<std::string>& names);

/// What a server shows the clients that it secures: its certificate and key.
class ServerContext {
public:
    /// Throws when the two do not parse or do not belong together.
    ServerContext(const std::string& certificatePem, const std::string& keyPem);
    ~ServerContext();
    ServerContext(const ServerContext&) = delete;
    ServerContext& operator=(const ServerContext&) = delete;

    void* Native() const { return _context; }

private:
    void* _context = nullptr;
};

/// How a game decides whether the server in front of it is the one it means, on any thread: by the fingerprint that it
/// was given or met first, or, once the server has moved to a certificate that an authority vouches for, by that.
class ServerTrust {
public:
    /// Without a pin, the first server met is trusted only when `trustsFirstContact`.
    ServerTrust(std::string host, std::optional<std::string> pin, bool trustsFirstContact = true);

    /// Decides on the chain that the server shows, leaf first.
    bool Accepts(std::string_view chainPem);

    /// The fingerprint accepted last, to be kept for the next contact.
    std::optional<std::string> Accepted() const;
    /// Set once a server has been turned away for showing another key.
    bool HasRefused() const;

    /// Makes a client's OpenSSL context (an `SSL_CTX`) decide on the servers that it meets by this trust alone, which
    /// must outlive it.
    void Judge(void* nativeClientContext);

    const std::string& Host() const { return _host; }

private:
    const std::string _host;
    const std::optional<std::string> _pin;
    const bool _trustsFirstContact;
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace Corvel::Tls
