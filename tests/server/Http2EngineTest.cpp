// The backend's own HTTP/2 engine: the game's gRPC client is served as before, and each bound refuses what it bounds,
// told by frames that a test writes itself.

#include "server/http2/CallQueue.h"
#include "server/http2/FrameHeads.h"
#include "server/http2/GrpcWire.h"
#include "server/http2/Limits.h"
#include "server/support/BareClient.h"
#include "server/support/RawHttp2.h"
#include "server/support/TestServer.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>
#include <gtest/gtest.h>
#include <nghttp2/nghttp2.h>
#include <openssl/ssl.h>

#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
namespace Limits = Http2::Limits;
namespace GrpcWire = Http2::GrpcWire;

TEST(GrpcWire, TimeoutsFramesAndStatusTextReadAndWriteAsGrpcHasThem) {
    struct Case {
        const char* Header;
        std::optional<std::chrono::nanoseconds> Timeout;
    };
    // Past a day, a day: eight digits of hours are past what nanoseconds hold.
    for (const auto& each : {Case{"250m", 250ms},
                             Case{"10S", 10s},
                             Case{"2H", 2h},
                             Case{"1M", 1min},
                             Case{"99999999u", 99999999us},
                             Case{"5n", 5ns},
                             Case{"99999999n", 99999999ns},
                             Case{"24H", 24h},
                             Case{"25H", 24h},
                             Case{"2562048H", 24h},
                             Case{"99999999H", 24h},
                             Case{"1440M", 24h},
                             Case{"1441M", 24h},
                             Case{"99999999M", 24h},
                             Case{"86399S", 86399s},
                             Case{"99999999S", 24h},
                             Case{"86400001m", 24h},
                             Case{"00000001H", 1h},
                             Case{"", std::nullopt},
                             Case{"m", std::nullopt},
                             Case{"123456789S", std::nullopt},
                             Case{"12x", std::nullopt},
                             Case{"-1S", std::nullopt}}) {
        EXPECT_EQ(GrpcWire::Timeout(each.Header, 24h), each.Timeout) << each.Header;
    }
    EXPECT_EQ(GrpcWire::Timeout("2H", 90min), 90min);
    EXPECT_EQ(GrpcWire::Timeout("1H", 90min), 1h);
    EXPECT_EQ(GrpcWire::PercentEncoded("Busy: 100% \xc3\xa9\n"), "Busy: 100%25 %C3%A9%0A");
    const auto framed = GrpcWire::Framed("abc");
    EXPECT_EQ(framed, std::string("\0\0\0\0\3abc", 8));
    ASSERT_TRUE(GrpcWire::Unframed(framed));
    EXPECT_EQ(GrpcWire::Unframed(framed)->Bytes, "abc");
    EXPECT_FALSE(GrpcWire::Unframed(framed.substr(0, 7))) << "cut short";
    EXPECT_FALSE(GrpcWire::Unframed(framed + "d")) << "a second message";
    EXPECT_TRUE(GrpcWire::Unframed(std::string("\1\0\0\0\0", 5))->Compressed);
}

