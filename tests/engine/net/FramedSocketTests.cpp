/*
 * Checks that framed sockets keep message boundaries, end blocked reads when closed, and refuse
 * oversized lengths, silent peers and certificates that are not trusted. The two ends are joined
 * by a local socket pair, so no port or network is needed. Where one end may have to wait for the
 * other, as in a handshake, a large send or a blocked read, one of them runs on a thread of its
 * own and is joined before its results are read.
 */
#include "engine/net/FramedSocket.h"
#include "engine/net/Tls.h"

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
    // A message this large may not fit into the socket's buffer, so Send can block until the far
    // end reads; on the test's own thread that could hang.
    std::thread writer([&] { pair.Near->Send(big); });
    EXPECT_EQ(pair.Far->Receive(), "first");
    // An empty message is a value holding an empty string, distinct from the missing value that
    // marks the end of the connection.
    EXPECT_EQ(pair.Far->Receive(), "");
    EXPECT_EQ(pair.Far->Receive(), big);
    writer.join();
}

TEST(FramedSockets, ClosingEndsABlockedReadOnEitherSide) {
    Pair pair;
    // Starts with a value, so that an empty result can only come from Receive.
    std::optional<std::string> read = "unset";
    std::thread reader([&] { read = pair.Far->Receive(); });
    // The reader may not have reached Receive yet; the outcome has to be the same in either order.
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
    // Four bytes of 0xFF read as 4,294,967,295 in either byte order. The writing end stays open
    // until after Receive, so the refusal comes from the length and not from the end of the
    // stream.
    const unsigned char header[] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(write(ends[0], header, sizeof(header)), 4);
    EXPECT_FALSE(far.Receive());
    close(ends[0]);
}

/// A pair whose far end is a server with a certificate of its own, and whose near end trusts what it is told to.
struct SecurePair : Pair {
    explicit SecurePair(const Tls::KeyPair& identity) : Context(identity.CertificatePem, identity.KeyPem) {}

    /// Whether the near end accepted the far end's certificate.
    bool Secure(Tls::ServerTrust& trust) {
        // Both sides of a handshake wait for each other, so the server's side needs its own
        // thread.
        std::thread server([&] { Far->SecureAsServer(Context, std::chrono::seconds(5)); });
        const bool secured = Near->SecureAsClient(trust, std::chrono::seconds(5));
        if (!secured) {
            // Ends the server's wait at once where it could otherwise last the full five seconds.
            Far->Close();
        }
        server.join();
        return secured;
    }

    Tls::ServerContext Context;
};

TEST(SecureFramedSockets, CarryMessagesBothWaysAtOnce) {
    const auto identity = Tls::MakeSelfSigned({"127.0.0.1", "localhost"});
    SecurePair pair(identity);
    Tls::ServerTrust trust("127.0.0.1", Tls::Fingerprint(identity.CertificatePem));
    ASSERT_TRUE(pair.Secure(trust));
    const std::string big(300'000, 'y');
    std::thread near([&] {
        for (int round = 0; round < 20; ++round) {
            EXPECT_TRUE(pair.Near->Send(big));
            EXPECT_EQ(pair.Near->Receive(), "ack");
        }
    });
    for (int round = 0; round < 20; ++round) {
        EXPECT_EQ(pair.Far->Receive(), big);
        EXPECT_TRUE(pair.Far->Send("ack"));
    }
    // Joined before the close below, so that no message is still under way when the connection
    // ends.
    near.join();
    std::optional<std::string> read = "unset";
    std::thread reader([&] { read = pair.Far->Receive(); });
    pair.Far->Close();
    reader.join();
    EXPECT_FALSE(read);
}

TEST(SecureFramedSockets, TrustTheFirstServerMetAndRefuseAnotherKeyLater) {
    // Both certificates carry the same name, so only their keys can tell the servers apart.
    const auto first = Tls::MakeSelfSigned({"localhost"});
    const auto other = Tls::MakeSelfSigned({"localhost"});
    ASSERT_NE(Tls::Fingerprint(first.CertificatePem), Tls::Fingerprint(other.CertificatePem));
    EXPECT_FALSE(Tls::IsVouchedFor(first.CertificatePem, "localhost"));

    // Without a fingerprint to expect, the first certificate met is accepted and remembered in
    // this object, which is why the same object serves the second connection.
    Tls::ServerTrust trust("localhost", std::nullopt);
    SecurePair met(first);
    ASSERT_TRUE(met.Secure(trust));
    EXPECT_EQ(trust.Accepted(), Tls::Fingerprint(first.CertificatePem));
    EXPECT_FALSE(trust.HasRefused());

    SecurePair impostor(other);
    EXPECT_FALSE(impostor.Secure(trust));
    EXPECT_TRUE(trust.HasRefused());
    EXPECT_FALSE(impostor.Near->Send("token"));

    // Here the expected fingerprint is given beforehand, so even the first server met is refused
    // if it shows another.
    Tls::ServerTrust pinned("localhost", Tls::Fingerprint(other.CertificatePem));
    SecurePair wrong(first);
    EXPECT_FALSE(wrong.Secure(pinned));
}

TEST(SecureFramedSockets, WritingToAPeerThatHasGoneFailsWithoutEndingTheProcess) {
    const auto identity = Tls::MakeSelfSigned({"localhost"});
    SecurePair pair(identity);
    Tls::ServerTrust trust("localhost", std::nullopt);
    ASSERT_TRUE(pair.Secure(trust));
    pair.Far.reset();
    const std::string big(100'000, 'z');
    bool failed = false;
    // Writing to a closed peer raises SIGPIPE by default, which would end the whole test run. The
    // 50 rounds only bound the wait for the first failed send.
    for (int round = 0; round < 50 && !failed; ++round) {
        failed = !pair.Near->Send(big);
    }
    EXPECT_TRUE(failed);
}

TEST(SecureFramedSockets, AServerThatSpeaksNoTlsIsRefusedInTime) {
    Pair pair;
    Tls::ServerTrust trust("localhost", std::nullopt);
    // The far end neither reads nor answers, so only the time limit can end this handshake.
    EXPECT_FALSE(pair.Near->SecureAsClient(trust, std::chrono::milliseconds(300)));
    EXPECT_FALSE(Tls::Fingerprint("no certificate"));
}

TEST(FramedSockets, AddressesAreHostAndPort) {
    EXPECT_EQ(FramedSocket::SplitAddress("127.0.0.1:7350"), (std::pair<std::string, std::uint16_t>{"127.0.0.1", 7350}));
    EXPECT_FALSE(FramedSocket::SplitAddress("127.0.0.1"));
    EXPECT_FALSE(FramedSocket::SplitAddress(":80"));
    EXPECT_FALSE(FramedSocket::SplitAddress("host:0"));
    // Ports are 16 bits wide, so 65535 is the highest that fits.
    EXPECT_FALSE(FramedSocket::SplitAddress("host:99999"));
    FramedSocket socket;
    EXPECT_EQ(socket.Connect("nowhere", std::chrono::milliseconds(100)), FramedSocket::ConnectResult::BadAddress);
}

} // namespace
} // namespace Corvel
