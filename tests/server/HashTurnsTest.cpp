/*
 * Drives HashTurns with several tries at once and checks who gets a turn, who waits and who is
 * refused. Each try calls Take on a thread of its own and passes the answer back through a
 * promise; one that got a turn keeps it until the test gives it back. The pauses after each start
 * and each give let the tries arrive in the order in which the test names them.
 */
#include "server/accounts/HashTurns.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Answer = HashTurns::Answer;

/// Tries that each hold their turn, once taken, until told to give it back.
class Tries {
public:
    explicit Tries(HashTurns& turns) : _turns(turns) {}
    // Releases tries that still wait as well, so that one whose Take returns late gives its turn
    // back at once and its thread can end.
    ~Tries() {
        for (auto& [name, held] : _held) {
            Give(name);
        }
    }

    /// Starts a try, and lets it reach its place before the next.
    void Start(const std::string& name, HashTurns::Try attempt) {
        // Map entries stay where they are as others are added, so the thread may keep this
        // reference. A name serves one start: a second get_future on its promise would throw.
        auto& held = _held[name];
        held.Attempt = std::move(attempt);
        held.Answer = held.Took.get_future();
        held.Thread = std::async(std::launch::async, [this, &held] {
            const auto answer = _turns.Take(held.Attempt);
            held.Took.set_value(answer);
            if (answer == Answer::Taken) {
                held.Release.get_future().wait();
                _turns.Give(held.Attempt.Holder);
            }
        });
        std::this_thread::sleep_for(30ms);
    }

    /// The try's answer, waited for a while: on a loaded machine its thread may not have run yet.
    std::optional<Answer> AnswerOf(const std::string& name) { return Await(name, 2s); }

    /// Whether the try still waits, once it has had the time to reach its place.
    bool Waits(const std::string& name) { return !Await(name, 0ms); }

    void Give(const std::string& name) {
        auto& held = _held.at(name);
        // The destructor gives every try again, and a promise can be set only once.
        if (!held.IsGiven) {
            held.IsGiven = true;
            held.Release.set_value();
        }
        std::this_thread::sleep_for(30ms);
    }

private:
    std::optional<Answer> Await(const std::string& name, std::chrono::milliseconds patience) {
        auto& held = _held.at(name);
        // A future yields its value once, so the answer is kept for later questions about the same
        // try.
        if (!held.Answered) {
            if (held.Answer.wait_for(patience) != std::future_status::ready) {
                return std::nullopt;
            }
            held.Answered = held.Answer.get();
        }
        return held.Answered;
    }

    struct Held {
        HashTurns::Try Attempt;
        std::promise<void> Release;
        std::promise<HashTurns::Answer> Took;
        std::future<HashTurns::Answer> Answer;
        // Declared after the promises, so it is destroyed before them: the future of std::async
        // waits there for its thread, which still uses them.
        std::future<void> Thread;
        std::optional<HashTurns::Answer> Answered;
        bool IsGiven = false;
    };

    HashTurns& _turns;
    std::map<std::string, Held> _held;
};

HashTurns::Try Of(std::string holder, std::string network, int order = 0, int waitingOfHolder = 2,
                  int waitingOfNetwork = 2) {
    return {std::move(holder), std::move(network), order, waitingOfHolder, waitingOfNetwork};
}

TEST(HashTurns, HoldsAtMostItsWorkersAndTheHigherOrderTakesTheLatestLowerPlace) {
    // Two may hash at once and four may wait: a and b take the turns, c to f fill the places, and
    // g finds none.
    HashTurns turns(2, 4, 5s);
    Tries tries(turns);
    tries.Start("a", Of("a", "a"));
    tries.Start("b", Of("b", "b"));
    EXPECT_EQ(tries.AnswerOf("a"), Answer::Taken);
    EXPECT_EQ(tries.AnswerOf("b"), Answer::Taken);
    for (const auto* name : {"c", "d", "e", "f"}) {
        tries.Start(name, Of(name, name));
        EXPECT_TRUE(tries.Waits(name)) << name << " waits";
    }
    tries.Start("g", Of("g", "g"));
    EXPECT_EQ(tries.AnswerOf("g"), Answer::AllTaken) << "no room to wait";

    tries.Start("known", Of("known", "k", 1));
    EXPECT_EQ(tries.AnswerOf("f"), Answer::AllTaken) << "the latest of a lower order gives way";
    EXPECT_TRUE(tries.Waits("known"));
    tries.Give("a");
    EXPECT_EQ(tries.AnswerOf("known"), Answer::Taken) << "ahead of those that came before it";
    EXPECT_TRUE(tries.Waits("c"));
    tries.Give("b");
    EXPECT_EQ(tries.AnswerOf("c"), Answer::Taken) << "then in the order that they came";
    EXPECT_TRUE(tries.Waits("d"));
}

TEST(HashTurns, AHolderHashesOneAtATimeAndANetworkThatWaitsWithMostGivesWay) {
    HashTurns turns(2, 3, 5s);
    Tries tries(turns);
    // The holder's bound of 1 counts tries that wait, not the one that hashes: first hashes,
    // second waits, and third is one too many.
    tries.Start("first", Of("ann", "home", 0, 1));
    tries.Start("second", Of("ann", "home", 0, 1));
    EXPECT_TRUE(tries.Waits("second")) << "a hash is free, but not for its holder";
    tries.Start("bob", Of("bob", "home"));
    EXPECT_EQ(tries.AnswerOf("bob"), Answer::Taken) << "it passes the one whose holder hashes";
    tries.Start("third", Of("ann", "home", 0, 1));
    EXPECT_EQ(tries.AnswerOf("third"), Answer::HolderIsFull) << "the holder's tries that may wait do";

    tries.Start("carol", Of("carol", "home"));
    tries.Start("dan", Of("dan", "away"));
    EXPECT_TRUE(tries.Waits("carol"));
    // The three places are held by second and carol from home and dan from away, so carol, the
    // later of the two from home, makes room for eve.
    tries.Start("eve", Of("eve", "elsewhere"));
    EXPECT_EQ(tries.AnswerOf("carol"), Answer::AllTaken) << "its network waited with two, the newcomer's with none";
    tries.Start("fay", Of("fay", "further"));
    EXPECT_EQ(tries.AnswerOf("fay"), Answer::AllTaken) << "each waits with one: no one gives way";
    tries.Give("first");
    EXPECT_EQ(tries.AnswerOf("second"), Answer::Taken);
}

TEST(HashTurns, ATryThatWaitsTooLongIsRefused) {
    HashTurns turns(1, 2, 200ms);
    Tries tries(turns);
    tries.Start("hashing", Of("a", "a"));
    tries.Start("waiting", Of("b", "b"));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(tries.AnswerOf("waiting"), Answer::AllTaken);
    tries.Start("own", Of("a", "a"));
    // The try before this one waits for the same holder, well within its 200 ms, so with a bound
    // of 1 there is no place left for another.
    tries.Start("own again", Of("a", "a", 0, 1));
    EXPECT_EQ(tries.AnswerOf("own again"), Answer::HolderIsFull);
}

} // namespace
} // namespace Corvel::Server
