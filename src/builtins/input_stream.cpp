/*
 * Fills the buffer that InputStream::next drains, one read at a time, repeating a read that a
 * signal cut short.
 */
#include "builtins/input_stream.h"

#include <unistd.h>

#include <cerrno>

#include "values/interrupt.h"

namespace builtins {

bool InputStream::refill() {
    for (;;) {
        if (!values::waitForInput(STDIN_FILENO)) values::checkInterrupt();
        ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) {
            values::checkInterrupt();
            continue;
        }
        // At the end of input or on an error both become zero, so a later next() tries reading
        // again.
        position_ = 0;
        filled_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        return n > 0;
    }
}

}  // namespace builtins
