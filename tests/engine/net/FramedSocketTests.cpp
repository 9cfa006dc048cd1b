#include "engine/net/FramedSocket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace Corvel {
namespace {

/// One end of a connected pair of sockets, taken over by a framed socket.
struct Pair {
    Pair() {
        int ends[2] = {};
        socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        Near = std::make_unique<FramedSocket>(ends[0]);
        Far = std::make_unique<FramedSocket>(ends[1]);
    }
    std::unique_ptr<FramedSocket> Near;
    std::unique_ptr<FramedSocket> Far;
};

TEST(FramedSockets, MessagesArriveWholeAndInOrder) {
    Pair pair;
    const std::string big(200'000, 'x');
    ASSERT_TRUE(pair.Near->Send("first"));
    ASSERT_TRUE(pair.Near->Send(""));
    std::thread writer([&] { pair.Near->Send(big); });
    EXPECT_EQ(pair.Far->Receive(), "first");
    EXPECT_EQ(pair.Far->Receive(), "");
    EXPECT_EQ(pair.Far->Receive(), big);
    writer.join();
}

TEST(FramedSockets, ClosingEndsABlockedReadOnEitherSide) {
    Pair pair;
    std::optional<std::string> read = "unset";
    std::thread reader([&] { read = pair.Far->Receive(); });
    pair.Far->Close();
    reader.join();
    EXPECT_FALSE(read);
    EXPECT_FALSE(pair.Far->Send("after"));
    pair.Near->Close();
}

TEST(FramedSockets, AnOversizedLengthEndsTheConnection) {
    int ends[2] = {};
    socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
    FramedSocket far(ends[1]);
    const unsigned char header[] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(write(ends[0], header, sizeof(header)), 4);
    EXPECT_FALSE(far.Receive());
    close(ends[0]);
}

TEST(FramedSockets, AddressesAreHostAndPort) {
    EXPECT_EQ(FramedSocket::SplitAddress("127.0.0.1:7350"), (std::pair<std::string, std::uint16_t>{"127.0.0.1", 7350}));
    EXPECT_FALSE(FramedSocket::SplitAddress("127.0.0.1"));
    EXPECT_FALSE(FramedSocket::SplitAddress(":80"));
    EXPECT_FALSE(FramedSocket::SplitAddress("host:0"));
    EXPECT_FALSE(FramedSocket::SplitAddress("host:99999"));
    FramedSocket socket;
    EXPECT_EQ(socket.Connect("nowhere", std::chrono::milliseconds(100)), FramedSocket::ConnectResult::BadAddress);
}

} // namespace
} // namespace Corvel
