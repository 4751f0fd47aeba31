// Shared, Weak and makeShared: the reference-counted pointers of the interpreter's data. All
// of it is used by the one interpreter thread, so the counts are plain integers: an atomic
// count would cost a locked instruction on every copy of a reference. A Shared is one pointer
// to a block from the pool that holds the counts and the object itself.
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
    // Destroys the object, or with releaseBlock releases the block.
    void (*finish)(SharedHeader*, bool releaseBlock) noexcept;

    void dropStrong() noexcept {
        if (--strong != 0) return;
        finish(this, false);
        dropWeak();
    }
    void dropWeak() noexcept {
        if (--weak == 0) finish(this, true);
    }
};

template <class T>
struct SharedBlock {
    SharedHeader header;
    alignas(T) unsigned char storage[sizeof(T)];

    T* object() { return std::launder(reinterpret_cast<T*>(storage)); }
    static SharedBlock* of(SharedHeader* h) { return reinterpret_cast<SharedBlock*>(h); }

    static void finish(SharedHeader* h, bool releaseBlock) noexcept {
        SharedBlock* b = of(h);
        if (releaseBlock)
            pool::release(b, sizeof(SharedBlock));
        else
            b->object()->~T();
    }
};

}  // namespace detail

template <class T>
class Weak;

// A counted reference to an object made by makeShared; null when default-made.
template <class T>
class Shared {
    using Block = detail::SharedBlock<std::remove_cv_t<T>>;

  public:
    Shared() noexcept = default;
    Shared(std::nullptr_t) noexcept {}
    Shared(const Shared& other) noexcept : block_(other.block_) { retain(); }
    Shared(Shared&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    // A reference to a mutable object is also one to the same object as const.
    template <class U, class = std::enable_if_t<std::is_same_v<const U, T> && !std::is_const_v<U>>>
    Shared(const Shared<U>& other) noexcept : block_(other.block_) {
        retain();
    }
    template <class U, class = std::enable_if_t<std::is_same_v<const U, T> && !std::is_const_v<U>>>
    Shared(Shared<U>&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ~Shared() {
        if (block_) block_->dropStrong();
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
    void swap(Shared& other) noexcept { std::swap(block_, other.block_); }

    T* get() const noexcept { return block_ ? Block::of(block_)->object() : nullptr; }
    T& operator*() const noexcept { return *Block::of(block_)->object(); }
    T* operator->() const noexcept { return Block::of(block_)->object(); }
    explicit operator bool() const noexcept { return block_ != nullptr; }
    // How many Shareds refer to the object (0 for a null one).
    std::size_t use_count() const noexcept { return block_ ? block_->strong : 0; }

    friend bool operator==(const Shared& a, const Shared& b) noexcept {
        return a.block_ == b.block_;
    }
    friend bool operator==(const Shared& a, std::nullptr_t) noexcept { return !a.block_; }

  private:
    template <class U>
    friend class Shared;
    template <class U>
    friend class Weak;
    template <class U, class... Args>
    friend Shared<U> makeShared(Args&&... args);

    explicit Shared(detail::SharedHeader* block) noexcept : block_(block) {}
    void retain() const noexcept {
        if (block_) ++block_->strong;
    }

    detail::SharedHeader* block_ = nullptr;
};

// A reference that does not keep its object alive; lock() gives a Shared while it lives.
template <class T>
class Weak {
  public:
    Weak() noexcept = default;
    Weak(const Shared<T>& s) noexcept : block_(s.block_) { retain(); }
    Weak(const Weak& other) noexcept : block_(other.block_) { retain(); }
    Weak(Weak&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ~Weak() {
        if (block_) block_->dropWeak();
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
    void swap(Weak& other) noexcept { std::swap(block_, other.block_); }

    bool expired() const noexcept { return !block_ || block_->strong == 0; }
    Shared<T> lock() const noexcept {
        if (expired()) return Shared<T>();
        ++block_->strong;
        return Shared<T>(block_);
    }

  private:
    void retain() const noexcept {
        if (block_) ++block_->weak;
    }

    detail::SharedHeader* block_ = nullptr;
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
        Block::finish(&block->header, true);
        throw;
    }
    return Shared<T>(&block->header);
}

}  // namespace values
