/*
 * Exercises the two event types: handlers that change the subscriptions in the middle of a raise,
 * a subscription that ends with its owner, and subscribing from several threads at once.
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
    // Declared ahead of the first handler, which captures it by reference; it gets its real value
    // before the raise.
    SubscriptionToken second = 0;
    SubscriptionToken first = e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Unsubscribe(first);   // itself
        e.Unsubscribe(second);  // a later handler: not called in this raise
        e.Subscribe([&](int) { calls.push_back("added"); });
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    e.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third 7"}));
    calls.clear();
    e.Raise(8);
    // The handler added during the first raise runs only now, and after "third", because it
    // subscribed later.
    EXPECT_EQ(calls, (std::vector<std::string>{"third 8", "added"}));
}

TEST(Event, ASubscriptionTiedToAnObjectEndsWithIt) {
    TestWorld world{{.boot = false}};
    Event<> e;
    int calls = 0;
    auto* owner = GameObject::Create("owner");
    e.SubscribeFor(owner, [&] { ++calls; });
    e.Raise();
    DestroyImmediate(owner);
    e.Raise();
    EXPECT_EQ(calls, 1);
    // The subscription itself is gone, not merely skipped.
    EXPECT_TRUE(e.empty());
}

TEST(AtomicEvent, ConcurrentSubscriptionsAreAllKept) {
    AtomicEvent e;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                e.Subscribe([&] { ++calls; });
        });
    // All threads must be done before the raise, so that each of the 8 * 100 handlers is counted.
    for (auto& t : threads)
        t.join();
    e.Raise();
    EXPECT_EQ(e.size(), 800u);
    EXPECT_EQ(calls.load(), 800);
}

}  // namespace
}  // namespace br
