// "Velmorin - Internet CD Database": the lookup form. Search posts the disc's
// CDDB query and read to the selected server and stores the entry (artist,
// title, genre, track names) in the disc's section of "Velmorin.ini"; the
// server list is refreshed with the sites command; the e-mail address, proxy
// and server choice are kept as the user changes them. One request runs at a
// time, with the window's messages pumped while it runs.
#pragma once

#include "cdcommon/DiscIdentity.h"
#include "cdcommon/TemporaryFiles.h"
#include "controls/CapHelp.h"
#include "controls/ElastFrm.h"
#include "controls/RHTabBox.h"
#include "lookup/AviPlay.h"
#include "lookup/CDDBReply.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/ComCtrls.h"
#include "platform/classes/controls/CoolBar.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"

#include <memory>
#include <optional>

class TQuenmarkMediaPlayer;
class THttpCli;

// The placeholder e-mail address and the CDDB project's web site.
extern const std::string PlaceholderEMail;
extern const std::string CDDBWebSiteURL;

// The servers a lookup form posts to: the default CDDB server (the sites
// command's, and the fallback of the server list) and the sign-up script.
struct TCDDBAddresses {
    std::string DefaultCDDBSite = "http://gnudb.gnudb.org/~cddb/cddb.cgi";
    std::string SignUpScriptURL = "http://www.example.com/cgi-win/guestbook.exe";
};

void ShowInstructions(TMemo* Memo);
// The user's mail address from the mail programs' registry keys, else Fallback.
std::string DefaultEMailAddress(const std::string& Fallback);
// Blanks become "+", letters stay, every other byte "%XX".
std::string URLEncodeField(const std::string& Text);
// The CDDB hello's user and host ("user+host"), each form-encoded; the
// placeholder's when the address has no user or no host.
std::string CDDBHelloUser(const std::string& EMail);

// The proxy edit's text: "host" or "host:port", an "http://" before it and a
// "/" after it allowed; anything else raises with a message that says so.
struct TProxyAddress {
    std::string Host;
    std::string Port;
};
TProxyAddress ParseProxyAddress(const std::string& Text);

class TCDDBpostFrm : public TForm {
public:
    explicit TCDDBpostFrm(TComponent* AOwner);
    ~TCDDBpostFrm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TPanel* Panel1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label4 = nullptr;
    TPanel* SitePanel = nullptr;
    TBitBtn* RefreshSitesBtn = nullptr;
    TrhTabComboBox* SiteCoBox = nullptr;
    TCheckBox* Unofficial = nullptr;
    TEdit* EMailEdit = nullptr;
    TCheckBox* AddEmailChBox = nullptr;
    TEdit* ProxyEdit = nullptr;
    TPanel* AVIArea = nullptr;
    TDCAVIPlay* Browsing = nullptr;
    TBitBtn* AbortButton = nullptr;
    TBitBtn* SendButton = nullptr;
    TStaticText* StaticText1 = nullptr;
    TMemo* DisplayMemo = nullptr;
    TCoolBar* CoolBar1 = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TStaticText* StatusBar1 = nullptr;
    THttpCli* HttpCli1 = nullptr;
    TTimer* Timer1 = nullptr;
    TElasticForm* ElasticForm1 = nullptr;
    TCapHelp* CapHelp1 = nullptr;

    // The main window's CD device control, lent; never freed here. Asked
    // only whether it still holds FDisc.
    TQuenmarkMediaPlayer* FMediaPlayer = nullptr;
    // The disc to look up; its section of "Velmorin.ini" receives the entry.
    TDiscIdentity FDisc;
    // The program keeps the defaults; tests point them at their own servers.
    TCDDBAddresses Addresses;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void BrowsingStop(TObject* Sender);
    // Once the form is set up: the combo's selection set anew, so the
    // owner-drawn combo shows it.
    void Timer1Timer(TObject* Sender);
    void SendButtonClick(TObject* Sender);
    void AbortButtonClick(TObject* Sender);
    void RefreshSitesBtnClick(TObject* Sender);
    void UnofficialClick(TObject* Sender);
    void EMailEditChange(TObject* Sender);
    void ProxyEditChange(TObject* Sender);
    void AddEmailChBoxClick(TObject* Sender);
    void SiteCoBoxChange(TObject* Sender);
    void StaticText1Click(TObject* Sender);
    void HttpCli1HeaderBegin(TObject* Sender);
    void HttpCli1HeaderEnd(TObject* Sender);
    void HttpCli1SendBegin(TObject* Sender);
    void HttpCli1SendEnd(TObject* Sender);
    void HttpCli1DocBegin(TObject* Sender);
    void HttpCli1DocEnd(TObject* Sender);
    void HttpCli1DocData(TObject* Sender, const char* Buffer, int32_t Len);

    void WndProc(TMessage& Message) override;

    // Refills the server list from a sites reply's lines and rewrites the
    // "CDDBSite" keys.
    void ParseCDDBSites(const TStrings& Lines, TrhTabComboBox* Combo, bool LeaveOutUnofficial);
    // Posts the sign-up when the address is real and the box is checked.
    void SignUpEMail();

private:
    class TRequestFrame;

    std::string SelectedSite() const;
    std::string HelloUser() const;
    // Posts Body to Url and loads the reply into the memo; its status line.
    TCDDBStatus PostCDDB(const std::string& Url, const std::string& Body);
    void Post(const std::string& Url, const std::string& Body);
    void ShowReply();
    void UseProxy(const std::string& Proxy);
    void ReportFailure(const Exception& E);
    std::optional<TCDDBMatch> MatchOfQuery(const TCDDBStatus& Status);
    void HandleRead(const TCDDBStatus& Status, const TCDDBMatch& Match, const TDiscIdentity& Disc);
    void StoreEntry(const TCDDBMatch& Match, const TDiscIdentity& Disc);
    bool DiscUnchanged(const TDiscIdentity& Disc) const;
    void AddMemoNote(const std::string& Text);
    bool EMailIsReal() const;
    void LoadSettings();
    void LoadSites();
    void LoadPlacement();
    void FitCreditLine();
    void SelectSite(const std::string& Wanted);
    void SelectDefaultSite();
    void ShowStillFrame();
    void WriteAnimationFile();
    void SetHelpContextWithin(TWinControl& Parent, int32_t PanelDepth);

    bool FInitialized = false;
    bool replyTooLarge_ = false;
    // The animation's file, played by Browsing.
    std::optional<TTemporaryFile> animationFile_;
    // The last reply, line by line, as the server sent it.
    std::vector<std::string> replyLines_;
};

extern TCDDBpostFrm* CDDBpostFrm;

// Deletes the animation files that killed players left in the temporary
// folder (a running player holds its own).
void DeleteLeftAnimationFiles();