/// Every frame's head is read ahead of the library, however the bytes are cut, and what follows a frame that is
/// refused is kept from it.
TEST(FrameHeads, EveryFrameIsToldOnceHoweverItsBytesAreCut) {
    using Head = Http2::FrameHeads::Head;
    const std::string bytes = std::string("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") +
                              RawHttp2::Encode(RawHttp2::Settings, 0, 0, {}) +
                              RawHttp2::Encode(RawHttp2::Data, RawHttp2::Padded, 3, std::string("\x04\0\0\0\0", 5)) +
                              RawHttp2::Encode(RawHttp2::Data, RawHttp2::Padded, 3, std::string("\x01xy\0", 4)) +
                              RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, 0x80000005u, "abc") +
                              RawHttp2::Encode(0xb7, 0, 0, std::string(20, 'u'));
    const std::vector<Head> expected = {{RawHttp2::Settings, 0, 0, 0, 0},
                                        {RawHttp2::Data, RawHttp2::Padded, 3, 5, 0},
                                        {RawHttp2::Data, RawHttp2::Padded, 3, 4, 2},
                                        {RawHttp2::Data, RawHttp2::EndStream, 5, 3, 3},
                                        {0xb7, 0, 0, 20, 0}};
    for (const std::size_t cut : {std::size_t(1), std::size_t(7), bytes.size()}) {
        SCOPED_TRACE(cut);
        Http2::FrameHeads frames;
        std::vector<Head> told;
        for (std::size_t at = 0; at < bytes.size(); at += cut) {
            const auto piece = std::string_view(bytes).substr(at, cut);
            EXPECT_EQ(frames.Read(piece, [&](const Head& head) { return told.push_back(head), true; }), piece.size());
        }
        ASSERT_EQ(told.size(), expected.size());
        for (std::size_t index = 0; index < told.size(); ++index) {
            EXPECT_EQ(
                std::tie(told[index].Type, told[index].Flags, told[index].Stream, told[index].Length, told[index].Data),
                std::tie(expected[index].Type, expected[index].Flags, expected[index].Stream, expected[index].Length,
                         expected[index].Data))
                << index;
        }
    }
    // The bytes before the unknown frame are the library's; it and what follows are not.
    Http2::FrameHeads frames;
    const auto kept = frames.Read(bytes, [](const Head& head) { return head.Type != 0xb7; });
    EXPECT_EQ(kept, bytes.size() - 29);
}

/// The source with fewest calls in hand goes first, so that a player's call waits behind no crowd's; a source with as
/// many as it may have waiting is read no further, and one with the most is told busy.
TEST(CallQueue, TheSourceWithFewestInHandGoesFirstAndACrowdWaitsBeforeItIsRefused) {
    Http2::CallQueue queue(3, 5);
    const auto push = [&](const char* source) { return queue.Push({.Source = source}); };
    for (int call = 0; call < 5; ++call) {
        EXPECT_TRUE(push("crowd"));
    }
    EXPECT_FALSE(push("crowd"));
    EXPECT_TRUE(queue.IsFull("crowd"));
    EXPECT_TRUE(push("player"));
    EXPECT_FALSE(queue.IsFull("player"));
    EXPECT_EQ(queue.Pop(Lane::Quick)->Source, "player");
    EXPECT_EQ(queue.Pop(Lane::Quick)->Source, "crowd");
    queue.Done("player");
    EXPECT_TRUE(push("player"));
    EXPECT_EQ(queue.Pop(Lane::Quick)->Source, "player");
    for (int done = 0; done < 3; ++done) {
        queue.Done("crowd");
    }
    EXPECT_FALSE(queue.IsFull("crowd"));
    queue.Close();
    EXPECT_EQ(queue.Pop(Lane::Quick), std::nullopt) << "what waits is left to the connections' close";
}

/// A quick call is taken by the quick lane's workers though slow calls came before it, its own source's too; a source
/// counts its calls in hand in both lanes together.
TEST(CallQueue, AQuickCallNeverWaitsBehindASlowOne) {
    Http2::CallQueue queue(3, 5);
    const auto push = [&](const char* source, Lane lane) { return queue.Push({.Source = source, .InLane = lane}); };
    EXPECT_TRUE(push("guesser", Lane::Slow));
    EXPECT_TRUE(push("guesser", Lane::Slow));
    EXPECT_TRUE(push("player", Lane::Slow));
    EXPECT_TRUE(push("player", Lane::Quick));
    EXPECT_TRUE(push("guesser", Lane::Quick));
    EXPECT_TRUE(queue.IsFull("guesser"));
    const auto quick = queue.Pop(Lane::Quick);
    EXPECT_EQ(quick->Source, "player");
    EXPECT_EQ(quick->InLane, Lane::Quick);
    EXPECT_EQ(queue.Pop(Lane::Quick)->Source, "guesser");
    EXPECT_EQ(queue.Pop(Lane::Slow)->Source, "player");
    EXPECT_EQ(queue.Pop(Lane::Slow)->Source, "guesser");
    queue.Done("player");
    queue.Done("player");
    std::jthread close([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue.Close();
    });
    EXPECT_EQ(queue.Pop(Lane::Quick), std::nullopt) << "a quick worker never takes the slow call that waits";
}

