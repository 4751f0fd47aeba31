// Shared, Weak and makeShared: the reference-counted pointers of the interpreter's data. All
// of it is used by the one interpreter thread, so the counts are plain integers: an atomic
// count would cost a locked instruction on every copy of a reference.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "values/pool.h"

namespace values {

template <class T>
using Shared = std::__shared_ptr<T, __gnu_cxx::_S_single>;

template <class T>
using Weak = std::__weak_ptr<T, __gnu_cxx::_S_single>;

template <class T, class... Args>
Shared<T> makeShared(Args&&... args) {
    return std::__allocate_shared<T, __gnu_cxx::_S_single>(PoolAllocator<std::remove_cv_t<T>>(),
                                                           std::forward<Args>(args)...);
}

}  // namespace values
