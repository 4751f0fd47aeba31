#include "values/output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "values/values_state.h"

namespace values {
namespace {

// Output waits here until a flush, or until this much has gathered.
constexpr std::size_t kBufferLimit = 1 << 16;

// Longest prompt kept for consoleTakePrompt; a longer current line is shown as it is.
constexpr std::size_t kPromptLimit = 4096;

void trackCurrentLine(OutputState& out, std::string_view text) {
    std::string& currentLine = out.currentLine;
    std::size_t cut = text.find_last_of("\r\n");
    if (cut != std::string_view::npos) {
        currentLine.clear();
        out.currentLineTooLong = false;
        text.remove_prefix(cut + 1);
    }
    if (currentLine.size() + text.size() > kPromptLimit) {
        out.currentLineTooLong = true;
        return;
    }
    currentLine.append(text);
}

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
    OutputState& out = state().output;
    if (out.discarding) return;
    trackCurrentLine(out, text);
    out.buffer.append(text);
    if (out.buffer.size() >= kBufferLimit) consoleFlush();
}

void consoleFlush() {
    std::string& buffer = state().output.buffer;
    if (buffer.empty()) return;
    writeAll(buffer.data(), buffer.size());
    buffer.clear();
}

std::string consoleTakePrompt() {
    OutputState& out = state().output;
    std::string& buffer = out.buffer;
    if (out.currentLineTooLong) {
        consoleFlush();
        return {};
    }
    std::size_t lineStart = buffer.find_last_of("\r\n");
    std::size_t buffered = lineStart == std::string::npos ? buffer.size() : buffer.size() - lineStart - 1;
    buffer.resize(buffer.size() - buffered);
    if (buffered < out.currentLine.size()) buffer += '\r';
    consoleFlush();
    std::string prompt = std::move(out.currentLine);
    out.currentLine.clear();
    return prompt;
}

void consoleDiscard(bool discard) {
    consoleFlush();
    state().output.discarding = discard;
}

}  // namespace values
