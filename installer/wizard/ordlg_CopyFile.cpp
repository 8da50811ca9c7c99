/*
 * Builds the copy-progress form and registers it as a page form at static initialization.
 * ShowStatus draws either a file-copy status or a download status: a file status shows total
 * progress in ProgressBar2 and the current file's progress in ProgressBar1, while a download
 * status shows the transfer bitmap and its percent in ProgressBar1. Cancel asks CancelCopy to stop
 * the copy.
 */
#include "installer/wizard/ordlg_CopyFile.h"

#include "platform/classes/controls/ComCtrls.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/core/ClassBuilder.h"

namespace {

const bool Registered = RegisterPageForm(TCopyFileForm::StaticClass());

void ShowPercent(const TComponent& Form, const char* Bar, int32_t Percent)
{
    // A missing bar is skipped rather than raising.
    if (auto* Progress = FormControl<TProgressBar>(Form, Bar))
        Progress->SetPosition(Percent);
}

} // namespace

TCopyFileForm::TCopyFileForm(TComponent* AOwner) : TBaseDuringCopyForm(AOwner)
{
    InitForm();
}

const TMetaClass& TCopyFileForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TCopyFileForm>("TCopyFileForm", &TBaseDuringCopyForm::StaticClass())
                                        .Handler("CancelBtnClick", &TCopyFileForm::CancelBtnClick)
                                        .Build();
    return Class;
}

void TCopyFileForm::ShowStatus(TFileStatusParameter* FileStatus, TDownloadStatusParameter* DownloadStatus)
{
    auto* Transfer = FormControl<TControl>(*this, "TransferBitmap");
    auto* FileName = FormControl<TLabel>(*this, "lblCopyingFile");
    // A file status takes priority; the download status is read only when there is no file status.
    if (FileStatus) {
        if (Transfer)
            Transfer->SetVisible(false);
        ShowPercent(*this, "ProgressBar2", FileStatus->TotalPercentDone);
        ShowPercent(*this, "ProgressBar1", FileStatus->FilePercentDone);
        if (FileName)
            FileName->SetCaption(FileStatus->FileName);
    } else if (DownloadStatus) {
        if (Transfer)
            Transfer->SetVisible(true);
        // ProgressBar2 keeps its last value during a download.
        ShowPercent(*this, "ProgressBar1", DownloadStatus->PercentDone);
        if (FileName)
            FileName->SetCaption(DownloadStatus->FileName);
    }
    // Runs even when both statuses are null, which only repaints the form.
    Invalidate();
}

void TCopyFileForm::CancelBtnClick(TObject*)
{
    CancelCopy();
}