/// The answers of one connection: each stream's status and trailers, as the server's header blocks decode.
class Answers {
public:
    Answers() { nghttp2_hd_inflate_new(&_inflater); }
    ~Answers() { nghttp2_hd_inflate_del(_inflater); }

    /// Reads for that long or until the connection ends.
    void ReadFor(RawHttp2& connection, std::chrono::milliseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < until) {
            const auto frame = connection.Read(10ms);
            if (!frame) {
                if (!connection.Open()) {
                    return;
                }
                continue;
            }
            if (frame->Type == RawHttp2::Headers) {
                Decode(frame->Stream, frame->Payload);
            } else if (frame->Type == RawHttp2::ResetStream && frame->Payload.size() == 4) {
                Resets[frame->Stream] = static_cast<unsigned char>(frame->Payload[3]);
            } else if (frame->Type == RawHttp2::GoAway) {
                GoneAway = true;
                for (const auto& [stream, fields] : Fields) {
                    if (fields.contains("grpc-status")) {
                        AnsweredBeforeGoAway.push_back(stream);
                    }
                }
            }
        }
    }

    std::map<uint32_t, std::map<std::string, std::string>> Fields;
    std::map<uint32_t, int> Resets;
    bool GoneAway = false;
    std::vector<uint32_t> AnsweredBeforeGoAway;

private:
    void Decode(uint32_t stream, const std::string& block) {
        auto* in = reinterpret_cast<const uint8_t*>(block.data());
        std::size_t left = block.size();
        while (true) {
            nghttp2_nv field{};
            int flags = 0;
            const auto used = nghttp2_hd_inflate_hd2(_inflater, &field, &flags, in, left, 1);
            ASSERT_GE(used, 0);
            in += used;
            left -= static_cast<std::size_t>(used);
            if ((flags & NGHTTP2_HD_INFLATE_EMIT) != 0) {
                Fields[stream][std::string(reinterpret_cast<char*>(field.name), field.namelen)] =
                    std::string(reinterpret_cast<char*>(field.value), field.valuelen);
            }
            if ((flags & NGHTTP2_HD_INFLATE_FINAL) != 0) {
                nghttp2_hd_inflate_end_headers(_inflater);
                return;
            }
            if (used == 0 && left == 0) {
                return;
            }
        }
    }

    nghttp2_hd_inflater* _inflater = nullptr;
};

class ServerHttp2Engine : public testing::Test {
protected:
    int Port() const { return std::stoi(_server.Url().substr(_server.Url().rfind(':') + 1)); }
    std::string Call(std::string_view path = Rpc::Echo.Path) const { return Hpack().Call(path, _key).Bytes(); }

    TestServer _server;
    const std::string _key = BareClient(_server.Url(), _server.Key()).Authorization;
};

/// TLS as clients offer it: HTTP/2 by ALPN, or nothing by it at all, is served; a client that offers only other
/// protocols is told why it is not, by TLS's alert, before its connection ends.
TEST_F(ServerHttp2Engine, AClientIsServedHttp2OrToldByTlsWhyNot) {
    struct Case {
        const char* Name;
        std::string_view Protocols;
        bool Served;
    };
    for (const auto& each : {Case{"h2", std::string_view("\x02h2", 3), true}, Case{"no ALPN", {}, true},
                             Case{"http/1.1 alone", std::string_view("\x08http/1.1", 9), false}}) {
        SCOPED_TRACE(each.Name);
        RawHttp2 connection(Port(), "127.0.80.10", 2s, each.Protocols);
        EXPECT_EQ(connection.Open(), each.Served);
        if (!each.Served) {
            EXPECT_EQ(connection.Alert(), SSL_AD_NO_APPLICATION_PROTOCOL);
            continue;
        }
        ASSERT_TRUE(connection.Preface());
        ASSERT_TRUE(connection.SendRaw(
            RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, 1, Call()) +
            RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, 1, RawHttp2::GrpcMessage("", false))));
        Answers answers;
        answers.ReadFor(connection, 500ms);
        EXPECT_EQ(answers.Fields[1]["grpc-status"], "0");
    }
}

