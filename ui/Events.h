#pragma once
// Event handlers as values with identity. A handler bound to an object's method remembers which
// object and which method it calls, so a form can save a handler, install its own, compare the
// two and chain to the saved one, the way method pointers are used throughout the forms.

#include <any>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace kvt {

class TObject;

// Who a handler calls: the object (data) and the code. Two handlers are the same handler when
// both parts are equal; an empty identity belongs to the empty handler only.
struct TMethodIdentity {
    const void* Data = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> Code{};

    bool IsEmpty() const {
        for (unsigned char b : Code)
            if (b != 0) return false;
        return Data == nullptr;
    }
    bool operator==(const TMethodIdentity&) const = default;
};

namespace detail {
// A distinct code for each handler made from a free callable, so copies compare equal while two
// separately made lambdas do not.
inline TMethodIdentity FreshIdentity() {
    static std::atomic<std::uint64_t> counter{0};
    TMethodIdentity id;
    std::uint64_t n = ++counter;
    // Data stays empty, so a free handler never equals one bound to an object.
    std::memcpy(id.Code.data(), &n, sizeof(n));
    return id;
}

template <class M>
TMethodIdentity MemberIdentity(const void* object, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "member pointer larger than the identity code");
    TMethodIdentity id;
    id.Data = object;
    std::memcpy(id.Code.data(), &method, sizeof(M));
    return id;
}
}  // namespace detail

// A handler taking Args. Calling an empty handler does nothing (and returns nothing).
template <class... Args>
class TEvent {
  public:
    using TFunction = std::function<void(Args...)>;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    // A free callable (lambda, function); it gets an identity of its own.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, TEvent>>>
    TEvent(F&& f) : FFunction(std::forward<F>(f)), FIdentity(detail::FreshIdentity()) {}

    TEvent(TFunction f, TMethodIdentity identity) : FFunction(std::move(f)), FIdentity(identity) {
        if (!FFunction) FIdentity = {};
    }

    explicit operator bool() const { return static_cast<bool>(FFunction); }
    bool Assigned() const { return static_cast<bool>(FFunction); }

    void operator()(Args... args) const {
        if (FFunction) FFunction(std::forward<Args>(args)...);
    }

    const TMethodIdentity& Identity() const { return FIdentity; }
    // The object the handler belongs to (the form whose method it calls), or none.
    const void* Data() const { return FIdentity.Data; }

    bool operator==(const TEvent& other) const { return FIdentity == other.FIdentity; }
    bool operator==(std::nullptr_t) const { return !FFunction; }

  private:
    TFunction FFunction;
    TMethodIdentity FIdentity;
};

// Binds a method of an object: MakeEvent(this, &TfrmMain::btnOkClick).
template <class T, class R, class C, class... Args>
TEvent<Args...> MakeEvent(T* object, R (C::*method)(Args...)) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the object's class");
    C* target = object;
    return TEvent<Args...>([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); },
                           detail::MemberIdentity(static_cast<const void*>(target), method));
}

// A handler of any event type, as the published-property routines pass it around: its identity
// (code and object) plus the typed handler itself.
class TMethod {
  public:
    TMethod() = default;
    template <class... Args>
    TMethod(const TEvent<Args...>& event) : FIdentity(event.Identity()) {
        if (event) FEvent = event;
    }

    bool IsEmpty() const { return !FEvent.has_value(); }
    const TMethodIdentity& Identity() const { return FIdentity; }
    const void* Data() const { return FIdentity.Data; }

    // The typed handler; nullptr when empty or of another event type.
    template <class E>
    const E* As() const {
        return std::any_cast<E>(&FEvent);
    }
    const std::type_info& EventType() const { return FEvent.type(); }

    bool operator==(const TMethod& other) const { return FIdentity == other.FIdentity; }

  private:
    std::any FEvent;
    TMethodIdentity FIdentity;
};

// The event types of the toolkit.
enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;  // a set of TShiftFlag

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// How a closing form ends: caNone keeps it open, caHide hides it, caFree frees it, caMinimize.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = TEvent<TObject*>;
using TKeyEvent = TEvent<TObject*, int& /*Key*/, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char32_t& /*Key*/>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int /*X*/, int /*Y*/>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int /*X*/, int /*Y*/>;
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool& /*CanClose*/>;

}  // namespace kvt
