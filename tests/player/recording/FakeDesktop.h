// A desktop of made-up windows for the window list and the runner, put in
// place for the life of the object.
#pragma once

#include "player/recording/DesktopWindows.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class TFakeDesktop : public IDesktopWindows {
public:
    TFakeDesktop() { SetDesktopWindows(this); }
    ~TFakeDesktop() override { SetDesktopWindows(nullptr); }
    TFakeDesktop(const TFakeDesktop&) = delete;
    TFakeDesktop& operator=(const TFakeDesktop&) = delete;

    std::vector<TDesktopWindow> TopLevelWindows() override
    {
        if (BeforeListing)
            BeforeListing();
        return windows;
    }
    bool IsLive(HWND window) override
    {
        return window && std::any_of(windows.begin(), windows.end(), [window](const TDesktopWindow& w) {
                   return w.handle == window;
               });
    }
    void AskToClose(HWND window) override { closeRequests.push_back(window); }
    void ShowNormal(HWND) override {}
    void Minimize(HWND window) override { minimized.push_back(window); }
    void Dock(HWND window, int32_t x, int32_t y, int32_t width) override { docked.push_back({window, x, y, width}); }

    // A visible, titled application window of the process.
    TDesktopWindow& Add(HWND handle, DWORD processId, const std::string& title = "Window")
    {
        TDesktopWindow window;
        window.handle = handle;
        window.processId = processId;
        window.threadId = processId;
        window.title = title;
        window.className = "TFake";
        window.visible = true;
        windows.push_back(window);
        return windows.back();
    }

    std::vector<TDesktopWindow> windows;
    std::vector<HWND> closeRequests;
    std::vector<HWND> minimized;
    struct TDocking {
        HWND window;
        int32_t x, y, width;
        bool operator==(const TDocking&) const = default;
    };
    std::vector<TDocking> docked;
    // Runs each time the windows are listed (a program's window appears).
    std::function<void()> BeforeListing;
};
