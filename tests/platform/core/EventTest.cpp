/*
 * Tests Event: subscribing, raising, copying and destroying, also from inside a handler that is
 * being called. Listeners append "name.method" to one shared journal, and the tests compare it
 * with the expected order of calls. The rule behind most cases is that a raise works on the
 * handlers present when it began, while changes apply to the event itself and show in the next
 * raise. Handlers whose target is destroyed are skipped.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

// A component whose methods serve as handlers. Some change the event that is calling them, through
// the pointers below, which a test has to set before it raises.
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
    void C() { journal->push_back(name + ".C"); }
    // The first time: takes `other`'s B out, puts its own C in, and raises the event again.
    Listener* other = nullptr;
    bool reentered = false;
    void Reenter() {
        journal->push_back(name + ".reenter");
        // The inner raise calls this handler again; without the flag it would recurse without end.
        if (reentered) return;
        reentered = true;
        event->Unsubscribe(other, &Listener::B);
        event->Subscribe(this, &Listener::C);
        event->Raise();
    }
    // Subscribes B twice and takes one out again, then copies the event.
    Event<>* copy = nullptr;
    void ChangeAndCopy() {
        // Makes the changes happen once. The copied event holds this handler as well, so raising
        // the copy comes back here with copy already null.
        if (!copy) return;
        event->Subscribe(this, &Listener::B);
        event->Subscribe(this, &Listener::B);
        // Takes out one of the two equal entries just added, so a single B is left.
        event->Unsubscribe(this, &Listener::B);
        event->Unsubscribe(this, &Listener::A);
        *copy = *event;
        copy = nullptr;
    }
    // Puts another list in place of the one being raised.
    Event<>* replacement = nullptr;
    void Replace() {
        journal->push_back(name + ".replace");
        *event = *replacement;
    }
    std::unique_ptr<Event<>>* owner = nullptr;
    void DestroyEvent() {
        journal->push_back(name + ".destroy");
        // Destroys the event while its Raise is still on the stack, so Raise must not touch the
        // event once this handler returns.
        owner->reset();
    }
};

class EventTest : public PlatformTest {
protected:
    // Puts each listener on an object of its own, so one can be destroyed without the others. The
    // name is moved from after CreateObject has used it.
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
    // Removing the first x.A instead of the last would give y.A, x.B, x.A.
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
    // The type and body don't matter: a lambda handler equals itself and its copies, so this
    // removes nothing.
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
    // The list now reads SubscribeB, UnsubscribeA, y.A, x.B. Taking out the first two keeps the
    // next raise from changing it again.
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
    // Clearing the original leaves the copy's x.A in place, just as the later Subscribe did not
    // add x.B to it.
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
    // A handler held outside any event has to notice the dead target by itself; the call with 9
    // below leaves no entry.
    Handler<int> copiedHandler(&x, &Listener::WithValue);
    Event<int> copy = valued;

    runtime().DestroyNow(x.Object());
    valued.Raise(7);
    copy.Raise(8);
    copiedHandler(9);
    EXPECT_THAT(journal, ElementsAre("y.7", "y.8"));
    // The dead listener's handler no longer counts, although nobody unsubscribed it.
    EXPECT_EQ(valued.Count(), 1u);
}

TEST_F(EventTest, ARaiseFromAHandlerSeesTheListAsItIsWhenItBegins) {
    auto& x = MakeListener("x");
    auto& y = MakeListener("y");
    x.other = &y;
    event.Subscribe(&x, &Listener::Reenter);
    event.Subscribe(&y, &Listener::B);
    event.Subscribe(&x, &Listener::A);

    // The outer raise holds Reenter, y.B, x.A. Its first handler turns the event into Reenter,
    // x.A, x.C and raises that to the end, then the outer raise goes on with y.B and x.A.
    event.Raise();
    // The inner raise began after y.B left and x.C came; the outer one still sees its own list.
    EXPECT_THAT(journal, ElementsAre("x.reenter", "x.reenter", "x.A", "x.C", "y.B", "x.A"));
    journal.clear();
    event.Raise();
    EXPECT_THAT(journal, ElementsAre("x.reenter", "x.A", "x.C"));
}

TEST_F(EventTest, ChangesDuringARaiseCountAsTheyWouldOutsideOne) {
    auto& x = MakeListener("x");
    Event<> copy;
    x.copy = &copy;
    event.Subscribe(&x, &Listener::ChangeAndCopy);
    event.Subscribe(&x, &Listener::A);

    // From ChangeAndCopy, A the handler makes ChangeAndCopy, B. The running raise still calls A,
    // the entry it began with.
    event.Raise();
    EXPECT_THAT(journal, ElementsAre("x.A")) << "x.A left during the raise, after it began";
    EXPECT_EQ(event.Count(), 2u) << "ChangeAndCopy and one x.B";
    journal.clear();
    copy.Raise();  // the copy was taken with the changes made so far
    EXPECT_THAT(journal, ElementsAre("x.B"));
    EXPECT_EQ(copy.Count(), 2u);
}

TEST_F(EventTest, AListAssignedDuringARaiseTakesOverWhenTheRaiseIsDone) {
    auto& x = MakeListener("x");
    Event<> replacement;
    replacement.Subscribe(&x, &Listener::C);
    x.replacement = &replacement;
    event.Subscribe(&x, &Listener::Replace);
    event.Subscribe(&x, &Listener::A);
    // Replace swaps the list under the running raise, which still goes on to x.A. The next raise
    // finds just x.C.
    event.Raise();
    EXPECT_THAT(journal, ElementsAre("x.replace", "x.A"));
    journal.clear();
    event.Raise();
    EXPECT_THAT(journal, ElementsAre("x.C"));
}

TEST_F(EventTest, AHandlerThatDestroysTheEventEndsTheRaise) {
    auto& x = MakeListener("x");
    auto owned = std::make_unique<Event<>>();
    x.owner = &owned;
    owned->Subscribe(&x, &Listener::A);
    owned->Subscribe(&x, &Listener::DestroyEvent);
    owned->Subscribe(&x, &Listener::B);
    owned->Raise();
    EXPECT_FALSE(owned);
    // x.B was subscribed after the destroying handler and is not called: here the raise ends early
    // instead of finishing the list it began with.
    EXPECT_THAT(journal, ElementsAre("x.A", "x.destroy"));
}

}  // namespace
}  // namespace silkline::testing
