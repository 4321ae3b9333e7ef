/*
 * Checks what an Event does when its listeners change it, die or destroy it during a raise, and
 * which answer a raise gives. Listeners write marks into a shared string, so the string shows who
 * was called and in what order.
 */
#include <gtest/gtest.h>

#include "platform/routine/Event.h"

namespace duelgate {
namespace {

struct Listener : Tracked {
    explicit Listener(std::string& trace, char mark) : trace(trace), mark(mark) {}
    void Hear() { trace += mark; }
    void Shout() { trace += '!'; }
    int Double(int value) { return 2 * value; }

    std::string& trace;
    char mark;
};

// The first raise still calls both listeners of b, though one was removed before its turn, and
// leaves out c, added meanwhile. The second gives only "!" and "c".
TEST(Events, ChangesDuringARaiseCountFromTheNext) {
    std::string trace;
    Listener a(trace, 'a'), b(trace, 'b'), c(trace, 'c');
    Event<void(int)> event;
    event.Add(&a, [&] {
        event.RemoveAllOf(&a);
        event.Remove(&b, &Listener::Hear);
        event.Add(&c, &Listener::Hear);
    });
    event.Add(&b, &Listener::Hear);
    event.Add(&b, &Listener::Shout);
    event.Raise(1);
    EXPECT_EQ(trace, "b!");
    event.Raise(1);
    EXPECT_EQ(trace, "b!!c");
}

// Unlike a removal, the death of an owner counts at once: b is skipped in the same raise. The
// raise itself goes on to a although its event is gone.
TEST(Events, AListenerMayDestroyTheEventOrALaterOwner) {
    std::string trace;
    Listener a(trace, 'a');
    auto b = std::make_unique<Listener>(trace, 'b');
    auto event = std::make_unique<Event<>>();
    const auto guarded = WhileAlive(b.get(), &Listener::Hear);
    event->Add([&] { b.reset(), event.reset(); });
    event->Add(b.get(), &Listener::Hear);
    event->Add(&a, &Listener::Hear);
    event->Raise();
    guarded();
    EXPECT_EQ(trace, "a");
}

TEST(Events, AnswerWithTheLastValueAndDoNotChain) {
    std::string trace;
    Event<int(int)> event;
    // With no listener there is no last value, so the answer is a plain 0.
    EXPECT_EQ(event.Raise(5), 0);
    {
        Listener a(trace, 'a');
        event.Add(&a, [](int value) { return value + 1; });
        event.Add(&a, &Listener::Double);
        event.Add(&a, &Listener::Double);
        event.Remove(&a, &Listener::Double);
        // One of the two equal listeners is left. It gets the 5 itself and not the 6 before it, so
        // the answer is 10 and not 12.
        EXPECT_EQ(event.Raise(5), 10);
        event.Remove(&a, &Listener::Double);
        EXPECT_EQ(event.Raise(5), 6);
    }
    EXPECT_FALSE(event);
}

}  // namespace
}  // namespace duelgate
