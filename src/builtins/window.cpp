// The window built-ins: open and close the pixel window, queue pixels, draw the queued pixels as
// one frame, and read the keys pressed in the window. The pending-pixel list is the interpreter's
// and independent of the window; calls that need a window do nothing while none is open.
#include <cstdint>
#include <string>
#include <vector>

#include "builtins/args.h"
#include "builtins/builtins_state.h"
#include "builtins/registry.h"
#include "builtins/window/pixel_window.h"

namespace builtins {
namespace {

std::int32_t low32(std::int64_t v) { return static_cast<std::int32_t>(v); }
std::uint8_t low8(std::int64_t v) { return static_cast<std::uint8_t>(v); }

values::Value initWindow(values::Scope& args) {
    std::string title = argText(args, "arg2");
    title = title.substr(0, title.find('\0'));
    std::int32_t height = low32(argInteger(args, "arg1"));
    std::int32_t width = low32(argInteger(args, "arg0"));
    window::openWindow(width, height, title);
    return nothing();
}

values::Value closeWindow(values::Scope&) {
    window::closeWindow();
    return nothing();
}

values::Value getKey(values::Scope&) {
    values::Value key;
    key.setKind(values::kinds::Int);
    key.intValue = window::nextKey();
    return key;
}

values::Value setPixel(values::Scope& args) {
    PixelRecord pixel{};
    pixel.x = argInteger(args, "arg0");
    pixel.y = argInteger(args, "arg1");
    pixel.red = argInteger(args, "arg2");
    pixel.green = argInteger(args, "arg3");
    pixel.blue = argInteger(args, "arg4");
    state().pendingPixels.push_back(pixel);
    return nothing();
}

// Without a window the queued pixels stay for the first update after one opens.
values::Value updateWindow(values::Scope&) {
    if (!window::beginFrame()) return nothing();
    std::vector<PixelRecord>& pendingPixels = state().pendingPixels;
    for (const PixelRecord& pixel : pendingPixels)
        window::drawPixel(low32(pixel.x), low32(pixel.y),
                          window::Colour{low8(pixel.red), low8(pixel.green), low8(pixel.blue)});
    window::endFrame();
    pendingPixels.clear();
    return nothing();
}

constexpr BuiltinEntry kWindow[] = {
    {"__initwin", initWindow, 0, 3}, {"__closewin", closeWindow, 0, 0}, {"__getkey", getKey, 0, 0},
    {"__setpixel", setPixel, 0, 5},  {"__winupdate", updateWindow, 0, 0},
};

}  // namespace

std::span<const BuiltinEntry> windowBuiltins() { return kWindow; }

}  // namespace builtins
