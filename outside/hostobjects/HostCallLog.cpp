/*
 * Records calls made on host objects and turns them into readable text. Record stores a detached
 * form of the arguments under the lock and then tells the observer. Calls hands out a copy of the
 * list, so later calls do not disturb its reader.
 */
#include "outside/hostobjects/HostCallLog.h"

#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Objects are not kept: a logged host object would keep itself alive through its own log.
Variant Detached(const Variant& v) {
    if (v.VarType() == varDispatch) return Variant("(object)");
    if (!v.IsArray()) return v;
    Variant copy = v;
    // Goes into nested arrays too, so an object at any depth is replaced.
    for (Variant& item : copy.Array().Items) item = Detached(item);
    return copy;
}

}  // namespace

std::string DescribeVariant(const Variant& v) {
    switch (v.VarType()) {
        case varEmpty:
            return "Empty";
        case varNull:
            return "Null";
        case varBoolean:
            return v.AsBoolean() ? "True" : "False";
        case varInteger:
        case varDouble:
            return v.AsString();
        case varDate:
            // In this format nn stands for the minutes and mm for the month.
            return "#" + FormatDateTime("yyyy-mm-dd hh:nn:ss", v.AsDateTime()) + "#";
        case varString:
        case varOleStr:
            return "\"" + v.TextRef() + "\"";
        case varDispatch:
            return "(object)";
        default:
            break;
    }
    // Only types without a case above get here. Nested arrays get brackets of their own, and an
    // empty one gives [].
    if (!v.IsArray()) return "?";
    const TVarArray& a = v.Array();
    std::string s = "[";
    for (std::size_t i = 0; i < a.Items.size(); ++i) {
        if (i) s += ", ";
        s += DescribeVariant(a.Items[i]);
    }
    return s + "]";
}

// A put reads Object.Member := value and a get without arguments stays bare; the rest, a get with
// arguments included, list them in brackets.
std::string DescribeHostCall(const THostCall& call) {
    std::string s = call.Object + "." + call.Member;
    if (call.Kind == TInvokeKind::PropertyPut)
        return s + " := " + (call.Args.empty() ? "" : DescribeVariant(call.Args[0]));
    if (call.Kind == TInvokeKind::PropertyGet && call.Args.empty()) return s;
    s += "(";
    for (std::size_t i = 0; i < call.Args.size(); ++i) {
        if (i) s += ", ";
        s += DescribeVariant(call.Args[i]);
    }
    return s + ")";
}

void THostCallLog::Record(std::string object, std::string_view member, TInvokeKind kind,
                          const std::vector<Variant>& args) {
    THostCall call;
    call.Object = std::move(object);
    call.Member = std::string(member);
    call.Kind = kind;
    for (const Variant& a : args) call.Args.push_back(Detached(a));
    // The observer is copied under the lock but called after its release, so it can itself use
    // Calls, Clear or SetObserver without waiting for a lock its own thread holds. A replaced
    // observer may therefore still receive a call already under way.
    TObserver observer;
    {
        std::lock_guard lock(FLock);
        FCalls.push_back(call);
        observer = FObserver;
    }
    if (observer) observer(call);
}

std::vector<THostCall> THostCallLog::Calls() const {
    std::lock_guard lock(FLock);
    return FCalls;
}

void THostCallLog::Clear() {
    std::lock_guard lock(FLock);
    FCalls.clear();
}

void THostCallLog::SetObserver(TObserver observer) {
    std::lock_guard lock(FLock);
    FObserver = std::move(observer);
}

}  // namespace kvt