/// The game's own gRPC client: answers, errors with their text, and messages up to the bound, counted as they come.
TEST_F(ServerHttp2Engine, AGrpcClientIsServedUpToTheBoundOfAMessage) {
    BareClient client(_server.Url(), _server.Key());
    EXPECT_EQ(client.Try(Rpc::Echo), StatusCode::Ok);
    const auto unknown = client.Send("/no.Such/Method", "");
    EXPECT_EQ(unknown.Code, StatusCode::Unimplemented);
    EXPECT_EQ(unknown.Body, "This server does not have that method.");
    // A message of all the bytes it may have reaches the handler, which finds it no request; one more does not.
    EXPECT_EQ(client.Send(Rpc::Echo.Path, std::string(Limits::RequestBytes, '\xff')).Code, StatusCode::Internal);
    EXPECT_EQ(client.Send(Rpc::Echo.Path, std::string(Limits::RequestBytes + 1, '\xff')).Code,
              StatusCode::ResourceExhausted);
    EXPECT_EQ(client.Try(Rpc::Echo), StatusCode::Ok) << "the connection goes on";
}

/// A compressed request is refused as the game never sends one, before its message, and its connection ends.
TEST_F(ServerHttp2Engine, ACompressedRequestIsRefusedUnimplementedAndEndsItsConnection) {
    RawHttp2 connection(Port(), "127.0.80.1");
    ASSERT_TRUE(connection.Preface());
    const auto headers = Call() + Hpack().Literal("grpc-encoding", "gzip").Bytes();
    ASSERT_TRUE(connection.Send(RawHttp2::Headers, RawHttp2::EndHeaders, 1, headers));
    Answers answers;
    answers.ReadFor(connection, 2s);
    EXPECT_EQ(answers.Fields[1]["grpc-status"], std::to_string(int(StatusCode::Unimplemented)));
    EXPECT_EQ(answers.Fields[1]["grpc-message"], "The server takes no compressed requests.");
    EXPECT_TRUE(answers.GoneAway);
}

/// A call whose deadline passes before a worker takes it is answered DEADLINE_EXCEEDED and not run; one with time left
/// is served, however far off its deadline.
TEST_F(ServerHttp2Engine, ACallPastItsDeadlineIsNotRun) {
    RawHttp2 connection(Port(), "127.0.80.6");
    ASSERT_TRUE(connection.Preface());
    const auto echo = RawHttp2::GrpcMessage("", false);
    const std::map<uint32_t, std::string> timeouts = {{1, "1n"}, {3, "10S"}, {5, "2562048H"}, {7, "99999999H"}};
    std::string calls;
    for (const auto& [stream, timeout] : timeouts) {
        calls += RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream,
                                  Call() + Hpack().Literal("grpc-timeout", timeout).Bytes());
        calls += RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, echo);
    }
    ASSERT_TRUE(connection.SendRaw(calls));
    Answers answers;
    answers.ReadFor(connection, 1s);
    EXPECT_EQ(answers.Fields[1]["grpc-status"], std::to_string(int(StatusCode::DeadlineExceeded)));
    for (const uint32_t stream : {3u, 5u, 7u}) {
        EXPECT_EQ(answers.Fields[stream]["grpc-status"], "0") << timeouts.at(stream);
    }
}

