// TSettingsDlg: the "Velmorin Settings" dialog. It edits the program-wide keys
// of "Velmorin.ini" on three pages (the converted files' name format, the
// picture and CD options; the extractor's and the encoder's command lines,
// each with a sample of the command it would receive) and installs plug-in
// files. The main window creates it on first need, lends it its Audio CD
// events component and shows it without waiting.
#pragma once

#include "controls/BrowseFolder.h"
#include "controls/CapHelp.h"
#include "controls/ElastFrm.h"
#include "controls/FileLbl.h"
#include "controls/scrollPageCtrl.h"

#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Dialogs.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/StdCtrls.h"

#include <cstdint>
#include <string>

class TAudioCDEvents;
class TCustomIniFile;

// The help contexts of the pages and of "Read Plug In".
constexpr int32_t kGeneralHelpContext = 220;
constexpr int32_t kCD2WavHelpContext = 125;
constexpr int32_t kWav2MP3HelpContext = 440;
constexpr int32_t kPlugInHelpContext = 330;

class TSettingsDlg : public TForm {
public:
    explicit TSettingsDlg(TComponent* AOwner);
    // SettingsDlg is cleared when it names this dialog.
    ~TSettingsDlg() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TScrollingPageControl* PageControl1 = nullptr;
    // "General".
    TScrollingTabSheet* GeneralSheet = nullptr;
    TCheckBox* ArtistChkBox = nullptr;
    TCheckBox* AlbumChkBox = nullptr;
    TCheckBox* SongChkBox = nullptr;
    TCheckBox* TrackChkBox = nullptr;
    TLabel* FnameSample = nullptr;
    TCheckBox* PicBackChkBox = nullptr;
    TCheckBox* PicWinChkBox = nullptr;
    TCheckBox* AutoPlayChkBox = nullptr;
    TCheckBox* NoAutoInsertChkBox = nullptr;
    TCheckBox* StopCDChkBox = nullptr;
    // "CD to WAV".
    TScrollingTabSheet* CD2WavSheet = nullptr;
    TEdit* CD2WavAppEB = nullptr;
    TButton* CD2WavBrowseBtn = nullptr;
    TFileLabel* CD2WavSample = nullptr;
    TImage* AppIcon = nullptr;
    TEdit* CDTrkEB = nullptr;
    TCheckBox* CDtrkSpaceDB = nullptr;
    TEdit* FnameEB = nullptr;
    TCheckBox* FnameSpaceCB = nullptr;
    TEdit* DDirectoryEB = nullptr;
    TButton* DDirectoryBtn = nullptr;
    TCheckBox* TempDirCB = nullptr;
    TEdit* MiscEB = nullptr;
    TEdit* CD2WavExitEb = nullptr;
    // "WAV to MP3".
    TScrollingTabSheet* WAV2MP3Sheet = nullptr;
    TFileLabel* WAV2MP3Sample = nullptr;
    TEdit* Wav2Mp3AppEB = nullptr;
    TButton* WAV2MP3Btn = nullptr;
    TImage* mp3AppIcon = nullptr;
    TEdit* sfnameEB = nullptr;
    TCheckBox* sfnameSpacechkbox = nullptr;
    TCheckBox* sNofnameChkBox = nullptr;
    TEdit* dfnameEB = nullptr;
    TCheckBox* dfnameSpaceChkBox = nullptr;
    TCheckBox* dNofnameChkBox = nullptr;
    TEdit* mp3ddirEB = nullptr;
    TButton* mp3ddirbrwsbtn = nullptr;
    TCheckBox* mp3TempdirChkBox = nullptr;
    TEdit* mp3MiscEB = nullptr;
    TEdit* WAV2MP3ExitEB = nullptr;
    TCheckBox* ParEncodeChkBox = nullptr;
    TCheckBox* shortfilenamesChkBox = nullptr;
    TCheckBox* DelWavChkBox = nullptr;
    // Below the pages.
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TBitBtn* HelpBtn = nullptr;
    TButton* ApplyBtn = nullptr;
    TButton* PlugInBtn = nullptr;
    TElasticForm* ElasticForm1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TBrowseFolder* BrowseFolder1 = nullptr;
    TCapHelp* CapHelp1 = nullptr;

