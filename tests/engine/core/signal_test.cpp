/*
 * Checks how long a listener stays attached to a signal and what one dispatch does when its
 * listeners change or fail. Connect returns a Connection that owns the listener's registration, so
 * most tests end, move or outlive that object and then invoke the signal to see who still hears
 * it. AddListener returns nothing that is kept here and serves where the listener just stays.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

using engine::Connection;
using engine::Signal;

TEST(SignalTest, AConnectionEndsItsListenerWhenItGoes) {
    Signal<int> signal;
    std::vector<int> heard;
    {
        Connection connection = signal.Connect([&](int v) { heard.push_back(v); });
        EXPECT_TRUE(connection.Connected());
        signal.Invoke(1);
    }
    signal.Invoke(2);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(SignalTest, ReassigningAConnectionEndsTheOldListenerOnly) {
    Signal<> first, second;
    int firstCalls = 0, secondCalls = 0;
    Connection connection = first.Connect([&] { ++firstCalls; });
    // The assignment ends the registration held so far and then takes over the new one, which must
    // survive the temporary it came from.
    connection = second.Connect([&] { ++secondCalls; });
    first.Invoke();
    second.Invoke();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(first.ListenerCount(), 0u);

    Connection moved = std::move(connection);
    // Moving hands over the registration, so the source no longer counts as connected, yet the
    // listener goes on hearing the signal.
    EXPECT_FALSE(connection.Connected());
    second.Invoke();
    EXPECT_EQ(secondCalls, 2);
    moved.Disconnect();
    second.Invoke();
    EXPECT_EQ(secondCalls, 2);
}

TEST(SignalTest, AConnectionOutlivesItsSignal) {
    // Declared outside the block so that it is still there after the signal has been destroyed.
    Connection connection;
    {
        auto signal = std::make_unique<Signal<>>();
        connection = signal->Connect([] {});
        EXPECT_TRUE(connection.Connected());
    }
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect();  // the signal is gone: nothing to end, nothing touched
}

TEST(SignalTest, AMovedSignalTakesItsConnections) {
    Signal<> original;
    int calls = 0;
    Connection connection = original.Connect([&] { ++calls; });
    Signal<> moved = std::move(original);
    moved.Invoke();
    EXPECT_EQ(calls, 1);
    // The connection was made with the original signal but must now reach the listener where it
    // has moved to.
    connection.Disconnect();
    moved.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(SignalTest, ACopyStartsWithoutListenersAndConnectionsStayWithTheOriginal) {
    Signal<> original;
    int calls = 0;
    Connection connection = original.Connect([&] { ++calls; });
    Signal<> copy = original;
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    original.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(SignalTest, AListenerDisconnectedDuringADispatchStillRunsInThatDispatch) {
    Signal<> signal;
    std::vector<std::string> heard;
    // An optional lets the first listener end this connection in the middle of a dispatch; it is
    // declared first because that listener's lambda refers to it.
    std::optional<Connection> second;
    Connection first = signal.Connect([&] {
        heard.push_back("first");
        second.reset();
    });
    second = signal.Connect([&] { heard.push_back("second"); });
    signal.Invoke();
    signal.Invoke();
    // The first Invoke still reaches both listeners although the second is disconnected on the
    // way; the second Invoke reaches only the first.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(SignalTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    test::LogCapture log;
    Signal<> signal("test listener");
    int after = 0;
    // Added ahead of the counting listener, so a count of 1 shows that the dispatch went on past
    // the throw.
    signal.AddListener([] { throw std::runtime_error("broken listener"); });
    signal.AddListener([&] { ++after; });
    EXPECT_NO_THROW(signal.Invoke());
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("broken listener"));
    EXPECT_TRUE(log.Contains("test listener"));
}

}  // namespace
