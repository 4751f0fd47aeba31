#include "values/output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace values {
namespace {

// Output waits here until a flush, or until this much has gathered.
constexpr std::size_t kBufferLimit = 1 << 16;

std::string buffer;
bool discarding = false;

void writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // a closed or broken standard output loses the text, as a console would
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void consoleWrite(std::string_view text) {
    if (discarding) return;
    buffer.append(text);
    if (buffer.size() >= kBufferLimit) consoleFlush();
}

void consoleFlush() {
    if (buffer.empty()) return;
    writeAll(buffer.data(), buffer.size());
    buffer.clear();
}

void consoleDiscard(bool discard) {
    consoleFlush();
    discarding = discard;
}

}  // namespace values
