// Shared, Weak and makeShared: the reference-counted pointers of the interpreter's data. All
// of it is used by the one interpreter thread, so the counts are plain integers: an atomic
// count would cost a locked instruction on every copy of a reference. A Shared is one pointer,
// to an object in a block from the pool that holds the counts right before it.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "values/pool.h"

namespace values {

namespace detail {

// The counts of one makeShared, ahead of its object. The object is destroyed when the last
// Shared is gone, the block released when the last Shared and the last Weak are. Both steps go
// through `finish`, set where the object's type is complete, so that a Shared of a type that is
// only declared can still be copied and dropped.
struct SharedHeader {
    std::size_t strong = 1;
    // The Weaks, plus one for all the Shareds together while there are any.
    std::size_t weak = 1;
    enum class Step { destroyObject, releaseBlock, both };
    void (*finish)(SharedHeader*, Step) noexcept;

    void dropStrong() noexcept {
        if (--strong != 0) return;
        // With no Weak, none can appear while the object is destroyed: one call does both.
        if (weak == 1) return finish(this, Step::both);
        finish(this, Step::destroyObject);
        dropWeak();
    }
    void dropWeak() noexcept {
        if (--weak == 0) finish(this, Step::releaseBlock);
    }
};

// The header of the object p points to, which lies right before it.
template <class T>
SharedHeader* headerOf(T* p) noexcept {
    return reinterpret_cast<SharedHeader*>(const_cast<std::remove_cv_t<T>*>(p)) - 1;
}

// A block: the header, then the object, with no room between them.
template <class T>
struct SharedBlock {
    static_assert(alignof(T) <= alignof(SharedHeader));
    SharedHeader header;
    alignas(T) unsigned char storage[sizeof(T)];

    T* object() { return std::launder(reinterpret_cast<T*>(storage)); }

    static void finish(SharedHeader* h, SharedHeader::Step step) noexcept {
        auto* b = reinterpret_cast<SharedBlock*>(h);
        if (step != SharedHeader::Step::releaseBlock) b->object()->~T();
        if (step != SharedHeader::Step::destroyObject) pool::release(b, sizeof(SharedBlock));
    }
};
static_assert(sizeof(SharedHeader) % alignof(SharedHeader) == 0);

}  // namespace detail

template <class T>
class Weak;

// A counted reference to an object made by makeShared; null when default-made. It holds the
// object's address, so reaching the object costs nothing; the counts lie right before it.
template <class T>
class Shared {
  public:
    Shared() noexcept = default;
    Shared(std::nullptr_t) noexcept {}
    Shared(const Shared& other) noexcept : object_(other.object_) { retain(); }
    Shared(Shared&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    // A reference to a mutable object is also one to the same object as const.
    template <class U, class = std::enable_if_t<std::is_same_v<const U, T> && !std::is_const_v<U>>>
    Shared(const Shared<U>& other) noexcept : object_(other.object_) {
        retain();
    }
    template <class U, class = std::enable_if_t<std::is_same_v<const U, T> && !std::is_const_v<U>>>
    Shared(Shared<U>&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~Shared() {
        if (object_) detail::headerOf(object_)->dropStrong();
    }

    Shared& operator=(const Shared& other) noexcept {
        Shared(other).swap(*this);
        return *this;
    }
    Shared& operator=(Shared&& other) noexcept {
        Shared(std::move(other)).swap(*this);
        return *this;
    }

    void reset() noexcept { Shared().swap(*this); }
    void swap(Shared& other) noexcept { std::swap(object_, other.object_); }

    T* get() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    T* operator->() const noexcept { return object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }
    // How many Shareds refer to the object (0 for a null one).
    std::size_t use_count() const noexcept {
        return object_ ? detail::headerOf(object_)->strong : 0;
    }

    friend bool operator==(const Shared& a, const Shared& b) noexcept {
        return a.object_ == b.object_;
    }
    friend bool operator==(const Shared& a, std::nullptr_t) noexcept { return !a.object_; }

  private:
    template <class U>
    friend class Shared;
    template <class U>
    friend class Weak;
    template <class U, class... Args>
    friend Shared<U> makeShared(Args&&... args);

    // Takes over one count the caller has added.
    explicit Shared(T* object) noexcept : object_(object) {}
    void retain() const noexcept {
        if (object_) ++detail::headerOf(object_)->strong;
    }

    T* object_ = nullptr;
};

// A reference that does not keep its object alive; lock() gives a Shared while it lives.
template <class T>
class Weak {
  public:
    Weak() noexcept = default;
    Weak(const Shared<T>& s) noexcept : object_(s.object_) { retain(); }
    Weak(const Weak& other) noexcept : object_(other.object_) { retain(); }
    Weak(Weak&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~Weak() {
        if (object_) detail::headerOf(object_)->dropWeak();
    }
    Weak& operator=(const Weak& other) noexcept {
        Weak(other).swap(*this);
        return *this;
    }
    Weak& operator=(Weak&& other) noexcept {
        Weak(std::move(other)).swap(*this);
        return *this;
    }

    void reset() noexcept { Weak().swap(*this); }
    void swap(Weak& other) noexcept { std::swap(object_, other.object_); }

    bool expired() const noexcept { return !object_ || detail::headerOf(object_)->strong == 0; }
    Shared<T> lock() const noexcept {
        if (expired()) return Shared<T>();
        ++detail::headerOf(object_)->strong;
        return Shared<T>(object_);
    }

  private:
    void retain() const noexcept {
        if (object_) ++detail::headerOf(object_)->weak;
    }

    // The object's address, kept after the object is destroyed only to reach the counts.
    T* object_ = nullptr;
};

// A new object made from the arguments, in a block from the pool.
template <class T, class... Args>
Shared<T> makeShared(Args&&... args) {
    using Block = detail::SharedBlock<std::remove_cv_t<T>>;
    static_assert(alignof(Block) <= 16);
    void* memory = pool::allocate(sizeof(Block));
    Block* block = ::new (memory) Block;
    block->header.finish = &Block::finish;
    try {
        ::new (static_cast<void*>(block->storage)) std::remove_cv_t<T>(std::forward<Args>(args)...);
    } catch (...) {
        Block::finish(&block->header, detail::SharedHeader::Step::releaseBlock);
        throw;
    }
    return Shared<T>(block->object());
}

}  // namespace values
