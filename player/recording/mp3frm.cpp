/*
 * Drives the MP3 tag window for one file at a time. LoadForTagging reads the file's tag into the
 * Original fields and copies it to Final. It then fills Recommended from the disc's section of the
 * settings file and takes over the non-empty values. WriteMP3Btn being enabled stands for unsaved
 * Final changes: edits enable it, a write disables it, and ChangesSettled asks before the file is
 * left. Navigation buttons and closing only set FNavigate, which the caller reads to move to
 * another file or stop.
 */
#include "player/recording/mp3frm.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/user/WindowPaint.h"

Tmp3TagFrm* mp3TagFrm = nullptr;

namespace {

constexpr char kOtherGenre[] = "Other";

// A missing label gives no control, so a button without its labels does nothing.
TWinControl* FocusOf(TLabel* Label)
{
    return Label ? Label->FocusControl() : nullptr;
}

// Maps a stored genre number to the matching genre box item by way of its name.
int32_t GenreItem(uint8_t Genre)
{
    return Id3GenreMatching(Id3GenreName(Genre));
}

} // namespace

const TMetaClass& Tmp3TagFrm::StaticClass()
{
    using F = Tmp3TagFrm;
    static const TMetaClass Class = TClassBuilder<F>("Tmp3TagFrm", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormCloseQuery", &F::FormCloseQuery)
                                        .Handler("Xfer2Final", &F::Xfer2Final)
                                        .Handler("ReadMP3BtnClick", &F::ReadMP3BtnClick)
                                        .Handler("WriteMP3BtnClick", &F::WriteMP3BtnClick)
                                        .Handler("OGenreHBtnClick", &F::OGenreHBtnClick)
                                        .Handler("FinalChanged", &F::FinalChanged)
                                        .Handler("NavigateBtnClicked", &F::NavigateBtnClicked)
                                        .Build();
    return Class;
}

Tmp3TagFrm::Tmp3TagFrm(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
}

Tmp3TagFrm::~Tmp3TagFrm()
{
    BeforeDestruction();
    if (mp3TagFrm == this)
        mp3TagFrm = nullptr;
}

void Tmp3TagFrm::FormCreate(TObject*)
{
    const auto Edit = [this](const char* Name) { return StoredComponent<TEdit>(*this, Name); };
    const auto Combo = [this](const char* Name) { return StoredComponent<TComboBox>(*this, Name); };
    const auto Button = [this](const char* Name) { return StoredComponent<TButton>(*this, Name); };
    OArtistEB = Edit("OArtistEB");
    OAlbumEB = Edit("OAlbumEB");
    OSongnameEB = Edit("OSongnameEB");
    OYrEB = Edit("OYrEB");
    OCommentEB = Edit("OCommentEB");
    OGenreCbbox = Combo("OGenreCbbox");
    ReadMP3Btn = Button("ReadMP3Btn");
    FinalArtistEB = Edit("FinalArtistEB");
    FAlbumEB = Edit("FAlbumEB");
    FSongnameEB = Edit("FSongnameEB");
    FYrEB = Edit("FYrEB");
    FCommentEB = Edit("FCommentEB");
    FGenreCoBox = Combo("FGenreCoBox");
    WriteMP3Btn = Button("WriteMP3Btn");
    RArtistEB = Edit("RArtistEB");
    RAlbumEB = Edit("RAlbumEB");
    RSongnameEB = Edit("RSongnameEB");
    RYrEB = Edit("RYrEB");
    RCommentEB = Edit("RCommentEB");
    RGenreCbBox = Combo("RGenreCbBox");
    AutoTagChkBox = StoredComponent<TCheckBox>(*this, "AutoTagChkBox");
    NextBtn = Button("NextBtn");
    PrevBtn = Button("PrevBtn");
    CloseBtn = Button("CloseBtn");
    HelpBtn = Button("HelpBtn");
    // All three genre boxes hold the same list, so an item index means the same genre in each.
    for (TComboBox* Box : {OGenreCbbox, FGenreCoBox, RGenreCbBox})
        FillGenres(*Box);
}

void Tmp3TagFrm::FillGenres(TComboBox& Box)
{
    Box.Items()->Clear();
    for (const std::string& Genre : Id3Genres())
        Box.Items()->Add(Genre + " ");
}

void Tmp3TagFrm::ShowTag(const TId3Tag& Tag)
{
    OArtistEB->SetText(Tag.artist);
    OAlbumEB->SetText(Tag.album);
    OSongnameEB->SetText(Tag.title);
    OYrEB->SetText(Tag.year);
    OCommentEB->SetText(Tag.comment);
    OGenreCbbox->SetItemIndex(GenreItem(Tag.genre));
}

void Tmp3TagFrm::DisplayOriginal(const std::string& Path)
{
    std::optional<TId3Tag> Tag;
    // When reading fails or the file has no tag, the Original fields keep what they showed before.
    if (ReadId3File(Path, Tag) == TId3FileResult::Done && Tag)
        ShowTag(*Tag);
}

TId3Tag Tmp3TagFrm::FinalTag(int32_t TrackNo) const
{
    TId3Tag Tag;
    Tag.title = FSongnameEB->Text();
    Tag.artist = FinalArtistEB->Text();
    Tag.album = FAlbumEB->Text();
    Tag.year = FYrEB->Text();
    Tag.comment = FCommentEB->Text();
    // The tag holds the track number in one byte.
    Tag.track = static_cast<uint8_t>(TrackNo);
    // With no genre chosen, kNoGenre is written. Otherwise the item index itself is written as the
    // genre number, matching the order in which FillGenres added Id3Genres.
    Tag.genre = FGenreCoBox->ItemIndex() < 0 ? kNoGenre : static_cast<uint8_t>(FGenreCoBox->ItemIndex());
    return Tag;
}

void Tmp3TagFrm::WriteTag(const std::string& Path, int32_t TrackNo)
{
    // Original is refreshed from the file before the write, so it shows the tag as it was.
    DisplayOriginal(Path);
    const TId3FileResult Result = WriteId3File(Path, FinalTag(TrackNo));
    if (Result != TId3FileResult::Done)
        MessageDlg(Id3FileMessage(Result, Path), mtError, MsgDlgButton(mbOK), 0);
}

void Tmp3TagFrm::WriteMP3BtnClick(TObject*)
{
    WriteTag(FFileName, FTrackNo);
    // Disabled even after a failed write, so leaving the file does not ask about it again.
    WriteMP3Btn->SetEnabled(false);
}

void Tmp3TagFrm::FinalChanged(TObject*)
{
    // Any change reported from a Final field marks the tag as unsaved.
    WriteMP3Btn->SetEnabled(true);
}

void Tmp3TagFrm::ReadMP3BtnClick(TObject*)
{
    DisplayOriginal(FFileName);
    // Final takes the whole Original tag, replacing any edits made in Final.
    FinalArtistEB->SetText(OArtistEB->Text());
    FAlbumEB->SetText(OAlbumEB->Text());
    FSongnameEB->SetText(OSongnameEB->Text());
    FYrEB->SetText(OYrEB->Text());
    FCommentEB->SetText(OCommentEB->Text());
    FGenreCoBox->SetItemIndex(OGenreCbbox->ItemIndex());
}

void Tmp3TagFrm::Xfer2Final(TObject* Sender)
{
    const auto* Button = dynamic_cast<THighlightBitBtn*>(Sender);
    // The button's source and destination labels lead to the controls they focus. Unless both are
    // edits, nothing is copied.
    auto* Source = dynamic_cast<TEdit*>(FocusOf(Button ? Button->SourceLabel() : nullptr));
    auto* Destination = dynamic_cast<TEdit*>(FocusOf(Button ? Button->DestinationLabel() : nullptr));
    if (Source && Destination)
        Destination->SetText(Source->Text());
}

void Tmp3TagFrm::OGenreHBtnClick(TObject* Sender)
{
    const auto* Button = dynamic_cast<THighlightBitBtn*>(Sender);
    auto* Source = dynamic_cast<TComboBox*>(FocusOf(Button ? Button->SourceLabel() : nullptr));
    auto* Destination = dynamic_cast<TComboBox*>(FocusOf(Button ? Button->DestinationLabel() : nullptr));
    if (Source && Destination) {
        Destination->SetItemIndex(Source->ItemIndex());
        // The copied genre marks Final as changed.
        FinalChanged(Destination);
    }
}

void Tmp3TagFrm::Recommend()
{
    // Missing keys leave the Recommended fields empty, and a missing genre selects the "Other"
    // item.
    TIniFile Ini(kVelmorinIni);
    RAlbumEB->SetText(Ini.ReadString(FDiscSection, "Title", ""));
    RArtistEB->SetText(Ini.ReadString(FDiscSection, "Artist", ""));
    // The song key is "Track" followed by the number, for example Track7 for track 7.
    RSongnameEB->SetText(Ini.ReadString(FDiscSection, "Track" + std::to_string(FTrackNo), ""));
    RGenreCbBox->SetItemIndex(Id3GenreMatching(Ini.ReadString(FDiscSection, "Genre", kOtherGenre)));
}

void Tmp3TagFrm::TakeRecommendations()
{
    const std::pair<TEdit*, TEdit*> Fields[] = {{RAlbumEB, FAlbumEB},
                                                {RArtistEB, FinalArtistEB},
                                                {RSongnameEB, FSongnameEB},
                                                {RYrEB, FYrEB},
                                                {RCommentEB, FCommentEB}};
    for (const auto& [Recommended, Final] : Fields) {
        // A blank or whitespace-only recommendation leaves the Final field as it is.
        if (!Trim(Recommended->Text()).empty())
            Final->SetText(Recommended->Text());
    }
    const int32_t Other = Id3GenreMatching(kOtherGenre);
    const int32_t Genre = RGenreCbBox->ItemIndex();
    // A recommended "Other" replaces the Final genre only when none is chosen; any other
    // recommended genre always does. Example: Final Rock with recommended Other keeps Rock.
    if (Genre >= 0 && (Genre != Other || FGenreCoBox->ItemIndex() < 0)) {
        // A change is marked only when the genre actually differs.
        if (FGenreCoBox->ItemIndex() != Genre)
            FinalChanged(FGenreCoBox);
        FGenreCoBox->SetItemIndex(Genre);
    }
}

bool Tmp3TagFrm::LoadForTagging()
{
    // Cleared first, so the caller sees tnWaiting even when the file is missing.
    FNavigate = tnWaiting;
    if (!FileExists(FFileName))
        return false;
    SetCaption("Velmorin - MP3 Tag for " + ExtractFileName(FFileName));
    ReadMP3BtnClick(this);
    // Disabled after Original is copied into Final and before recommendations are taken, so the
    // file's own tag does not count as a change.
    WriteMP3Btn->SetEnabled(false);
    Recommend();
    TakeRecommendations();
    if (AutoTagChkBox->Checked()) {
        // Painted at once so the filled fields show before the automatic write and move.
        Invalidate();
        UpdateWindow(Handle());
        WriteMP3BtnClick(this);
        // In automatic mode the window writes and moves on by itself: to the next file while Next
        // is enabled, otherwise it stops.
        NavigateBtnClicked(NextBtn->Enabled() ? NextBtn : CloseBtn);
    }
    return true;
}

bool Tmp3TagFrm::ChangesSettled()
{
    // A disabled Update button means nothing is unsaved, so no question is asked.
    if (!WriteMP3Btn->Enabled())
        return true;
    switch (MessageDlg("Changes to the MP3 tag have not be saved.\nDo you wish to save the changes?", mtWarning,
                       MsgDlgButton(mbYes) | MsgDlgButton(mbNo) | MsgDlgButton(mbAbort), 0)) {
    case mrAbort: return false;
    case mrYes: WriteMP3BtnClick(this); return true;
    // No, or any other close of the dialog, leaves without saving.
    default: return true;
    }
}

void Tmp3TagFrm::NavigateBtnClicked(TObject* Sender)
{
    // Abort keeps the window on the current file with FNavigate unchanged.
    if (!ChangesSettled())
        return;
    // Any other sender, Close among them, means stop.
    FNavigate = Sender == NextBtn ? tnNext : Sender == PrevBtn ? tnPrevious : tnStop;
}

void Tmp3TagFrm::FormCloseQuery(TObject*, bool& CanClose)
{
    // Once a stop is chosen, the close goes ahead without asking again.
    if (FNavigate == tnStop)
        return;
    CanClose = ChangesSettled();
    // An allowed close is reported to the caller as a stop.
    if (CanClose)
        FNavigate = tnStop;
}