/// Calls past the 32 that a connection may have open are refused, though the client never acknowledged the bound;
/// a request past its size is answered before all of it is sent.
TEST_F(ServerHttp2Engine, ConnectionsKeepToTheirStreamsAndRequestsToTheirSize) {
    RawHttp2 connection(Port(), "127.0.80.2");
    ASSERT_TRUE(connection.Preface({{RawHttp2::InitialWindowSize, 0}}));
    // An answer that a window of 0 holds back keeps its stream open, and the calls after it wait their turn, open too.
    const auto echo = RawHttp2::GrpcMessage("", false);
    std::string calls;
    for (uint32_t stream = 1; stream <= 2 * (Limits::StreamsPerConnection + 4); stream += 2) {
        calls += RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, Call());
        calls += RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, echo);
    }
    ASSERT_TRUE(connection.SendRaw(calls));
    Answers answers;
    answers.ReadFor(connection, 1s);
    EXPECT_EQ(answers.Fields.size(), 1u);
    EXPECT_EQ(answers.Resets.size(), 4u);
    for (const auto& [stream, code] : answers.Resets) {
        EXPECT_EQ(code, NGHTTP2_REFUSED_STREAM);
    }

    RawHttp2 large(Port(), "127.0.80.3");
    ASSERT_TRUE(large.Preface());
    ASSERT_TRUE(large.Send(RawHttp2::Headers, RawHttp2::EndHeaders, 1, Call()));
    EXPECT_FALSE(
        large.SendMessage(1, RawHttp2::GrpcMessage(std::string(3 * Limits::RequestBytes, 'x'), false), true, 3s))
        << "the server took all of three times what it takes";
}

/// Part of a call and then nothing, or a header list past its bound: the connection is ended, soon or at once.
TEST_F(ServerHttp2Engine, APartCallOrAHeaderListPastItsBoundEndsTheConnection) {
    RawHttp2 part(Port(), "127.0.80.4");
    ASSERT_TRUE(part.Preface());
    ASSERT_TRUE(part.Send(RawHttp2::Headers, 0, 1, Call()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(part.EndsWithin(Limits::PartialCall + 2s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, Limits::PartialCall - 300ms);

    RawHttp2 large(Port(), "127.0.80.5");
    ASSERT_TRUE(large.Preface());
    Hpack headers;
    headers.Literal("x-padding", std::string(Limits::HeaderListBytes, 'a'));
    ASSERT_TRUE(large.Send(RawHttp2::Headers, RawHttp2::EndHeaders | RawHttp2::EndStream, 1, Call() + headers.Bytes()));
    EXPECT_TRUE(large.EndsWithin(1s));
    EXPECT_EQ(BareClient(_server.Url(), _server.Key()).Try(Rpc::Echo), StatusCode::Ok);
}

/// Reads what has come by now, acknowledging the server's settings as a client does: whether the connection ended.
bool ReadWhatCame(RawHttp2& connection, bool acknowledge, std::chrono::milliseconds within = 0ms) {
    for (auto frame = connection.Read(within); frame; frame = connection.Read(0ms)) {
        if (acknowledge && frame->Type == RawHttp2::Settings && (frame->Flags & RawHttp2::Ack) == 0) {
            connection.Send(RawHttp2::Settings, RawHttp2::Ack, 0, {});
        }
    }
    return connection.Ended() || !connection.Open();
}

/// A client that never acknowledges the server's settings, with its 32 calls open, opens stream after stream past
/// them: each refused stream costs what a frame that carries no call does, and one whose header list points again and
/// again at one entry of the table is bounded as a call's is. Either way it is ended long before 2,000.
TEST_F(ServerHttp2Engine, StreamsRefusedPastTheBoundOfOpenCallsEndTheirConnection) {
    struct Case {
        const char* Name;
        std::string Headers;
        int Batch;
    };
    Hpack pointing;
    pointing.Indexing("x-again", "and again");
    for (int again = 0; again < 16000; ++again) {
        pointing.Indexed(62);
    }
    for (const auto& each :
         {Case{"a call's headers", Call(), 50}, Case{"16,000 pointers at one entry", Call() + pointing.Bytes(), 5}}) {
        SCOPED_TRACE(each.Name);
        RawHttp2 connection(Port(), "127.0.80.11");
        ASSERT_TRUE(connection.Preface());
        uint32_t stream = 1;
        std::string open;
        for (std::uint32_t call = 0; call < Limits::StreamsPerConnection; ++call, stream += 2) {
            open += RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, Call());
        }
        ASSERT_TRUE(connection.SendRaw(open));
        // A batch at a time, each sent once the server has refused the one before, so that what is counted is
        // what the server took rather than what the sockets hold.
        int sent = 0;
        int refused = 0;
        while (sent < 20000 && connection.Open()) {
            std::string batch;
            for (int call = 0; call < each.Batch; ++call, stream += 2) {
                batch += RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, each.Headers);
            }
            if (!connection.SendRaw(batch)) {
                break;
            }
            sent += each.Batch;
            const auto until = std::chrono::steady_clock::now() + 1s;
            while (refused < sent && connection.Open() && std::chrono::steady_clock::now() < until) {
                const auto frame = connection.Read(100ms);
                refused += frame && frame->Type == RawHttp2::ResetStream;
            }
        }
        EXPECT_TRUE(connection.EndsWithin(2s));
        fmt::print("{}: ended after {} streams were refused\n", each.Name, refused);
        EXPECT_LT(refused, 2000);
    }
    EXPECT_EQ(BareClient(_server.Url(), _server.Key()).Try(Rpc::Echo), StatusCode::Ok);
}

/// A client that has made many calls and sent none of the WINDOW_UPDATEs that they gave it cause to has banked no more
/// than a few hundred of them: a flood of them after is ended all the same.
TEST_F(ServerHttp2Engine, TheWindowUpdatesThatCallsGiveCauseForHaveACap) {
    RawHttp2 connection(Port(), "127.0.80.14");
    ASSERT_TRUE(connection.Preface());
    ReadWhatCame(connection, true, 500ms);
    constexpr uint32_t Calls = 500;
    constexpr uint32_t Batch = 16;
    const auto echo = RawHttp2::GrpcMessage("", false);
    for (uint32_t first = 1; first < 2 * Calls; first += 2 * Batch) {
        std::string calls;
        for (uint32_t stream = first; stream < first + 2 * Batch; stream += 2) {
            calls += RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, Call()) +
                     RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, echo);
        }
        ASSERT_TRUE(connection.SendRaw(calls));
        ASSERT_TRUE(connection.ClosesWithin(first + 2 * Batch - 2, 2s));
    }
    ASSERT_FALSE(connection.Ended());
    int sent = 0;
    for (; sent < 1500 && connection.Open(); sent += 50) {
        std::string updates;
        for (int update = 0; update < 50; ++update) {
            updates += RawHttp2::Encode(RawHttp2::WindowUpdate, 0, 0, std::string("\0\0\0\1", 4));
        }
        if (!connection.SendRaw(updates) || ReadWhatCame(connection, false, 20ms)) {
            break;
        }
    }
    EXPECT_TRUE(connection.EndsWithin(2s)) << sent << " WINDOW_UPDATEs were taken";
}

