#pragma once
// A timer: while Enabled, OnTimer runs every Interval milliseconds, delivered as WM_TIMER through
// the application's message queue (a late timer fires once, not once per missed interval).
//
// The timer clock: headless it stands still until AdvanceClock moves it, which lets the due
// timers fire in time order through the message loop, so a test decides exactly when they run.
// With a real backend it follows the steady clock, and the backend's event loop calls
// CheckTimers.

#include <cstdint>

#include "ui/Classes.h"

namespace kvt {

class TTimer : public TComponent {
    KVT_CLASS(TTimer)
  public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Milliseconds; 0 stops the timer.
    int Interval() const { return FInterval; }
    void SetInterval(int value);
    // When the timer is due next on the timer clock; -1 while it does not run.
    std::int64_t DueTime() const { return FDue; }

    void Loaded() override;

    TNotifyEvent OnTimer;

    // Milliseconds on the timer clock.
    static std::int64_t ClockMs();
    // Moves the clock on by ms; each timer that falls due on the way fires at its moment.
    static void AdvanceClock(int ms);
    // Queues WM_TIMER for the timers due now (one pending message per timer).
    static void CheckTimers();

  private:
    friend class TTimerWindow;
    void Restart();
    void Fire();

    bool FEnabled = true;
    int FInterval = 1000;
    std::int64_t FDue = -1;
    bool FPending = false;
    unsigned FId = 0;
};

}  // namespace kvt
