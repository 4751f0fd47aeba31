// InputStream: standard input as a byte stream read through a buffer; a read blocks until data
// or the end of input arrives, and a Ctrl-C meanwhile raises InterruptError.
#pragma once

#include <cstddef>

namespace builtins {

class InputStream {
public:
    // The next byte, or -1 at the end of input.
    int next() {
        if (position_ == filled_ && !refill()) return -1;
        return static_cast<unsigned char>(buffer_[position_++]);
    }

private:
    bool refill();

    char buffer_[4096];
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

}  // namespace builtins
