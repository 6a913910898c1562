/*
 * Turns due times into WM_TIMER messages for one hidden window that the timers share, and runs
 * their callbacks from there. Each timer enters itself in a common list; CheckTimers compares due
 * times with the clock and queues messages, and the window's handler finds the timer by its id and
 * fires it. Nothing fires until the message queue is processed, so CheckTimers alone is not
 * enough; AdvanceClock moves the clock, checks and pumps in one go.
 */
#include "ui/Timer.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/WidgetSet.h"

namespace kvt {

// The hidden window the timer messages are addressed to.
class TTimerWindow : public TWinControl {
    KVT_CLASS(TTimerWindow)
  public:
    TTimerWindow() : TWinControl(nullptr) {}
    void WMTimer(TMessage& m);
};

namespace {
struct TTimerState {
    std::vector<TTimer*> Timers;
    // Incremented before use, so the first timer gets id 1. A freed timer's id does not pass to
    // the next one, which keeps a late message from reaching the wrong timer.
    unsigned NextId = 0;
    std::int64_t VirtualNow = 0;
    std::int64_t Offset = 0;
    TTimerWindow* Window = nullptr;
};

TTimerState& State() {
    static TTimerState state;
    return state;
}

// Creates the window on first use. The last timer's destructor frees it, and a later call makes a
// new one.
HWND TimerWindowHandle() {
    TTimerState& s = State();
    if (!s.Window) s.Window = new TTimerWindow();
    return s.Window->Handle();
}
}  // namespace

const TClassInfo& TTimerWindow::StaticClassInfo() {
    static const TClassInfo info("TTimerWindow", &TWinControl::StaticClassInfo(),
                                 DescribeClass<TTimerWindow>([](TClassBuilder<TTimerWindow>& c) {
                                     c.Message(WM_TIMER, &TTimerWindow::WMTimer);
                                 }));
    return info;
}

void TTimerWindow::WMTimer(TMessage& m) {
    auto id = static_cast<unsigned>(m.WParam);
    // A timer freed or stopped after its message was queued does not fire.
    for (TTimer* t : State().Timers) {
        if (t->FId != id) continue;
        t->Fire();
        // Leaves the loop at once: the handler may have created or freed timers, which would
        // invalidate the iteration over the live list.
        return;
    }
}

const TClassInfo& TTimer::StaticClassInfo() {
    static const TClassInfo info("TTimer", &TComponent::StaticClassInfo(),
                                 DescribeClass<TTimer>([](TClassBuilder<TTimer>& c) {
                                     c.Creatable();
                                     c.Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled);
                                     c.Integer("Interval", &TTimer::Interval, &TTimer::SetInterval);
                                     c.Event("OnTimer", "TNotifyEvent", &TTimer::OnTimer);
                                 }));
    return info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
    FId = ++State().NextId;
    State().Timers.push_back(this);
    Restart();
}

TTimer::~TTimer() {
    auto& timers = State().Timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    if (timers.empty() && State().Window) {
        // Queued messages are removed first, while the window still has its handle.
        if (TApplication* app = ApplicationIfExists()) app->RemoveMessages(State().Window->Handle());
        State().Window->Free();
        State().Window = nullptr;
    }
}

std::int64_t TTimer::ClockMs() {
    TTimerState& s = State();
    if (WidgetSet().IsHeadless()) return s.VirtualNow;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + s.Offset;
}

void TTimer::Restart() {
    // Not while reading: the properties are not all there yet.
    FDue = (FEnabled && FInterval > 0 && !IsLoading()) ? ClockMs() + FInterval : -1;
}

void TTimer::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    Restart();
}

void TTimer::SetInterval(int value) {
    if (value < 0) value = 0;
    if (value == FInterval) return;
    FInterval = value;
    Restart();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    Restart();
}

void TTimer::Fire() {
    // Cleared before the handler runs, so the timer can be queued again if the handler pumps
    // messages itself.
    FPending = false;
    if (FDue < 0 || IsDestroying()) return;
    OnTimer(this);
}

void TTimer::CheckTimers() {
    std::int64_t now = ClockMs();
    // A copy: a handler may create or free timers.
    std::vector<TTimer*> timers = State().Timers;
    for (TTimer* t : timers) {
        if (t->FDue < 0 || t->FDue > now) continue;
        // Counted from now, not from the missed moment: with an interval of 1000, a timer due at
        // 1000 but checked at 3500 is next due at 4500.
        t->FDue = now + t->FInterval;
        if (t->FPending) continue;
        t->FPending = true;
        Application()->PostMessage(TimerWindowHandle(), WM_TIMER, t->FId, 0);
    }
}

void TTimer::AdvanceClock(int ms) {
    TTimerState& s = State();
    if (ms < 0) ms = 0;
    bool headless = WidgetSet().IsHeadless();
    std::int64_t target = ClockMs() + ms;
    // Step from one due moment to the next, letting each fire before the clock moves on.
    while (true) {
        // With one timer of interval 1000 started at 0, advancing a headless clock from 0 by 2500
        // stops at 1000, 2000 and 2500.
        std::int64_t next = target;
        for (TTimer* t : s.Timers)
            if (t->FDue >= 0 && t->FDue < next) next = t->FDue;
        std::int64_t step = next - ClockMs();
        if (headless)
            s.VirtualNow += step;
        else
            s.Offset += step;
        CheckTimers();
        Application()->ProcessMessages();
        if (next >= target) break;
    }
}

}  // namespace kvt
