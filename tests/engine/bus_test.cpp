/*
 * Pins down how the event bus attaches, calls and removes listeners. A handler is known by its
 * identity and not by what it does, and each attachment counts by itself. Listeners may change the
 * list while a dispatch is running.
 */
#include "engine/EventBus.hpp"

#include <gtest/gtest.h>

using namespace engine;

TEST(EventBus, DeliversSynchronouslyWithTypedFields) {
    EventBus bus;
    double seen = 0;
    std::string who;
    bus.addEventListener("score", makeListener([&](const Event& e) {
                             seen = e.number("points");
                             who = e.string("by");
                         }));
    bus.dispatchEvent("score", {{"points", 250}, {"by", "bumper"}});
    // Every listener has run when dispatch returns.
    EXPECT_EQ(seen, 250);
    EXPECT_EQ(who, "bumper");
    EXPECT_TRUE(Event{}.get("missing").isNone());
}

TEST(EventBus, HandlerIdentityAttachmentsAndRemoval) {
    EventBus bus;
    int calls = 0;
    Handler h = makeListener([&](const Event&) { ++calls; });
    Handler twin = makeListener([&](const Event&) { calls += 100; });
    bus.addEventListener("e", h);
    bus.addEventListener("e", h); // attached twice: called twice
    bus.dispatchEvent("e");
    // The counter tells who ran: h adds 1 and the twin 100, so 2 means h twice.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(bus.removeEventListener("e", twin)); // same behaviour, other identity
    // Takes away one of the two attachments, so the next dispatch adds only 1 and brings the count
    // to 3.
    EXPECT_TRUE(bus.removeEventListener("e", h));
    bus.dispatchEvent("e");
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(bus.removeEventListener("e", h));
    bus.dispatchEvent("e");
    EXPECT_EQ(calls, 3);
}

TEST(EventBus, ChangesDuringDispatchAreSafe) {
    EventBus bus;
    std::vector<std::string> order;
    Handler second, added;
    added = makeListener([&](const Event&) { order.push_back("added"); });
    second = makeListener([&](const Event&) { order.push_back("second"); });
    Handler first = makeListener([&](const Event&) {
        order.push_back("first");
        bus.removeEventListener("e", second); // not called in this dispatch
        bus.addEventListener("e", added);     // waits for the next one
    });
    bus.addEventListener("e", first);
    bus.addEventListener("e", second);
    // Only "first" is logged: a removal counts at once, an addition from the next dispatch on.
    bus.dispatchEvent("e");
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    bus.removeEventListener("e", first);
    bus.dispatchEvent("e");
    EXPECT_EQ(order, (std::vector<std::string>{"added"}));
}
