// ShellExecuteA: the "open" verb (or none) opens a document, a folder or a URL
// ("http://...", "mailto:...", any scheme of two or more letters) with the
// installed opener. The host's opener starts xdg-open as a process of its own,
// never through a shell, with the file or URL as its one argument; a file
// reaches it as a host path. Tests install a TShellRecorder instead, which
// records each request and opens nothing.
#pragma once

#include "platform/win/kernel/ShowCommands.h"
#include "platform/win/kernel/WinTypes.h"
#include "platform/win/user/Icons.h"

#include <functional>
#include <string>
#include <vector>

// ShellExecuteA's failures; any result above 32 is a success.
constexpr HINSTANCE SE_ERR_FNF = 2;
constexpr HINSTANCE SE_ERR_PNF = 3;
constexpr HINSTANCE SE_ERR_ACCESSDENIED = 5;
constexpr HINSTANCE SE_ERR_NOASSOC = 31;

// A request as ShellExecuteA was given it (absent texts empty); a file is
// given as its full Windows path.
struct TShellRequest {
    HWND Window = 0;
    std::string Operation;
    std::string File;
    std::string Parameters;
    std::string Directory;
    int32_t ShowCmd = 0;
};

// Opens what a checked request names; answers ShellExecuteA's result.
using TShellOpener = std::function<HINSTANCE(const TShellRequest& Request)>;

// SE_ERR_FNF for an empty or missing file, SE_ERR_PNF when its folder is
// missing, SE_ERR_NOASSOC for any verb but "open" (in any case); otherwise
// the opener's result. The parameters and the show command are passed on
// but a document or URL takes none of them.
HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile, const char* lpParameters,
                        const char* lpDirectory, int32_t nShowCmd);

// The icon shown for a file, a new icon that the caller destroys; *lpiIcon
// becomes 0. The machine keeps no icon resources of other programs, so every
// file that exists shows the system's application icon; a missing file gives 0.
HICON ExtractAssociatedIconA(HINSTANCE hInst, const char* pszIconPath, WORD* piIcon);

// The host's opener with Program in place of xdg-open, started in the
// request's folder (the current one when empty). SE_ERR_NOASSOC when
// Program can't be found, SE_ERR_PNF for a missing folder.
HINSTANCE OpenWithHostProgram(const TShellRequest& Request, const std::string& Program);

// Makes Opener ShellExecuteA's opener while it lives; the previous one
// comes back after.
class TScopedShellOpener {
public:
    explicit TScopedShellOpener(TShellOpener Opener);
    ~TScopedShellOpener();
    TScopedShellOpener(const TScopedShellOpener&) = delete;
    TScopedShellOpener& operator=(const TScopedShellOpener&) = delete;

private:
    TShellOpener previous_;
};

// While it lives, ShellExecuteA records each request that passed its
// checks and answers success without opening anything.
class TShellRecorder {
public:
    TShellRecorder();
    const std::vector<TShellRequest>& Requests() const { return requests_; }

private:
    std::vector<TShellRequest> requests_;
    TScopedShellOpener scope_;
};
