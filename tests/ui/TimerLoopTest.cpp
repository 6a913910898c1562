#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "ui/Application.h"
#include "ui/HeadlessWidgetSet.h"
#include "ui/Timer.h"

namespace kvt {
namespace {

// No display, but a real clock: as with a backend, time passes by itself.
class TClockedWidgetSet : public THeadlessWidgetSet {
  public:
    bool IsHeadless() const override { return false; }
};

TEST(TimerLoop, ProcessMessagesFiresDueTimers) {
    SetWidgetSet(std::make_unique<TClockedWidgetSet>());
    TTimer timer(nullptr);
    int fired = 0;
    timer.OnTimer = [&](TObject*) { ++fired; };
    timer.SetInterval(5);
    Application()->ProcessMessages();
    EXPECT_EQ(fired, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Application()->ProcessMessages();
    // A late timer fires once, not once per missed interval.
    EXPECT_EQ(fired, 1);
    timer.SetEnabled(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Application()->ProcessMessages();
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace kvt
