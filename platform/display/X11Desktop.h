// The top-level windows of an X desktop, as seen by any client of it: the
// window manager's client list (EWMH _NET_CLIENT_LIST) or, without a window
// manager, the root window's children; each with its process (_NET_WM_PID,
// else the X-Resource extension's client id), title, class, the window it is
// transient for and whether it is mapped. Programs outside the machine show
// their windows here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TX11TopLevel {
    uint32_t window = 0;
    uint32_t transientFor = 0;
    uint32_t processId = 0; // 0 when the server can't tell
    std::string title;      // Windows-1252
    std::string className;
    bool mapped = false;
};

// A connection to the display named (as $DISPLAY gives it), kept open for
// the object's life.
class TX11Desktop {
public:
    // Nothing when the display can't be opened.
    static std::optional<TX11Desktop> Open(const std::string& Display);
    ~TX11Desktop();
    TX11Desktop(TX11Desktop&& Other) noexcept;
    TX11Desktop& operator=(TX11Desktop&&) = delete;
    TX11Desktop(const TX11Desktop&) = delete;
    TX11Desktop& operator=(const TX11Desktop&) = delete;

    // In stacking order as the server lists them; at most Limit.
    std::vector<TX11TopLevel> TopLevels(size_t Limit) const;
    bool Exists(uint32_t Window) const;
    // Asks the window's program to close it (WM_DELETE_WINDOW); false when
    // the window does not take that request.
    bool AskToClose(uint32_t Window) const;
    // Moves the window to X, Y and gives it the width, keeping its height.
    void Dock(uint32_t Window, int32_t X, int32_t Y, int32_t Width) const;
    void Iconify(uint32_t Window) const;
    // X, Y, width and height; nothing for a window that is gone.
    std::optional<std::array<int32_t, 4>> Geometry(uint32_t Window) const;

private:
    explicit TX11Desktop(void* Connection) : connection_(Connection) {}

    void* connection_;
};