/// A call that trickles in, a byte of it every second and a half, is ended once it has taken longer than a call may,
/// though it is never silent for long; a client that never acknowledges the server's settings is ended too, though
/// its calls are answered.
TEST_F(ServerHttp2Engine, ATricklingCallAndUnacknowledgedSettingsEndTheirConnections) {
    RawHttp2 trickling(Port(), "127.0.80.12");
    ASSERT_TRUE(trickling.Preface());
    ReadWhatCame(trickling, true, 500ms);
    ASSERT_TRUE(trickling.Send(RawHttp2::Headers, RawHttp2::EndHeaders, 1, Call()));
    RawHttp2 deaf(Port(), "127.0.80.13");
    ASSERT_TRUE(deaf.Preface());
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::duration> deafLasted;
    uint32_t call = 1;
    const auto echo = RawHttp2::GrpcMessage("", false);
    while (!ReadWhatCame(trickling, true) && std::chrono::steady_clock::now() - start < 30s) {
        trickling.Send(RawHttp2::Data, 0, 1, "x");
        if (!deafLasted) {
            deaf.SendRaw(RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, call, Call()) +
                         RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, call, echo));
            call += 2;
            if (ReadWhatCame(deaf, false)) {
                deafLasted = std::chrono::steady_clock::now() - start;
            }
        }
        std::this_thread::sleep_for(1500ms);
    }
    const auto lasted = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(trickling.Ended() || !trickling.Open()) << "never ended";
    EXPECT_GE(lasted, Limits::WholeCall - 1s);
    ASSERT_TRUE(deafLasted) << "the client that never acknowledged was never ended";
    EXPECT_GE(*deafLasted, Limits::SettingsAcknowledged - 1s);
    EXPECT_LT(*deafLasted, Limits::SettingsAcknowledged + 3s);
    EXPECT_EQ(BareClient(_server.Url(), _server.Key()).Try(Rpc::Echo), StatusCode::Ok);
}

