// The "MP3 Tag" window: the ID3 v1.1 trailer of one MP3 file in three
// columns, what the file holds ("Original"), what the disc database knows
// ("Recommended") and what "Update MP3" writes ("Final"). The conversion
// batch walks each new MP3 file through it with Next, Previous and Close,
// read back through FNavigate.
#pragma once

#include "controls/HighlightBitBtn.h"
#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"
#include "player/recording/Id3Tag.h"

// FNavigate values.
enum TTagNavigation : uint8_t { tnWaiting = 0, tnPrevious = 1, tnNext = 2, tnStop = 3 };

class Tmp3TagFrm : public TForm {
public:
    explicit Tmp3TagFrm(TComponent* AOwner);
    ~Tmp3TagFrm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TEdit* OArtistEB = nullptr;
    TEdit* OAlbumEB = nullptr;
    TEdit* OSongnameEB = nullptr;
    TEdit* OYrEB = nullptr;
    TEdit* OCommentEB = nullptr;
    TComboBox* OGenreCbbox = nullptr;
    TButton* ReadMP3Btn = nullptr;
    TEdit* FinalArtistEB = nullptr;
    TEdit* FAlbumEB = nullptr;
    TEdit* FSongnameEB = nullptr;
    TEdit* FYrEB = nullptr;
    TEdit* FCommentEB = nullptr;
    TComboBox* FGenreCoBox = nullptr;
    TButton* WriteMP3Btn = nullptr;
    TEdit* RArtistEB = nullptr;
    TEdit* RAlbumEB = nullptr;
    TEdit* RSongnameEB = nullptr;
    TEdit* RYrEB = nullptr;
    TEdit* RCommentEB = nullptr;
    TComboBox* RGenreCbBox = nullptr;
    TCheckBox* AutoTagChkBox = nullptr;
    TButton* NextBtn = nullptr;
    TButton* PrevBtn = nullptr;
    TButton* CloseBtn = nullptr;
    TButton* HelpBtn = nullptr;

    int32_t FTrackNo = 0;
    std::string FFileName;
    std::string FDiscSection;
    uint8_t FNavigate = tnWaiting;

    // Prepares the window for FFileName; false when the file does not exist.
    bool LoadForTagging();
    void DisplayOriginal(const std::string& Path);
    void WriteTag(const std::string& Path, int32_t TrackNo);

    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Xfer2Final(TObject* Sender);
    void ReadMP3BtnClick(TObject* Sender);
    void WriteMP3BtnClick(TObject* Sender);
    void OGenreHBtnClick(TObject* Sender);
    void FinalChanged(TObject* Sender);
    void NavigateBtnClicked(TObject* Sender);

private:
    void FillGenres(TComboBox& Box);
    void ShowTag(const TId3Tag& Tag);
    TId3Tag FinalTag(int32_t TrackNo) const;
    void Recommend();
    void TakeRecommendations();
    // The unsaved-changes question; false when the user stays on the file.
    bool ChangesSettled();
};

extern Tmp3TagFrm* mp3TagFrm;
