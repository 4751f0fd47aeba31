/*
 * Reads an open descriptor to its end, appending to the caller's string, and reports read failures
 * as ZorvError messages naming the path.
 */
#include "values/whole_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "values/errors.h"

namespace values {

void cannotReadFile(const std::string& path, int reason) {
    throw ZorvError("cannot read file '" + path + "': " + std::strerror(reason));
}

std::string shownPath(const std::string& path) {
    std::string shown;
    for (char c : path) {
        // A raw NUL would end the message early wherever it is read as a C string.
        if (c == '\0')
            shown += "\\0";
        else
            shown += c;
    }
    return shown;
}

void requireReadablePath(const std::string& path) {
    if (holdsNul(path))
        throw ZorvError("cannot read file '" + shownPath(path) + "': " + kNulInPath);
}

void readWholeFile(int fd, const std::string& path, std::string& into) {
    // Takes over the descriptor: it is closed on return and on a throw, so the caller must not
    // close it.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) cannotReadFile(path, errno);
        if (n == 0) return;
        checkTextSize(into.size() + static_cast<std::size_t>(n));
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace values