/// Whole calls that the client keeps in hand, past what the server acknowledges of a connection's requests (here behind
/// the answer to the first, which its windows let out a byte a second), hold back its call sent in part: that call's
/// silence is then the server's, but its time since its HEADERS is not, and the connection is ended once the call has
/// taken longer than a call may.
TEST_F(ServerHttp2Engine, ACallHeldBackByItsConnectionsWholeCallsIsEndedAtTheBoundOfAWholeCall) {
    RawHttp2 holding(Port(), "127.0.80.14");
    ASSERT_TRUE(holding.Preface({{RawHttp2::InitialWindowSize, 0}}));
    // An Echo's empty request with an unknown field of 3.5 MiB, which a reader passes over.
    constexpr std::size_t Filler = 3584u << 10;
    std::string request{char(0x7a)};
    for (std::size_t length = Filler; length > 0; length >>= 7) {
        request += char((length & 0x7f) | (length > 0x7f ? 0x80 : 0));
    }
    request += std::string(Filler, 'x');
    const auto message = RawHttp2::GrpcMessage(request, false);
    // The first is answered, and its answer waits; the next two wait for it whole, and the fourth is sent in part
    // before the server stops acknowledging what it holds, which leaves the fifth no window at all.
    auto start = std::chrono::steady_clock::now();
    for (const uint32_t stream : {1u, 3u, 5u, 7u, 9u}) {
        ASSERT_TRUE(holding.Send(RawHttp2::Headers, RawHttp2::EndHeaders, stream, Call()));
        if (stream == 7) {
            start = std::chrono::steady_clock::now();
        }
        holding.SendMessage(stream, message, /*endStream=*/true, 1s);
    }
    ASSERT_FALSE(holding.Closed(7) || holding.Closed(9)) << "the calls in part were answered";
    while (!holding.Ended() && holding.Open() && std::chrono::steady_clock::now() - start < Limits::WholeCall + 8s) {
        holding.Send(RawHttp2::WindowUpdate, 0, 1, std::string("\0\0\0\1", 4));
        holding.EndsWithin(1s);
    }
    const auto lasted = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(holding.Ended() || !holding.Open()) << "never ended";
    EXPECT_GE(lasted, Limits::WholeCall - 1s);
    EXPECT_LT(lasted, Limits::WholeCall + 4s);
}

/// A call sent in part is ended by its own silence: frames that carry none of it move its clock no more than nothing.
TEST_F(ServerHttp2Engine, ACallSentInPartIsEndedThoughOtherFramesCome) {
    struct Case {
        const char* Name;
        std::string Frame;
    };
    for (const auto& each : {Case{"a PING", RawHttp2::Encode(RawHttp2::Ping, 0, 0, std::string(8, 'p'))},
                             Case{"an empty DATA frame", RawHttp2::Encode(RawHttp2::Data, 0, 1, {})}}) {
        SCOPED_TRACE(each.Name);
        RawHttp2 part(Port(), "127.0.80.7");
        ASSERT_TRUE(part.Preface());
        ASSERT_TRUE(part.Send(RawHttp2::Headers, RawHttp2::EndHeaders, 1, Call()));
        const auto start = std::chrono::steady_clock::now();
        while (part.SendRaw(each.Frame) && !part.EndsWithin(500ms) &&
               std::chrono::steady_clock::now() - start < Limits::PartialCall + 2s) {
        }
        const auto lasted = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(part.Ended());
        EXPECT_GE(lasted, Limits::PartialCall - 300ms);
        EXPECT_LT(lasted, Limits::PartialCall + 1s);
    }
}

