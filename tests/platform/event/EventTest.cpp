/*
 * Checks how Event and AtomicEvent treat handlers that come and go. The handlers append to a list
 * or bump a counter, and the checks compare that record after each raise. Both order tests raise
 * twice, so a change made inside the first raise can be told apart from its effect on the second.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/event/AtomicEvent.h"
#include "platform/event/Event.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "support/TestWorld.h"

namespace br {
namespace {

TEST(Event, RaisesInSubscriptionOrderAndSurvivesChangesDuringARaise) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads the real token
    // only when the raise runs.
    SubscriptionToken second = 0;
    SubscriptionToken first = e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Unsubscribe(first);   // itself
        e.Unsubscribe(second);  // a later handler: not called in this raise
        // Subscribed while 7 is being raised, so it is first called for 8, and after third, which
        // is older.
        e.Subscribe([&](int) { calls.push_back("added"); });
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    e.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third 7"}));
    calls.clear();
    e.Raise(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"third 8", "added"}));
}

TEST(Event, ASubscriptionTiedToAnObjectEndsWithIt) {
    TestWorld world{{.boot = false}};
    Event<> e;
    int calls = 0;
    auto* owner = GameObject::Create("owner");
    e.SubscribeFor(owner, [&] { ++calls; });
    e.Raise();
    // Takes effect at once, so the next raise already finds no handler and the count stays at 1.
    DestroyImmediate(owner);
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(e.empty());
}

TEST(AtomicEvent, ConcurrentSubscriptionsAndUnsubscriptionsAreAllKept) {
    AtomicEvent e;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    // Each thread subscribes 100 handlers and takes every other one back out again.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                const AtomicEvent::Token token = e.Subscribe([&] { ++calls; });
                if (i % 2 == 1) e.Unsubscribe(token);
            }
        });
    // All threads must be done before the raise. Each leaves its 50 handlers with an even i, so 8
    // threads leave 400.
    for (auto& t : threads)
        t.join();
    e.Raise();
    EXPECT_EQ(e.size(), 400u);
    EXPECT_EQ(calls.load(), 400);
}

TEST(AtomicEvent, RaisesInSubscriptionOrderAndAHandlerMayUnsubscribeDuringARaise) {
    AtomicEvent e;
    std::vector<std::string> calls;
    AtomicEvent::Token second = 0;
    const AtomicEvent::Token first = e.Subscribe([&] {
        calls.push_back("first");
        e.Unsubscribe(first);  // itself
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Subscribe([&] { calls.push_back("third"); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    calls.clear();
    // The first handler removed itself in the raise above, so taking out the second leaves only
    // the third.
    e.Unsubscribe(second);
    e.Unsubscribe(second);  // a token already gone changes nothing
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace br
