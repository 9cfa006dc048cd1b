#include "server/support/RawAnswer.h"

#include <sys/socket.h>
#include <sys/time.h>

namespace Corvel::Server {

std::string AnswerOn(int descriptor, std::chrono::milliseconds within) {
    std::string answer;
    const auto until = std::chrono::steady_clock::now() + within;
    timeval wait{.tv_sec = 0, .tv_usec = 100'000};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    while (std::chrono::steady_clock::now() < until) {
        char bytes[4096];
        const ssize_t got = recv(descriptor, bytes, sizeof(bytes), 0);
        if (got == 0) {
            break;
        }
        if (got > 0) {
            answer.append(bytes, static_cast<size_t>(got));
        }
    }
    return answer;
}

} // namespace Corvel::Server
