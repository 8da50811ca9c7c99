/*
 * Splits a self-extracting program at the offsets its trailer records. The bytes before the setup
 * part become setup.exe and the setup part becomes setup.1 on the disk root, each copied in blocks
 * while messages are pumped. Then the shared main archive, pointed at the program and the files'
 * offset, spreads its data over disks and asks for each new one. The status text is pushed only
 * around the two plain copies.
 */
#include "installer/engine/FloppyTransfer.h"

#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "platform/classes/controls/Control.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"

#include <vector>

namespace {

constexpr int32_t kBlock = 8192;

// Copies Count bytes of Source from First to Target in blocks of 8 KB.
void CopyRange(TInstallHost& Host, const std::string& Source, int32_t First, int32_t Count, const std::string& Target,
               const std::string& NoRoom)
{
    // Opened before the try, so a source that cannot be opened raises its own error rather than
    // the no-room text.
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
            Host.ProcessMessages();
        }
    } catch (const IEInstall&) {
        throw;
    } catch (const Exception&) {
        // Any other failure, such as the target not being created, is reported as the no-room
        // text.
        throw IEInstall(NoRoom);
    }
}

void AskForDisk(TInstallHost& Host, int32_t Number)
{
    const THostCursor arrow(Host, crArrow);
    if (!Host.Ask(Format(TranslateText("Please insert disk %d"), {Number}), hqConfirmation))
        throw IEInstall("Aborted by user");
}

} // namespace

void TransferSetupToFloppies(TCustomInstall& Install, const std::string& Program, const std::string& Drive)
{
    TInstallHost& host = Install.Host();
    const THostCursor hourGlass(host, crHourGlass);
    const TSelfExtractTrailer trailer = ReadSelfExtractTrailer(Program);
    const std::string root = IncludeTrailingBackslash(Drive);
    Install.PushStatus(TranslateText("Transferring this installation to floppies. Please wait..."));
    {
        ScopeGuard pop([&Install] { Install.PopStatus(); });
        CopyRange(host, Program, 0, trailer.SetupFirst, root + "setup.exe",
                  "Cannot create setup.exe on the A drive. Probably not enough room");
        // SetupLast is inclusive: with SetupFirst 100 and SetupLast 199 the count is 100 bytes.
        CopyRange(host, Program, trailer.SetupFirst, trailer.SetupLast - trailer.SetupFirst + 1, root + "setup.1",
                  "Cannot create setup.1 on the A drive. Probably not enough room");
    }
    // Both zero means the program carries no archive, so only the two files are written.
    if (trailer.FilesFirst == 0 && trailer.FilesLast == 0)
        return;
    THrvcCompress& archive = MainArchive();
    archive.SetCompressedFile(Program);
    archive.SetOffset(trailer.FilesFirst);
    archive.OnStatus = [&host](THrvcCompress*, const TlzhFileStats&) { host.ProcessMessages(); };
    archive.OnNewDisk = [&host](THrvcCompress*, int32_t Number, std::string&) { AskForDisk(host, Number); };
    // The archive object is shared, so its events are unhooked however the transfer ends.
    ScopeGuard unhook([&archive] {
        archive.OnStatus = nullptr;
        archive.OnNewDisk = nullptr;
    });
    archive.TransferToDisks(root, "files.1");
}
