/*
 * Checks a ShellExecuteA request and hands it to the opener currently installed, one process-wide
 * function held in a static slot. A request passes only with no verb or "open" and a non-empty
 * file. A file that is no URL must exist and is replaced by its full path, while a URL goes on
 * untouched. The default opener starts xdg-open; TScopedShellOpener swaps the slot for its
 * lifetime, and TShellRecorder uses one to capture requests.
 */
#include "platform/win/user/Shell.h"

#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/CommandLine.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Process.h"

#include <cctype>
#include <optional>

namespace {

// What ShellExecuteA answers for a request handed to its opener.
constexpr HINSTANCE kOpened = 42;

HINSTANCE OpenWithXdgOpen(const TShellRequest& Request)
{
    return OpenWithHostProgram(Request, "xdg-open");
}

TShellOpener& CurrentOpener()
{
    // One opener serves the whole process and is made on first use. Scopes that replace it must
    // end in the reverse order they began, as locals do, or a stale opener comes back.
    static TShellOpener Opener = OpenWithXdgOpen;
    return Opener;
}

std::string TextOf(const char* Text)
{
    return Text ? Text : "";
}

// A URL starts with a scheme of two or more characters and a colon; one
// letter and a colon is a drive.
bool IsUrl(const std::string& File)
{
    const size_t Colon = File.find(':');
    if (Colon == std::string::npos || Colon < 2 || !std::isalpha(static_cast<unsigned char>(File[0])))
        return false;
    for (size_t I = 1; I < Colon; ++I) {
        const auto C = static_cast<unsigned char>(File[I]);
        if (!std::isalnum(C) && C != '+' && C != '-' && C != '.')
            return false;
    }
    return true;
}

HINSTANCE MissingFileResult()
{
    // Reads the error left by the failed lookup in ExistingFullPath, so no other call may run
    // between the two.
    return GetLastError() == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF;
}

// The full Windows path of an existing file or folder, or nothing.
std::optional<std::string> ExistingFullPath(const std::string& File)
{
    char Full[MAX_PATH];
    const DWORD Length = GetFullPathNameA(File.c_str(), sizeof Full, Full, nullptr);
    // A length of sizeof Full or more is the buffer size GetFullPathNameA would need, so a full
    // path of MAX_PATH characters or more counts as missing.
    if (Length == 0 || Length >= sizeof Full || GetFileAttributesA(Full) == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return std::string(Full, Length);
}

} // namespace

HINSTANCE ShellExecuteA(HWND hwnd, const char* lpOperation, const char* lpFile, const char* lpParameters,
                        const char* lpDirectory, int32_t nShowCmd)
{
    TShellRequest Request{hwnd,    TextOf(lpOperation), TextOf(lpFile), TextOf(lpParameters), TextOf(lpDirectory),
                          nShowCmd};
    // The verb is checked first, so an unknown verb with a missing file answers SE_ERR_NOASSOC.
    if (!Request.Operation.empty() && !SameText(Request.Operation, "open"))
        return SE_ERR_NOASSOC;
    if (Request.File.empty())
        return SE_ERR_FNF;
    if (!IsUrl(Request.File)) {
        const std::optional<std::string> Full = ExistingFullPath(Request.File);
        if (!Full)
            return MissingFileResult();
        Request.File = *Full;
    }
    return CurrentOpener()(Request);
}

HICON ExtractAssociatedIconA(HINSTANCE, const char* pszIconPath, WORD* piIcon)
{
    // Cleared before any check, so it is 0 on failure too.
    if (piIcon)
        *piIcon = 0;
    if (!pszIconPath || !ExistingFullPath(pszIconPath))
        return 0;
    // StockIconImage answers an image for IDI_APPLICATION in every case, so this optional is never
    // empty.
    return detail::AddIcon(*detail::StockIconImage(IDI_APPLICATION));
}

HINSTANCE OpenWithHostProgram(const TShellRequest& Request, const std::string& Program)
{
    // Only the program and the file reach the new process; Parameters and ShowCmd are not used
    // here.
    std::string CommandLine = QuoteArgument(Program) + " " + QuoteArgument(Request.File);
    PROCESS_INFORMATION Started;
    if (!CreateProcessA(nullptr, CommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Request.Directory.empty() ? nullptr : Request.Directory.c_str(), nullptr, &Started)) {
        switch (GetLastError()) {
        case ERROR_DIRECTORY: return SE_ERR_PNF;
        case ERROR_ACCESS_DENIED: return SE_ERR_ACCESSDENIED;
        default: return SE_ERR_NOASSOC;
        }
    }
    // The started process is not waited for. Both handles are closed at once and it runs on alone.
    CloseHandle(Started.hThread);
    CloseHandle(Started.hProcess);
    return kOpened;
}

TScopedShellOpener::TScopedShellOpener(TShellOpener Opener) : previous_(std::move(CurrentOpener()))
{
    CurrentOpener() = std::move(Opener);
}

TScopedShellOpener::~TScopedShellOpener()
{
    CurrentOpener() = std::move(previous_);
}

// requests_ is declared before scope_, so it exists before the recording opener is installed and
// outlives the scope that removes it. The lambda holds this, and scope_ makes the recorder
// uncopyable.
TShellRecorder::TShellRecorder()
    : scope_([this](const TShellRequest& Request) {
          requests_.push_back(Request);
          return kOpened;
      })
{
}
