#include "server/support/LoopbackIpv6.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Corvel::Server::LoopbackIpv6 {
namespace {

constexpr std::string_view Prefix = "fdc7:5c0e:";
constexpr int PrefixBits = 32;
/// How /proc/net/ipv6_route shows the prefix's address.
constexpr std::string_view RouteDestination = "fdc75c0e000000000000000000000000";
constexpr unsigned long LocalRoute = 0x80000000;

/// Whether the kernel routes the prefix as local to the loopback device.
bool IsRouted() {
    std::ifstream routes("/proc/net/ipv6_route");
    for (std::string line; std::getline(routes, line);) {
        // The destination and its length, the source and its, the next hop, metric, references, use, flags, device.
        std::istringstream fields(line);
        std::string destination, length, source, sourceLength, next, metric, references, use, flags, device;
        fields >> destination >> length >> source >> sourceLength >> next >> metric >> references >> use >> flags >>
            device;
        if (destination == RouteDestination && length == "20" && device == "lo" &&
            (std::stoul(flags, nullptr, 16) & LocalRoute) != 0) {
            return true;
        }
    }
    return false;
}

/// Adds the route as `ip -6 route add local fdc7:5c0e::/32 dev lo` does; the kernel's error, or 0.
int AddRoute() {
    const int socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket < 0) {
        return errno;
    }
    struct {
        nlmsghdr Header;
        rtmsg Route;
        std::array<char, 64> Attributes;
    } request{};
    request.Header.nlmsg_type = RTM_NEWROUTE;
    request.Header.nlmsg_flags = NLM_F_REQUEST | NLM_F_CREATE | NLM_F_EXCL | NLM_F_ACK;
    request.Route = {.rtm_family = AF_INET6,
                     .rtm_dst_len = PrefixBits,
                     .rtm_table = RT_TABLE_LOCAL,
                     .rtm_protocol = RTPROT_BOOT,
                     .rtm_scope = RT_SCOPE_HOST,
                     .rtm_type = RTN_LOCAL};
    std::size_t length = NLMSG_LENGTH(sizeof(rtmsg));
    const auto attribute = [&](unsigned short type, const void* data, std::size_t size) {
        auto* header = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&request) + NLMSG_ALIGN(length));
        header->rta_type = type;
        header->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
        std::memcpy(RTA_DATA(header), data, size);
        length = NLMSG_ALIGN(length) + RTA_ALIGN(header->rta_len);
    };
    std::array<unsigned char, 16> destination{};
    inet_pton(AF_INET6, "fdc7:5c0e::", destination.data());
    attribute(RTA_DST, destination.data(), destination.size());
    const int loopback = static_cast<int>(if_nametoindex("lo"));
    attribute(RTA_OIF, &loopback, sizeof loopback);
    request.Header.nlmsg_len = static_cast<unsigned>(length);
    sockaddr_nl kernel{.nl_family = AF_NETLINK};
    int error = 0;
    if (::sendto(socket, &request, length, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0) {
        error = errno;
    } else {
        std::array<char, 512> answer{};
        const auto got = ::recv(socket, answer.data(), answer.size(), 0);
        const auto* header = reinterpret_cast<const nlmsghdr*>(answer.data());
        if (got < 0) {
            error = errno;
        } else if (header->nlmsg_type == NLMSG_ERROR) {
            error = -reinterpret_cast<const nlmsgerr*>(NLMSG_DATA(header))->error;
        }
    }
    ::close(socket);
    return error == EEXIST ? 0 : error;
}

std::string Find() {
    if (IsRouted()) {
        return {};
    }
    if (!std::ifstream("/proc/net/if_inet6")) {
        return "this machine has no IPv6";
    }
    if (geteuid() != 0) {
        return "only root may route fdc7:5c0e::/32 to loopback";
    }
    if (const int error = AddRoute(); error != 0) {
        return fmt::format("fdc7:5c0e::/32 cannot be routed to loopback: {}", std::strerror(error));
    }
    return IsRouted() ? std::string() : "fdc7:5c0e::/32 was routed to loopback, but the route is not there";
}

/// The first 64 bits of the `index`th /64 of the `which`th network of `bits` bits.
std::string NetworkOf64(int bits, int which, int index) {
    if (bits != 48 && bits != 56) {
        throw std::invalid_argument("a network of 48 or 56 bits");
    }
    // The 32 bits after the prefix: the network's own, then the /64's within it.
    const auto network = (static_cast<std::uint32_t>(which) << (64 - bits)) | static_cast<std::uint32_t>(index);
    return fmt::format("{}{:x}:{:x}", Prefix, network >> 16, network & 0xffff);
}

} // namespace

std::string WhyNot() {
    // Looked at each time, so that nothing is sent from the prefix once its route has gone.
    static const std::string first = Find();
    return first.empty() && !IsRouted() ? "fdc7:5c0e::/32 is no longer routed to loopback" : first;
}

bool Has(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    std::array<unsigned char, 16> prefix{};
    inet_pton(AF_INET6, "fdc7:5c0e::", prefix.data());
    return inet_pton(AF_INET6, address.c_str(), bytes.data()) == 1 &&
           std::memcmp(bytes.data(), prefix.data(), PrefixBits / 8) == 0;
}

std::vector<std::string> OfOneNetwork(int bits, int count, int which) {
    if (count > (1 << (64 - bits))) {
        throw std::invalid_argument("more /64s than the network holds");
    }
    std::vector<std::string> addresses;
    for (int index = 0; index < count; ++index) {
        addresses.push_back(NetworkOf64(bits, which, index) + "::1");
    }
    return addresses;
}

std::string LastOf(int bits, int which) {
    return NetworkOf64(bits, which, (1 << (64 - bits)) - 1) + "::1";
}

} // namespace Corvel::Server::LoopbackIpv6
