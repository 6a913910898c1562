/*
 * Runs timers on a clock that the tests push forward with AdvanceClock, so nothing here has to
 * wait. Make sets a timer up with a handler that logs its name and the time since start. The tests
 * compare that log with the firing times worked out from the intervals, and cover timers that are
 * stopped, restarted, freed or read from a resource.
 */
#include "ui/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

class TimerTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetApplication(); }
    std::vector<std::string> log;
    TTimer* Make(const char* name, int interval) {
        auto* t = new TTimer(Application());
        t->SetName(name);
        t->SetInterval(interval);
        t->OnTimer = [this](TObject* s) {
            log.push_back(static_cast<TComponent*>(s)->Name() + "@" +
                          std::to_string(TTimer::ClockMs() - start));
        };
        return t;
    }
    // The clock need not stand at zero when a test begins, so logged times are counted from here.
    std::int64_t start = TTimer::ClockMs();
};

TEST_F(TimerTest, DueTimersFireInTimeOrderAsTheClockAdvances) {
    Make("tmFast", 300);
    Make("tmSlow", 1000);
    TTimer::AdvanceClock(299);
    EXPECT_TRUE(log.empty());
    TTimer::AdvanceClock(1001);
    // The advance to 1300 stops at each due time on the way: a handler sees 300 or 600, not the
    // end value.
    EXPECT_EQ(log, (std::vector<std::string>{"tmFast@300", "tmFast@600", "tmFast@900", "tmSlow@1000",
                                             "tmFast@1200"}));
}

TEST_F(TimerTest, DisabledOrZeroIntervalTimersDoNotFireAndRestartOnEnable) {
    TTimer* t = Make("tmPoll", 100);
    t->SetEnabled(false);
    TTimer::AdvanceClock(500);
    EXPECT_TRUE(log.empty());
    t->SetEnabled(true);  // counts from now
    TTimer::AdvanceClock(150);
    // Enabled at 500, so due at 600; the next time, 700, lies beyond 650.
    EXPECT_EQ(log, std::vector<std::string>{"tmPoll@600"});
    t->SetInterval(0);
    TTimer::AdvanceClock(1000);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimerTest, QueuedMessageOfAFreedOrStoppedTimerDoesNothing) {
    TTimer* keep = Make("tmKeep", 100);
    TTimer* t = Make("tmGone", 100);
    start = TTimer::ClockMs();
    // A handler that stops its neighbour before the neighbour's queued message arrives.
    keep->OnTimer = [&](TObject*) {
        log.push_back("keep");
        // t is null once the test has freed that timer, and this handler fires once more after
        // that.
        if (t) t->SetEnabled(false);
    };
    TTimer::AdvanceClock(100);
    EXPECT_EQ(log, std::vector<std::string>{"keep"});
    t->SetEnabled(true);
    t->SetInterval(50);
    TTimer::CheckTimers();  // nothing due yet
    t->Free();
    t = nullptr;
    // The freed timer was due after 50, within this advance; one more keep is logged and nothing
    // else.
    TTimer::AdvanceClock(100);
    EXPECT_EQ(log, (std::vector<std::string>{"keep", "keep"}));
}

TEST_F(TimerTest, ReadFromAResourceStartsAfterLoading) {
    TForm* form = CreateForm<TForm>(Application());
    ReadComponentResource(*form, R"(object frmTimer: TForm
  object tmRefresh: TTimer
    Interval = 250
  end
end)",
                          "frmTimer");
    auto* t = dynamic_cast<TTimer*>(form->FindComponent("tmRefresh"));
    ASSERT_NE(t, nullptr);
    int fired = 0;
    t->OnTimer = [&](TObject*) { ++fired; };
    EXPECT_EQ(t->DueTime(), TTimer::ClockMs() + 250);
    TTimer::AdvanceClock(500);
    EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace kvt