    // The main window's Audio CD events component, lent (SetAudioCDEvents);
    // null when there is none (the autoinsert box is then disabled).
    TAudioCDEvents* FAudioCDEvents = nullptr;
    // Set while FormShow fills the controls.
    bool FLoading = false;
    // Set after the first showing.
    bool FShown = false;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void OKBtnClick(TObject* Sender);
    void CancelBtnClick(TObject* Sender);
    void ApplyBtnClick(TObject* Sender);
    void CD2WavBrowseBtnClick(TObject* Sender);
    void DDirectoryBtnClick(TObject* Sender);
    void CD2WavAppEBChange(TObject* Sender);
    void Wav2Mp3AppEBChange(TObject* Sender);
    void TempDirCBClick(TObject* Sender);
    void mp3TempdirChkBoxClick(TObject* Sender);
    void UpdateSample(TObject* Sender);
    void UpdateMP3Sample(TObject* Sender);
    void UpdateFName(TObject* Sender);
    void AnyChange(TObject* Sender);
    void NoAutoInsertChkBoxClick(TObject* Sender);
    void PageControl1Change(TObject* Sender);
    void PlugInBtnClick(TObject* Sender);

    // Lends the dialog the events component, forgotten when it goes.
    void SetAudioCDEvents(TAudioCDEvents* Events);
    // Makes Page the active page with its help context (the conversion batch
    // sends the user to the page that needs attention).
    void TurnToPage(TScrollingTabSheet* Page);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void FindComponents();
    // Fills every control from the file; "&Apply" is disabled after.
    void LoadSettings();
    void SetPageHelpContexts();
    void LoadGeneral(TCustomIniFile& Ini);
    void LoadExtractor(TCustomIniFile& Ini);
    void LoadEncoder(TCustomIniFile& Ini);
    void SaveGeneral(TCustomIniFile& Ini);
    void SaveExtractor(TCustomIniFile& Ini);
    void SaveEncoder(TCustomIniFile& Ini);
    // The folder edit and its "Browse" button follow the temporary-folder box.
    void FollowTempFolderBox(TCheckBox& Box, TEdit& Folder, TButton& Browse);
    // The sample of a program's command line: nothing for a blank program
    // path, a message for a missing program, else the text shortened to fit
    // the label, whole as the hint when it had to be shortened.
    void ShowSample(TFileLabel& Sample, const std::string& Program, const std::string& Text);
    // The program's icon in Image, sized to the icon, when the program exists.
    void ShowProgramIcon(TImage& Image, const std::string& Program);
};

extern TSettingsDlg* SettingsDlg;

// The extraction sample: Program ("" for a blank program path), followed by
// the track parameter with the example track 3, the file parameter with the
// folder and "track3.wav", and the other parameters.
struct TExtractionSample {
    std::string Program;
    std::string TrackParam;
    bool TrackParamSpace = false;
    std::string FileNameParam;
    bool FileNameParamSpace = false;
    std::string Folder;
    std::string MiscParams;
};
std::string ExtractionSampleText(const TExtractionSample& Sample);

// The encoding sample: the example name "Artist - SongName" ("ARTIST~1" for
// 8.3 names) as the source WAV and the destination MP3 in Folder.
struct TEncodingSample {
    std::string Program;
    std::string SrcParam;
    bool SrcParamSpace = false;
    bool SrcNotRequired = false;
    std::string DestParam;
    bool DestParamSpace = false;
    bool DestNotRequired = false;
    std::string Folder;
    std::string MiscParams;
    bool ShortNames = false;
};
std::string EncodingSampleText(const TEncodingSample& Sample);

// The name format sample for the ticked parts: "Artist - Songname.???".
std::string FileNameSampleText(bool Artist, bool Album, bool Song, bool Track);
