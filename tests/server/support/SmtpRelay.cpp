#include "server/support/SmtpRelay.h"

#include "engine/net/Tls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string_view>

namespace Corvel::Server {
namespace {

constexpr int WaitMilliseconds = 20'000;

/// One line of the conversation, over the socket or over TLS once the client has started it.
class Line {
public:
    explicit Line(int socket) : _socket(socket) {}
    ~Line() {
        if (_tls) {
            SSL_free(_tls);
        }
    }

    void StartTls(SSL_CTX* context) {
        _tls = SSL_new(context);
        SSL_set_fd(_tls, _socket);
        if (SSL_accept(_tls) != 1) {
            throw std::runtime_error("the client's TLS handshake failed");
        }
    }

    bool IsEncrypted() const { return _tls != nullptr; }

    void Send(std::string_view text) const {
        const std::string line = std::string(text) + "\r\n";
        const int sent = _tls ? SSL_write(_tls, line.data(), static_cast<int>(line.size()))
                              : static_cast<int>(::send(_socket, line.data(), line.size(), MSG_NOSIGNAL));
        if (sent != static_cast<int>(line.size())) {
            throw std::runtime_error("the client went away");
        }
    }

    /// Without its line end; throws when the client goes away or is silent too long.
    std::string Read() {
        for (;;) {
            if (const auto end = _buffer.find("\r\n"); end != std::string::npos) {
                std::string line = _buffer.substr(0, end);
                _buffer.erase(0, end + 2);
                return line;
            }
            char chunk[4096];
            if (!_tls || SSL_pending(_tls) == 0) {
                pollfd ready{_socket, POLLIN, 0};
                if (::poll(&ready, 1, WaitMilliseconds) != 1) {
                    throw std::runtime_error("the client fell silent");
                }
            }
            const int got =
                _tls ? SSL_read(_tls, chunk, sizeof chunk) : static_cast<int>(::recv(_socket, chunk, sizeof chunk, 0));
            if (got <= 0) {
                throw std::runtime_error("the client went away");
            }
            _buffer.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int _socket;
    SSL* _tls = nullptr;
    std::string _buffer;
};

bool StartsWith(std::string_view line, std::string_view command) {
    return line.size() >= command.size() &&
           std::equal(command.begin(), command.end(), line.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

} // namespace

SmtpRelay::SmtpRelay(bool offersTls) : _offersTls(offersTls) {
    const Tls::KeyPair pair = Tls::MakeSelfSigned({"127.0.0.1", "localhost"});
    _certificatePem = pair.CertificatePem;
    _keyPem = pair.KeyPem;
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(_listener, 1) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the relay cannot listen on loopback");
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread(&SmtpRelay::Serve, this);
}

SmtpRelay::~SmtpRelay() {
    ::shutdown(_listener, SHUT_RDWR);
    ::close(_listener);
    _thread.join();
}

std::string SmtpRelay::Received() const {
    const std::scoped_lock lock(_mutex);
    return _received;
}

void SmtpRelay::Serve() {
    pollfd ready{_listener, POLLIN, 0};
    if (::poll(&ready, 1, WaitMilliseconds) != 1) {
        return;
    }
    const int client = ::accept(_listener, nullptr, nullptr);
    if (client < 0) {
        return;
    }
    const Tls::ServerContext context(_certificatePem, _keyPem);
    try {
        Line line(client);
        line.Send("220 relay.test ESMTP");
        for (;;) {
            const std::string command = line.Read();
            if (StartsWith(command, "EHLO")) {
                if (_offersTls && !line.IsEncrypted()) {
                    line.Send("250-relay.test");
                    line.Send("250 STARTTLS");
                } else {
                    line.Send("250 relay.test");
                }
            } else if (StartsWith(command, "STARTTLS") && _offersTls) {
                line.Send("220 Ready to start TLS");
                line.StartTls(static_cast<SSL_CTX*>(context.Native()));
            } else if (StartsWith(command, "MAIL FROM:") || StartsWith(command, "RCPT TO:")) {
                line.Send("250 OK");
            } else if (StartsWith(command, "DATA")) {
                line.Send("354 End data with <CR><LF>.<CR><LF>");
                std::string message;
                for (std::string text = line.Read(); text != "."; text = line.Read()) {
                    message += text + "\n";
                }
                {
                    const std::scoped_lock lock(_mutex);
                    _received = message;
                }
                _wasEncrypted = line.IsEncrypted();
                line.Send("250 OK: queued");
            } else if (StartsWith(command, "QUIT")) {
                line.Send("221 Bye");
                break;
            } else {
                line.Send("502 Command not implemented");
            }
        }
    } catch (const std::runtime_error&) {
        // The client ended the conversation its own way: a refusal is what the test looks at.
    }
    ::close(client);
}

} // namespace Corvel::Server
