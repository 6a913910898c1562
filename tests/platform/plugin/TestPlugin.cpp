// A counter object served from a plug-in library, created through the class registry.

#include <atomic>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/Automation.h"

namespace {

// Raised in the constructor and lowered in the destructor, so a caller can tell whether its
// objects were really released. Atomic, so that may happen on different threads.
std::atomic<int> LiveObjects{0};

class TTestCounter : public kvt::TAutomationObject {
  public:
    TTestCounter() {
        ++LiveObjects;
        // The handlers that capture this are valid only as long as the object. Increment takes an
        // optional step: without an argument it adds 1.
        DefineMethods({
            {"Increment", 0, 1,
             [this](kvt::TOleArgs& a) {
                 FCount += a.empty() ? 1 : a[0].AsInteger();
                 return kvt::Variant(FCount);
             }},
            // Both arguments are "var": they come back exchanged.
            {"Swap", 2,
             [](kvt::TOleArgs& a) {
                 std::swap(a[0], a[1]);
                 return kvt::Variant(true);
             }},
            {"Fail", 0, [](kvt::TOleArgs&) -> kvt::Variant { throw std::runtime_error("plug-in failure"); }},
        });
        // Count has an empty setter, while Label can be written.
        DefineProperties({
            {"Count", [this] { return kvt::Variant(FCount); }, {}},
            {"Label", [this] { return kvt::Variant(FLabel); },
             [this](const kvt::Variant& v) { FLabel = v.AsString(); }},
        });
    }
    ~TTestCounter() override { --LiveObjects; }

  private:
    int FCount = 0;
    std::string FLabel;
};

}  // namespace

// The object's code lies in this library, so the library must stay loaded until the last pointer
// is gone.
extern "C" void KvtCreateTestCounter(kvt::IDispatchPtr* result) {
    *result = std::make_shared<TTestCounter>();
}

// A creator that succeeds but hands back a null pointer.
extern "C" void KvtCreateNothing(kvt::IDispatchPtr* result) {
    result->reset();
}

extern "C" int KvtTestPluginLiveObjects() {
    return LiveObjects.load();
}
