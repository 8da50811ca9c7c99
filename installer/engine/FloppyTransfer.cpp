#include "installer/engine/FloppyTransfer.h"

#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "platform/classes/Application.h"
#include "platform/classes/MessageDialogs.h"
#include "platform/classes/Screen.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"

#include <vector>

namespace {

constexpr int32_t kBlock = 8192;

// The screen's cursor for a scope, the former one back however it ends.
class TCursorScope {
public:
    explicit TCursorScope(TCursor Cursor) : saved_(Screen ? Screen->Cursor() : crDefault) { Show(Cursor); }
    ~TCursorScope() { Show(saved_); }
    TCursorScope(const TCursorScope&) = delete;
    TCursorScope& operator=(const TCursorScope&) = delete;

private:
    static void Show(TCursor Cursor)
    {
        if (Screen)
            Screen->SetCursor(Cursor);
    }
    TCursor saved_;
};

void LetMessagesRun()
{
    if (Application)
        Application->ProcessMessages();
}

// Copies Count bytes of Source from First to Target in blocks of 8 KB.
void CopyRange(const std::string& Source, int32_t First, int32_t Count, const std::string& Target,
               const std::string& NoRoom)
{
    TFileStream in(Source, fmOpenRead | fmShareDenyWrite);
    in.Seek(First, soFromBeginning);
    try {
        TFileStream out(Target, fmCreate);
        std::vector<uint8_t> block(kBlock);
        for (int32_t left = Count; left > 0;) {
            const int32_t size = std::min(left, kBlock);
            if (in.Read(block.data(), size) != size || out.Write(block.data(), size) != size)
                throw IEInstall(NoRoom);
            left -= size;
            LetMessagesRun();
        }
    } catch (const IEInstall&) {
        throw;
    } catch (const Exception&) {
        throw IEInstall(NoRoom);
    }
}

void AskForDisk(int32_t Number)
{
    const TCursorScope arrow(crArrow);
    if (MessageDlg(Format(TranslateText("Please insert disk %d"), {Number}), mtConfirmation,
                   MsgDlgButton(mbOK) | MsgDlgButton(mbCancel), 0) != mrOk)
        throw IEInstall("Aborted by user");
}

} // namespace

void TransferSetupToFloppies(TCustomInstall& Install, const std::string& Program, const std::string& Drive)
{
    const TCursorScope hourGlass(crHourGlass);
    const TSelfExtractTrailer trailer = ReadSelfExtractTrailer(Program);
    const std::string root = IncludeTrailingBackslash(Drive);
    Install.PushStatus(TranslateText("Transferring this installation to floppies. Please wait..."));
    {
        ScopeGuard pop([&Install] { Install.PopStatus(); });
        CopyRange(Program, 0, trailer.SetupFirst, root + "setup.exe",
                  "Cannot create setup.exe on the A drive. Probably not enough room");
        CopyRange(Program, trailer.SetupFirst, trailer.SetupLast - trailer.SetupFirst + 1, root + "setup.1",
                  "Cannot create setup.1 on the A drive. Probably not enough room");
    }
    if (trailer.FilesFirst == 0 && trailer.FilesLast == 0)
        return;
    THrvcCompress& archive = MainArchive();
    archive.SetCompressedFile(Program);
    archive.SetOffset(trailer.FilesFirst);
    archive.OnStatus = [](THrvcCompress*, const TlzhFileStats&) { LetMessagesRun(); };
    archive.OnNewDisk = [](THrvcCompress*, int32_t Number, std::string&) { AskForDisk(Number); };
    ScopeGuard unhook([&archive] {
        archive.OnStatus = nullptr;
        archive.OnNewDisk = nullptr;
    });
    archive.TransferToDisks(root, "files.1");
}
