// The frame lives in memory, one RGBA value per window pixel, rows from the top. Showing it
// copies the whole image into a texture drawn over the double-buffered window, so the shown
// frame never depends on what a buffer swap or an uncovered window leaves behind.
#include "builtins/window/pixel_window.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "builtins/builtins_state.h"
#include "values/errors.h"

namespace builtins::window {
namespace {

constexpr std::size_t kBytesPerPixel = 4;

[[noreturn]] void failToOpen(const std::string& reason) {
    throw values::ZorvError("cannot open window: " + reason);
}

// GLFW's description of its last error, or "no display" when it gives none.
std::string glfwReason() {
    const char* description = nullptr;
    glfwGetError(&description);
    return description ? description : "no display";
}

// Queues the key in the state of the window's own interpreter.
void queueKey(GLFWwindow* handle, int key, int, int action, int) {
    // Releases and the repeats of a held key are ignored, so holding a key down queues it once.
    if (action != GLFW_PRESS || key == GLFW_KEY_UNKNOWN) return;
    // openWindow sets this pointer before it installs the callback.
    auto& window = *static_cast<WindowState*>(glfwGetWindowUserPointer(handle));
    if (window.keyCount == kKeyQueueLimit) return;
    window.keys[window.keyCount++] = key;
}

void showImage() {
    const WindowState& state = builtins::state().window;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    glfwGetFramebufferSize(state.handle, &framebufferWidth, &framebufferHeight);
    // The viewport is in framebuffer pixels, which can outnumber the window's units on a
    // high-density display; the quad below stays in window units and is scaled to fit.
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    // Relies on the texture that prepareDrawing left bound, which has exactly the size of the
    // image.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, state.width, state.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    state.image.data());
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glTexCoord2f(1, 0);
    glVertex2i(state.width, 0);
    glTexCoord2f(1, 1);
    glVertex2i(state.width, state.height);
    glTexCoord2f(0, 1);
    glVertex2i(0, state.height);
    glEnd();
    glfwSwapBuffers(state.handle);
}

// The texture the image is shown through, texel for pixel, and a projection with the window's
// top left corner at (0, 0).
void prepareDrawing() {
    WindowState& state = builtins::state().window;
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &state.texture);
    glBindTexture(GL_TEXTURE_2D, state.texture);
    // OpenGL's default minifying filter expects mipmaps. This texture has none and would count as
    // incomplete without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, state.width, state.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, state.image.data());
    // Takes the texel's colour as it is, not multiplied by the current drawing colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With the bottom at height and the top at 0, y grows downwards like the rows of the image.
    glOrtho(0, state.width, state.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace

// The failures handled here throw before the state is written, so after one of them no window
// counts as open and a later call can try again.
void openWindow(int width, int height, const std::string& title) {
    WindowState& state = builtins::state().window;
    if (state.handle) return;
    if (width <= 0 || height <= 0)
        failToOpen("invalid window size " + std::to_string(width) + " by " +
                   std::to_string(height));
    if (!glfwInit()) failToOpen(glfwReason());
    glfwDefaultWindowHints();
    // Image, texture and projection get their size once, when the window opens, so it must not
    // change afterwards.
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWwindow* handle = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!handle) {
        // Copied before glfwTerminate, because GLFW's error text may not outlive the library's
        // termination.
        std::string reason = glfwReason();
        glfwTerminate();
        failToOpen(reason);
    }
    auto discard = [handle] {
        glfwDestroyWindow(handle);
        glfwTerminate();
    };
    // OpenGL calls, starting with the size query below, need a current context.
    glfwMakeContextCurrent(handle);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width > largest || height > largest) {
        discard();
        failToOpen("a window of " + std::to_string(width) + " by " + std::to_string(height) +
                   " pixels is larger than " + std::to_string(largest) + " by " +
                   std::to_string(largest));
    }
    std::vector<std::uint8_t> image;
    try {
        // Widened before multiplying: 30000 by 30000 pixels take 3,600,000,000 bytes, more than a
        // 32-bit int holds.
        image.assign(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel, 0);
    } catch (...) {
        discard();
        throw;
    }
    // Sets the alpha bytes, 3 and 7 in a window of 2 by 1. drawPixel leaves them alone, so pixels
    // stay opaque.
    for (std::size_t i = kBytesPerPixel - 1; i < image.size(); i += kBytesPerPixel) image[i] = 255;
    glfwSwapInterval(0);
    glfwSetWindowUserPointer(handle, &state);
    glfwSetKeyCallback(handle, queueKey);
    // prepareDrawing and showImage read the handle, size and image from the state, so it is filled
    // in before they run.
    state.handle = handle;
    state.width = width;
    state.height = height;
    state.image = std::move(image);
    state.keyCount = 0;
    prepareDrawing();
    showImage();
}

void closeWindow() {
    WindowState& state = builtins::state().window;
    if (!state.handle) return;
    // Needs the window's context, which goes away with the window.
    glDeleteTextures(1, &state.texture);
    glfwDestroyWindow(state.handle);
    glfwTerminate();
    // Also resets the handle to null, which lets openWindow open a window again.
    state = WindowState();
}

bool beginFrame() { return builtins::state().window.handle != nullptr; }

void drawPixel(int x, int y, Colour colour) {
    WindowState& state = builtins::state().window;
    // Without the test against width, x equal to width would land in the first column of the next
    // row.
    if (!state.handle || x < 0 || y < 0 || x >= state.width || y >= state.height) return;
    // In a window 10 wide, column 3 of row 2 starts at byte (2 * 10 + 3) * 4 = 92.
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(state.width) +
                      static_cast<std::size_t>(x)) *
                     kBytesPerPixel;
    state.image[at] = colour.red;
    state.image[at + 1] = colour.green;
    state.image[at + 2] = colour.blue;
}

void endFrame() {
    if (!builtins::state().window.handle) return;
    showImage();
    // Runs queueKey for the waiting key events. nextKey does not poll, so a program waiting for
    // keys has to keep ending frames.
    glfwPollEvents();
}

int nextKey() {
    WindowState& state = builtins::state().window;
    if (state.keyCount == 0) return 0;
    int key = state.keys[0];
    // Moves the remaining keys down so that the oldest is at index 0 again.
    for (std::size_t i = 1; i < state.keyCount; ++i) state.keys[i - 1] = state.keys[i];
    --state.keyCount;
    return key;
}

}  // namespace builtins::window