/// Bodies of calls that never end, past what the server acknowledges of the requests in hand, in small frames: the
/// connection is ended all the same once they stop coming.
TEST_F(ServerHttp2Engine, AConnectionThatParksBodiesIsEnded) {
    RawHttp2 parking(Port(), "127.0.80.8");
    ASSERT_TRUE(parking.Preface());
    const auto body = RawHttp2::GrpcMessage(std::string(Limits::RequestBytes - (512 << 10), 'x'), false);
    for (const uint32_t stream : {1u, 3u, 5u}) {
        ASSERT_TRUE(parking.Send(RawHttp2::Headers, RawHttp2::EndHeaders, stream, Call()));
        parking.SendMessage(stream, body, /*endStream=*/false, 1s, 1024);
    }
    EXPECT_TRUE(parking.EndsWithin(Limits::PartialCall + 2s));
}

/// A misdeed on one stream ends the connection, but only once the calls that arrived whole before it are answered:
/// a sign-in by e-mail, then a compressed request, which the game never sends.
TEST_F(ServerHttp2Engine, AMisdeedEndsTheConnectionAfterItsHonestCallsAreAnswered) {
    RawHttp2 connection(Port(), "127.0.80.9");
    ASSERT_TRUE(connection.Preface());
    Wire::AuthenticateEmailRequest signIn;
    signIn.mutable_account()->set_email("ann@example.org");
    signIn.mutable_account()->set_password("a password of hers");
    ASSERT_TRUE(connection.SendRaw(
        RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, 1, Call(Rpc::AuthenticateEmail.Path)) +
        RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, 1,
                         RawHttp2::GrpcMessage(signIn.SerializeAsString(), false)) +
        RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, 3,
                         Call() + Hpack().Literal("grpc-encoding", "gzip").Bytes())));
    Answers answers;
    answers.ReadFor(connection, 3s);
    EXPECT_TRUE(answers.Fields[1].contains("grpc-status")) << "the sign-in was dropped";
    EXPECT_EQ(answers.Fields[3]["grpc-status"], std::to_string(int(StatusCode::Unimplemented)));
    EXPECT_TRUE(answers.GoneAway);
    EXPECT_EQ(answers.AnsweredBeforeGoAway, (std::vector<uint32_t>{1, 3}));
    EXPECT_TRUE(connection.ClosesCleanlyWithin(1s));
}

/// Past `connection_memory_mb` in all, where connections that each hold little are too many together, those that have
/// done least give way, one at a time, until the rest fit: a stranger's silent ones go, and the player's signed-in
/// connection is served throughout.
TEST(ServerHttp2Memory, PastTheBoundOfAllConnectionsTheyThatHaveDoneLeastGiveWay) {
    TestServer server;
    server.Stop();
    std::ofstream(server.DataFolder() / "server.conf", std::ios::app) << "connection_memory_mb=16\n";
    server.Start();
    BareClient ann(server.Url(), server.Key());
    ann.SignIn("device-of-ann");
    const int port = std::stoi(server.Url().substr(server.Url().rfind(':') + 1));
    // Each holds its TLS and its HTTP/2 state, some 60 KiB: 500 hold twice the bound.
    std::vector<std::unique_ptr<RawHttp2>> silent;
    for (int index = 0; index < 500; ++index) {
        silent.push_back(std::make_unique<RawHttp2>(port, "127.0.81.1"));
        silent.back()->Preface();
    }
    int ended = 0;
    for (auto& connection : silent) {
        ended += connection->EndsWithin(10ms);
    }
    fmt::print("{} of {} silent connections gave way\n", ended, silent.size());
    EXPECT_GT(ended, 100);
    EXPECT_LT(ended, 450);
    EXPECT_EQ(ann.Try(Rpc::GetAccount), StatusCode::Ok);
}

} // namespace
} // namespace Corvel::Server
