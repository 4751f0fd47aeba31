// The pixel window: at most one GLFW window per interpreter showing a frame of single pixels,
// and the queue of keys pressed in it. Owns every GLFW and OpenGL call of the interpreter. Each call made while
// no window is open does nothing (nextKey gives 0).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace builtins::window {

// Keys pressed beyond this many untaken ones are dropped.
inline constexpr std::size_t kKeyQueueLimit = 16;

// An interpreter's window, while one is open (kept in its BuiltinsState).
struct WindowState {
    GLFWwindow* handle = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> image;
    unsigned int texture = 0;  // the GLuint of the texture the image is shown through
    std::array<int, kKeyQueueLimit> keys{};
    std::size_t keyCount = 0;
};

// An opaque pixel colour.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Opens a window of width by height pixels with the given title; the frame starts black and
// the key queue empty. Does nothing when a window is open already. Throws values::ZorvError
// "cannot open window: REASON" when no window can be made (no display, a size the system
// refuses).
void openWindow(int width, int height, const std::string& title);

// Closes the window and forgets its frame and its keys.
void closeWindow();

// Starts a frame and returns true; false when no window is open. The frame keeps every pixel
// drawn before: nothing is cleared.
bool beginFrame();

// Draws one pixel of the frame at column x, row y, (0, 0) being the top left corner. A pixel
// outside the window is dropped.
void drawPixel(int x, int y, Colour colour);

// Shows the frame, then polls the window's events, which queue the keys pressed meanwhile.
void endFrame();

// Takes the oldest key pressed in the window that was not taken yet, as its GLFW key code
// (65 for A); 0 when none is queued.
int nextKey();

}  // namespace builtins::window
