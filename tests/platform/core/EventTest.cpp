#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "tests/support/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

class Listener : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    Event<>* event = nullptr;

    void A() { journal->push_back(name + ".A"); }
    void B() { journal->push_back(name + ".B"); }
    void WithValue(int value) { journal->push_back(name + "." + std::to_string(value)); }
    // Changes the list while it is being raised.
    void SubscribeB() {
        journal->push_back(name + ".subscribeB");
        event->Subscribe(this, &Listener::B);
    }
    void UnsubscribeA() {
        journal->push_back(name + ".unsubscribeA");
        event->Unsubscribe(this, &Listener::A);
    }
};

class EventTest : public PlatformTest {
protected:
    Listener& MakeListener(std::string name) {
        auto& listener = runtime().CreateObject(name).Add<Listener>();
        listener.journal = &journal;
        listener.name = std::move(name);
        listener.event = &event;
        return listener;
    }

    Event<> event;
    std::vector<std::string> journal;
};

TEST_F(EventTest, RaiseCallsHandlersInSubscriptionOrderAndUnsubscribeRemovesTheLastEqual) {
    auto& x = MakeListener("x");
    auto& y = MakeListener("y");
    event.Raise();  // nothing subscribed: nothing happens
    event.Subscribe(&x, &Listener::A);
    event.Subscribe(&y, &Listener::A);
    event.Subscribe(&x, &Listener::B);
    event.Subscribe(&x, &Listener::A);

    event.Unsubscribe(&x, &Listener::A);  // the last of the two equal ones
    event.Unsubscribe(&y, &Listener::B);  // never subscribed: no change
    event.Raise();
    EXPECT_THAT(journal, ElementsAre("x.A", "y.A", "x.B"));
}

TEST_F(EventTest, AHandlerIsItsTargetAndItsOperation) {
    auto& x = MakeListener("x");
    auto& y = MakeListener("y");
    event.Subscribe(&x, &Listener::A);
    event.Subscribe(&y, &Listener::A);
    event.Unsubscribe(&y, &Listener::B);                  // same target, other operation
    event.Unsubscribe(&MakeListener("z"), &Listener::A);  // same operation, other target
    EXPECT_EQ(event.Count(), 2u);

    auto lambda = Handler<>::Lambda([&] { journal.push_back("lambda"); });
    event.Subscribe(lambda);
    event.Unsubscribe(Handler<>::Lambda([] {}));  // another lambda is another handler
    EXPECT_EQ(event.Count(), 3u);
    event.Unsubscribe(lambda);  // a copy of the same one is equal
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(EventTest, ARaiseCallsTheHandlersPresentWhenItBegan) {
    auto& x = MakeListener("x");
    auto& y = MakeListener("y");
    event.Subscribe(&x, &Listener::SubscribeB);
    event.Subscribe(&x, &Listener::UnsubscribeA);
    event.Subscribe(&y, &Listener::A);
    event.Subscribe(&x, &Listener::A);

    event.Raise();
    // x.A was removed and x.B added during the raise: neither change reaches the running raise.
    EXPECT_THAT(journal, ElementsAre("x.subscribeB", "x.unsubscribeA", "y.A", "x.A"));
    journal.clear();
    event.Unsubscribe(&x, &Listener::SubscribeB);
    event.Unsubscribe(&x, &Listener::UnsubscribeA);
    event.Raise();
    EXPECT_THAT(journal, ElementsAre("y.A", "x.B"));
}

TEST_F(EventTest, ACopyIsASnapshot) {
    auto& x = MakeListener("x");
    event.Subscribe(&x, &Listener::A);
    Event<> copy = event;
    event.Subscribe(&x, &Listener::B);
    copy.Raise();
    EXPECT_THAT(journal, ElementsAre("x.A"));
    event.Clear();
    copy.Raise();
    EXPECT_THAT(journal, ElementsAre("x.A", "x.A"));
}

TEST_F(EventTest, AHandlerOfADestroyedTargetIsNeverCalled) {
    auto& x = MakeListener("x");
    auto& y = MakeListener("y");
    Event<int> valued;
    valued.Subscribe(&x, &Listener::WithValue);
    valued.Subscribe(&y, &Listener::WithValue);
    Handler<int> copiedHandler(&x, &Listener::WithValue);
    Event<int> copy = valued;

    runtime().DestroyNow(x.Object());
    valued.Raise(7);
    copy.Raise(8);
    copiedHandler(9);
    EXPECT_THAT(journal, ElementsAre("y.7", "y.8"));
    EXPECT_EQ(valued.Count(), 1u);
}

}  // namespace
}  // namespace silkline::testing
