#pragma once
// A change made between BeginUpdate and EndUpdate, so listeners hear of it once.

namespace kvt {

// EndUpdate runs whether body returns or throws, so a failed change cannot leave target locked.
template <class T, class Body>
void WithinUpdate(T& target, Body&& body) {
    target.BeginUpdate();
    try {
        body();
    } catch (...) {
        target.EndUpdate();
        throw;
    }
    target.EndUpdate();
}

}  // namespace kvt
