#pragma once

#include "engine/net/Http.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvel {

struct LoopbackAnswer {
    int Status = 200;
    std::string Body;
    std::vector<HttpHeader> Headers;
    /// Real time, cut short when the server ends.
    float DelaySeconds = 0.f;
};

/// An HTTP server on a free port of this machine, for as long as the object lives. Unknown paths answer 404.
class LoopbackServer {
public:
    /// Runs on the server's thread. The request's `Url` is its path and query.
    using Handler = std::function<LoopbackAnswer(const HttpRequest&)>;

    LoopbackServer();
    ~LoopbackServer();

    std::string Url(const std::string& path = "") const;
    void Serve(const std::string& path, LoopbackAnswer answer);
    void ServeWith(const std::string& path, Handler handler);
    /// Everything received so far, in order.
    std::vector<HttpRequest> Requests() const;

private:
    struct State;

    std::unique_ptr<State> _state;
};

} // namespace Corvel
