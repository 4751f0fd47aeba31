// ValueRoom: room for one Value, made only when it is needed. Unlike std::optional, whose empty
// state is zero-filled here, an empty room costs nothing to make, and the evaluator makes
// several for every step it takes.
#pragma once

#include <new>
#include <utility>

#include "values/value.h"

namespace values {

class ValueRoom {
  public:
    ValueRoom() noexcept {}
    ValueRoom(ValueRoom&& other) noexcept {
        if (other.full_) emplace(std::move(*other));
    }
    ValueRoom& operator=(ValueRoom&& other) noexcept {
        if (this == &other) return *this;
        if (other.full_)
            emplace(std::move(*other));
        else
            reset();
        return *this;
    }
    ValueRoom(const ValueRoom&) = delete;
    ValueRoom& operator=(const ValueRoom&) = delete;
    ~ValueRoom() { reset(); }

    // Makes the room's Value from v (a Value not held in this room).
    Value& emplace(Value&& v) noexcept {
        reset();
        new (storage_) Value(std::move(v));
        full_ = true;
        return **this;
    }
    // Makes the room's Value as make() gives it: the Value it returns is made in the room itself,
    // not moved in. make() must not read this room.
    template <class Make>
    Value& emplaceFrom(Make&& make) {
        reset();
        new (storage_) Value(make());
        full_ = true;
        return **this;
    }
    ValueRoom& operator=(Value&& v) noexcept {
        emplace(std::move(v));
        return *this;
    }
    void reset() noexcept {
        if (!full_) return;
        (**this).~Value();
        full_ = false;
    }

    explicit operator bool() const noexcept { return full_; }
    Value& operator*() noexcept { return *std::launder(reinterpret_cast<Value*>(storage_)); }
    const Value& operator*() const noexcept {
        return *std::launder(reinterpret_cast<const Value*>(storage_));
    }

  private:
    alignas(Value) unsigned char storage_[sizeof(Value)];
    bool full_ = false;
};

}  // namespace values
