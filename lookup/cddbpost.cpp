/*
 * The CDDB lookup window posts form-encoded requests over HTTP (query, read, site list, e-mail
 * sign-up), shows each reply in the memo, and stores a read entry in the ini file before telling
 * the main window to reload the disc's data. Each button handler opens a TRequestFrame and calls
 * PostCDDB. PostCDDB calls Post, which attaches the streams through TRequestStreams, applies the
 * proxy and posts; it then parses the status line and completes the reply. The client's events,
 * set in FormCreate, update the status bar and progress bar and abort a reply that is too large
 * through replyTooLarge_, which ReportFailure reads. Settings are loaded once at the first show
 * and written back on each change.
 */
#include "lookup/cddbpost.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/Globalv.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/VelmorinSettings.h"
#include "lookup/HttpProt.h"
#include "lookup/cddbTOC.h"
#include "lookup/inexactform.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageBox.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/core/Registry.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/UpdateScope.h"
#include "platform/win/kernel/FileOperations.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/ProfileFile.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Shell.h"
#include "platform/win/user/WindowPaint.h"

#include <algorithm>
#include <fstream>
#include <limits>

// Points at the live form; the destructor clears it only when it points at that form.
TCDDBpostFrm* CDDBpostFrm = nullptr;

// Stands in for a missing address: EMailIsReal rejects it, and CDDBHelloUser uses it when the
// typed address has no usable "@".
const std::string PlaceholderEMail = "your.name@example.com";
const std::string CDDBWebSiteURL = "https://gnudb.org/";

namespace {

// The form file names the tab-column combo box, the cool bar, the elastic
// form and the caption help: using them links their units, which register
// them.
[[maybe_unused]] const bool FormClassesLinked = (TrhTabComboBox::StaticClass(), TCoolBar::StaticClass(),
                                                 TElasticForm::StaticClass(), TCapHelp::StaticClass(), true);

// Every setting, placement, site list and stored disc entry is read from and written to this file.
constexpr char kIniName[] = "Velmorin.ini";
// The main window's message to reload the disc's data (WM_USER + 3).
constexpr UINT WM_RELOADDISCDATA = 0x400 + 3;
// Given to the form and, through SetHelpContextWithin, to its windowed controls.
constexpr int32_t kHelpContext = 140;
constexpr size_t kMaxEMailLength = 255;
// Ends the hello of the read and sites requests; the query builds its own program part in
// BuildCDDBQuery.
constexpr char kProgramHello[] = "+velmorin+2.0alpha";
constexpr char kCorruptEntry[] = "The Database entry for this CD is corrupted. You  might try a different  site.";
// The animation is sought to this frame whenever a request ends, the animation stops or the window
// shows.
constexpr int32_t kStillFrame = 13;
// The credit line's font gets no smaller than this to fit its width.
constexpr int32_t kSmallestCreditFontSize = 6;
// The temporary animation file gets this extension, and DeleteLeftAnimationFiles finds leftover
// files by it.
constexpr char kAnimationExtension[] = ".AVI";
constexpr char kDiscGone[] = "The disc to look up is no longer in the drive.";
constexpr char kInvalidCode[] = "Invalid Response Code returned from cddb server. Returned result was:";

// True only when "@" exists and is not the first character; "@host" gives false, while "me@" gives
// true because nothing after "@" is checked.
bool HasUserBeforeAt(const std::string& Text)
{
    const size_t At = Text.find('@');
    return At != std::string::npos && At > 0;
}

// Category and disc id come from the server reply and are encoded here; Hello is already encoded
// by CDDBHelloUser.
std::string ReadBody(const TCDDBMatch& Match, const std::string& Hello)
{
    return "cmd=cddb+read+" + EncodeHelloPart(Match.Category) + "+" + EncodeHelloPart(Match.DiscId) +
        "&hello=" + Hello + kProgramHello + "&proto=3";
}

std::string SitesBody(const std::string& Hello)
{
    return "cmd=sites&hello=" + Hello + kProgramHello + "&proto=4";
}

std::string HostOf(const std::string& Url)
{
    return ParseURL(Url).Host;
}

// The address of an account key when it has both "@" and ".".
std::string MailAddressIn(TRegistry& Registry, const std::string& Key, const char* First, const char* Second)
{
    // Gives "" when the key cannot be opened; tries First, then Second, and accepts a value only
    // when it holds both "@" and ".", so a First of "me@host" falls through to Second.
    if (!Registry.OpenKeyReadOnly(Key))
        return "";
    auto Usable = [](const std::string& A) {
        return A.find('@') != std::string::npos && A.find('.') != std::string::npos;
    };
    std::string Address = Registry.ValueExists(First) ? Registry.ReadString(First) : "";
    if (!Usable(Address))
        Address = Registry.ValueExists(Second) ? Registry.ReadString(Second) : "";
    Registry.CloseKey();
    return Usable(Address) ? Address : "";
}

std::string OutlookExpressAddress(TRegistry& Registry)
{
    // The default account's name is read from the manager key, and then its addresses are read
    // from the account's own key beneath it.
    const std::string Manager = "Software\\Microsoft\\Internet Account Manager";
    if (!Registry.OpenKeyReadOnly(Manager) || !Registry.ValueExists("Default Mail Account"))
        return "";
    const std::string Account = Registry.ReadString("Default Mail Account");
    // The manager key is closed before MailAddressIn opens the account key on the same registry
    // object.
    Registry.CloseKey();
    return MailAddressIn(Registry, Manager + "\\Accounts\\" + Account, "SMTP Reply To Email Address",
                         "SMTP Email Address");
}

} // namespace

// Replaces the memo's text with the steps; shown at creation, after a site refresh and after an
// entry is stored.
void ShowInstructions(TMemo* Memo)
{
    TStrings& Lines = *Memo->Lines();
    Lines.Clear();
    Lines.Add("1) Please ensure your e-mail address is listed above.");
    Lines.Add("2) If this computer requires a proxy server, please enter the data above. Most modem dial-ups do NOT "
              "need a proxy server.");
    Lines.Add("3) If necessary, connect to the Internet as if you were going to browse the WWW.");
    Lines.Add("4) Click <CDDB Site> to download the latest Internet CDDB servers your computer.");
    Lines.Add("5) Click <Search> to search the Internet for data on the CD currently in the drive.");
}

// Tries the Outlook Express default account first and then the Netscape user key; any Exception
// raised while reading the registry yields Fallback.
std::string DefaultEMailAddress(const std::string& Fallback)
{
    TRegistry Registry;
    try {
        std::string Address = OutlookExpressAddress(Registry);
        if (Address.empty())
            Address = MailAddressIn(Registry, "Software\\Netscape\\Netscape Navigator\\User", "Reply_To", "User_Addr");
        return Address.empty() ? Fallback : Address;
    } catch (const Exception&) {
        return Fallback;
    }
}

// Unlike EncodeHelloPart, this keeps only letters: a blank becomes "+" and digits and punctuation
// are percent-encoded, so "a.b 1" becomes "a%2Eb+%31".
std::string URLEncodeField(const std::string& Text)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string Encoded;
    for (unsigned char c : Text) {
        if (c == ' ')
            Encoded += '+';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            Encoded += char(c);
        else
            Encoded += {'%', Hex[c >> 4], Hex[c & 15]};
    }
    return Encoded;
}

std::string CDDBHelloUser(const std::string& EMail)
{
    // The server splits the hello at blanks, as it decodes "%20" too.
    std::string Address = StringReplace(EMail.substr(0, kMaxEMailLength), " ", "_", rfReplaceAll);
    const size_t At = Address.find('@');
    // An "@" that is missing, first or last leaves no user or host, so the placeholder is used
    // instead; its "@" makes the split below always valid.
    if (At == std::string::npos || At == 0 || At + 1 == Address.size())
        Address = PlaceholderEMail;
    const size_t Split = Address.find('@');
    return EncodeHelloPart(Address.substr(0, Split)) + "+" + EncodeHelloPart(Address.substr(Split + 1));
}

TProxyAddress ParseProxyAddress(const std::string& Text)
{
    std::string Rest = Trim(Text);
    // Only builds the exception; callers throw it. The quoted text is cut to 255 bytes.
    const auto Refuse = [&Text](const std::string& Why) {
        return Exception("The proxy \"" + Text.substr(0, kMaxEMailLength) + "\" " + Why +
                         "; give it as host or host:port.");
    };
    if (const size_t Scheme = Rest.find("://"); Scheme != std::string::npos) {
        if (!SameText(Rest.substr(0, Scheme), "http"))
            throw Refuse("is not an HTTP proxy");
        Rest.erase(0, Scheme + 3);
    }
    if (!Rest.empty() && Rest.back() == '/')
        Rest.pop_back();
    // The last ":" splits off the port, so "a:b:80" leaves "a:b" as the host, which the ":" check
    // below refuses.
    const size_t Colon = Rest.rfind(':');
    TProxyAddress Address{Rest.substr(0, Colon), Colon == std::string::npos ? "" : Rest.substr(Colon + 1)};
    if (Address.Host.find_first_of("/@: ") != std::string::npos || (Address.Host.empty() && !Trim(Text).empty()))
        throw Refuse("is not a host name");
    const bool Digits = std::all_of(Address.Port.begin(), Address.Port.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    // The port must have 1 to 5 digits, which keeps std::stoi within an int, and a value from 1 to
    // 65535; "host:" and "host:0" are refused.
    if (Colon != std::string::npos &&
        (Address.Port.empty() || Address.Port.size() > 5 || !Digits || std::stoi(Address.Port) == 0 ||
         std::stoi(Address.Port) > 65535))
        throw Refuse("has no port number from 1 to 65535");
    return Address;
}

// ------------------------------------------------------------ one request

// What every request does around itself: the hourglass, the buttons, an
// empty memo; all put back however the request ends.
class TCDDBpostFrm::TRequestFrame {
public:
    // The current cursor is saved so the destructor can restore it; the animation starts and the
    // memo is cleared before the request begins.
    explicit TRequestFrame(TCDDBpostFrm& Form) : form_(Form), cursor_(Screen->Cursor())
    {
        Screen->SetCursor(crHourGlass);
        form_.Browsing->SetActive(true);
        form_.DisplayMemo->Lines()->Clear();
        SetBusy(true);
    }
    ~TRequestFrame()
    {
        // Undoes the constructor's steps in reverse order and leaves the animation on the still
        // frame.
        SetBusy(false);
        form_.Browsing->SetActive(false);
        form_.Browsing->Seek(kStillFrame);
        Screen->SetCursor(cursor_);
    }
    TRequestFrame(const TRequestFrame&) = delete;
    TRequestFrame& operator=(const TRequestFrame&) = delete;

private:
    void SetBusy(bool Busy)
    {
        form_.SendButton->SetEnabled(!Busy);
        form_.RefreshSitesBtn->SetEnabled(!Busy);
        // Search and site refresh are disabled and Abort is enabled only while a request frame is
        // open, so those buttons cannot start a second request during one.
        form_.AbortButton->SetEnabled(Busy);
    }

    TCDDBpostFrm& form_;
    TCursor cursor_;
};

namespace {

// The request's streams handed to the client for as long as it runs.
class TRequestStreams {
public:
    // Points the client at the request body and an empty reply stream; the destructor unhooks
    // both, so the client holds no pointers to streams that no longer exist.
    TRequestStreams(THttpCli& Http, const std::string& Body) : http_(Http), body_(Body), reply_("")
    {
        http_.BodyStream = &body_;
        http_.DocumentStream = &reply_;
    }
    ~TRequestStreams()
    {
        http_.BodyStream = nullptr;
        http_.DocumentStream = nullptr;
    }
    TRequestStreams(const TRequestStreams&) = delete;
    TRequestStreams& operator=(const TRequestStreams&) = delete;

    std::string Reply() const { return reply_.DataString(); }

private:
    THttpCli& http_;
    TStringStream body_;
    TStringStream reply_;
};

} // namespace

void TCDDBpostFrm::Post(const std::string& Url, const std::string& Body)
{
    const TRequestStreams Streams(*HttpCli1, Body);
    // A proxy text that cannot be parsed throws here, before anything is sent; the streams are
    // still unhooked when this function unwinds.
    UseProxy(Trim(ProxyEdit->Text()));
    HttpCli1->URL = Url;
    StatusBar1->SetCaption("Finding site: " + Url + " ...");
    // Cleared before each post so that HttpCli1DocData can mark only this reply as too large.
    replyTooLarge_ = false;
    HttpCli1->Post();
    // The reply is read only after Post returns, from the stream TRequestStreams attached, and is
    // split into lines.
    replyLines_ = CDDBReplyLines(Streams.Reply());
}

// The reply in the memo, written in one update.
void TCDDBpostFrm::ShowReply()
{
    TStrings& Lines = *DisplayMemo->Lines();
    const TUpdateScope Update(Lines);
    Lines.Clear();
    for (const std::string& Line : replyLines_)
        Lines.Add(Line);
}

void TCDDBpostFrm::UseProxy(const std::string& Proxy)
{
    // An empty proxy text gives an empty host; the port is changed only when the text names one,
    // so otherwise the earlier port stays (SendButtonClick sets "80" first).
    const TProxyAddress Address = ParseProxyAddress(Proxy);
    HttpCli1->Proxy = Address.Host;
    if (!Address.Port.empty())
        HttpCli1->ProxyPort = Address.Port;
}

// The reply's status line; the reply is shown however its check ends.
TCDDBStatus TCDDBpostFrm::PostCDDB(const std::string& Url, const std::string& Body)
{
    Post(Url, Body);
    // Declared after Post, so a failed post leaves the memo alone, while a reply that fails its
    // check below is still shown.
    const ScopeGuard Show([this] { ShowReply(); });
    // An empty reply parses as an empty status line.
    const TCDDBStatus Status = ParseCDDBStatusLine(replyLines_.empty() ? "" : replyLines_[0]);
    replyLines_ = CompleteCDDBReply(replyLines_, Status.Code);
    return Status;
}

void TCDDBpostFrm::ReportFailure(const Exception& E)
{
    StatusBar1->SetCaption("");
    // This flag is checked first, because the abort from HttpCli1DocData ends the post in an
    // exception whose message would not say why.
    if (replyTooLarge_) {
        DisplayMemo->Lines()->Add("Failed : The server's reply is too large.");
        return;
    }
    const bool HttpFailure = dynamic_cast<const EHttpException*>(&E) != nullptr;
    DisplayMemo->Lines()->Add("Failed : " + (HttpFailure ? HttpCli1->ReasonPhrase() : E.Message()));
    // An HTTP failure shows the server's reason phrase, and a 404 adds a hint about the
    // connection.
    if (HttpFailure && HttpCli1->StatusCode() == 404)
        DisplayMemo->Lines()->Add("Are you currently connected to the the Internet?");
}

void TCDDBpostFrm::AddMemoNote(const std::string& Text)
{
    // The blank line sets the note apart from the reply already shown above it.
    DisplayMemo->Lines()->Add("");
    DisplayMemo->Lines()->Add(Text);
}

// ------------------------------------------------------------ search

void TCDDBpostFrm::SendButtonClick(TObject*)
{
    // Declared outside the try, so the buttons, cursor and animation are restored even after
    // ReportFailure runs.
    TRequestFrame Frame(*this);
    try {
        // A copy of the disc, which DiscUnchanged compares with FDisc so that a change during the
        // request is caught before posting and before storing.
        const TDiscIdentity Disc = FDisc;
        const std::string QueryBody = BuildCDDBQuery(Disc.CDDBTableOfContents(), HelloUser());
        if (!DiscUnchanged(Disc))
            throw Exception(kDiscGone);
        const std::string Site = SelectedSite();
        // The port falls back to 80 for searches; UseProxy inside Post replaces it when the proxy
        // text names a port.
        HttpCli1->ProxyPort = "80";
        const TCDDBStatus Query = PostCDDB(Site, QueryBody);
        // The read is posted only when the query yields a match, and it goes to the same site as
        // the query.
        const std::optional<TCDDBMatch> Match = MatchOfQuery(Query);
        if (!Match)
            return;
        HandleRead(PostCDDB(Site, ReadBody(*Match, HelloUser())), *Match, Disc);
    } catch (const Exception& E) {
        ReportFailure(E);
    }
}

std::optional<TCDDBMatch> TCDDBpostFrm::MatchOfQuery(const TCDDBStatus& Status)
{
    switch (Status.Code) {
    // An exact match: its category, disc id and title come straight from the status line.
    case 200: return Status;
    case 202: AddMemoNote("No data was found for this CD."); return std::nullopt;
    // For several matches the animation pauses while the chooser runs, and the chooser window is
    // created the first time it is needed. It reads the memo, which already holds the completed
    // query reply, and any code other than 200 means no choice was made.
    case 210:
    case 211: {
        Browsing->SetActive(false);
        if (!inxactfrm)
            Application->CreateForm(inxactfrm);
        TCDDBMatch Chosen;
        const uint16_t Code = inxactfrm->ChooseMatch(*DisplayMemo->Lines(), Chosen.Category, Chosen.DiscId,
                                                     Chosen.Title);
        Browsing->SetActive(true);
        if (Code != 200)
            return std::nullopt;
        return Chosen;
    }
    case 403: AddMemoNote(kCorruptEntry); return std::nullopt;
    // Any other status is shown in an error dialog with its code and parsed fields, and no read
    // follows.
    default:
        MessageDlg(std::string(kInvalidCode) + "\r" + std::to_string(Status.Code) + " " + Status.Category + " " +
                       Status.DiscId + " " + Status.Title,
                   mtError, MsgDlgButton(mbOK), 0);
        return std::nullopt;
    }
}

void TCDDBpostFrm::HandleRead(const TCDDBStatus& Status, const TCDDBMatch& Match, const TDiscIdentity& Disc)
{
    switch (Status.Code) {
    case 210:
        // The read reply is checked against the chosen match before anything is written.
        CheckCDDBEntryIs(Status, Match);
        StoreEntry(Match, Disc);
        break;
    case 401: AddMemoNote("You shouldn't get this  error. You  might try again..."); break;
    case 402:
        AddMemoNote("Unknown error on the server side. You might want  might try again or try a different site.");
        break;
    case 403: AddMemoNote(kCorruptEntry); break;
    default:
        // The dialog quotes the memo's first line, which ShowReply filled with the reply's status
        // line.
        MessageDlg("Invalid Response Code (" + std::to_string(Status.Code) + ") returned from " +
                       "cddb server. Returned result was:\r" + DisplayMemo->Lines()->Strings(0),
                   mtError, MsgDlgButton(mbOK), 0);
    }
}

bool TCDDBpostFrm::DiscUnchanged(const TDiscIdentity& Disc) const
{
    // All three must hold: FDisc is still the copied disc, a player exists, and that disc is still
    // in its drive.
    return FDisc == Disc && FMediaPlayer && DiscStillIn(*FMediaPlayer, Disc);
}

void TCDDBpostFrm::StoreEntry(const TCDDBMatch& Match, const TDiscIdentity& Disc)
{
    // Checked again after the read, because the disc may have been changed during the second
    // request.
    if (!DiscUnchanged(Disc)) {
        AddMemoNote("The disc was changed during the search; nothing was stored.");
        return;
    }
    // The disc's own track count is passed along with the entry lines and category.
    const TCDDBEntry Entry = ParseCDDBEntry(replyLines_, Match.Category, int32_t(Disc.Tracks));
    const DWORD Result = EditProfileFile(kIniName, [&](IniDocument& Ini) {
        bool Written = true;
        // Each track name goes to its own track key. The && chain stops calling SetValue after the
        // first write that fails, and the lambda returns whether every write succeeded.
        for (size_t k = 0; k < Entry.TrackNames.size(); ++k)
            Written = Written && Ini.SetValue(Disc.Section(), TrackIdent(int32_t(k + 1)), Entry.TrackNames[k]);
        // Artist and Title are written together when either one is set, and the genre only when it
        // is set.
        if (!Entry.Artist.empty() || !Entry.Title.empty())
            Written = Written && Ini.SetValue(Disc.Section(), "Artist", Entry.Artist) &&
                Ini.SetValue(Disc.Section(), "Title", Entry.Title);
        if (!Entry.Genre.empty())
            Written = Written && Ini.SetValue(Disc.Section(), kGenreIdent, Entry.Genre);
        return Written;
    });
    if (Result != ERROR_SUCCESS)
        throw Exception("Unable to write to " + ProfileFilePath(kIniName));
    // Posted rather than sent, so the main window reloads once it handles the message, not within
    // this call.
    if (Application->MainForm())
        PostMessageA(Application->MainForm()->Handle(), WM_RELOADDISCDATA, 0, 0);
    // After a store, the window hides and the memo goes back to the instructions for the next
    // lookup.
    Hide();
    ShowInstructions(DisplayMemo);
}

void TCDDBpostFrm::AbortButtonClick(TObject*)
{
    // Abort is enabled only while a request frame is open.
    HttpCli1->Abort();
}

// ------------------------------------------------------------ servers

void TCDDBpostFrm::RefreshSitesBtnClick(TObject*)
{
    // Called before this handler's frame opens, because SignUpEMail opens a frame of its own and
    // frames are not nested.
    SignUpEMail();
    TRequestFrame Frame(*this);
    try {
        const TCDDBStatus Status = PostCDDB(Addresses.DefaultCDDBSite, SitesBody(HelloUser()));
        // A site list is expected with status 210; anything else shows the reply's first line and
        // keeps the old list.
        if (Status.Code != 210) {
            MessageDlg(std::string(kInvalidCode) + "\r" + DisplayMemo->Lines()->Strings(0), mtError, MsgDlgButton(mbOK),
                       0);
            return;
        }
        Browsing->SetActive(false);
        Browsing->Seek(0);
        // The sites are parsed from the memo, where ShowReply put the completed reply; unofficial
        // sites are left out when the box is unchecked.
        ParseCDDBSites(*DisplayMemo->Lines(), SiteCoBox, !Unofficial->Checked());
        ShowInstructions(DisplayMemo);
    } catch (const Exception& E) {
        ReportFailure(E);
    }
}

void TCDDBpostFrm::ParseCDDBSites(const TStrings& Lines, TrhTabComboBox* Combo, bool LeaveOutUnofficial)
{
    TStrings& Items = *Combo->Items();
    // The selected item's text is kept, or the first item's when nothing is selected, so the same
    // site can be selected again after the rebuild.
    const int32_t Kept = Combo->ItemIndex() >= 0 ? Combo->ItemIndex() : 0;
    const std::string Remembered = Kept < Items.Count() ? Items.Strings(Kept) : "";
    Items.Clear();
    // Starts at 1 to skip the status line; duplicates and lines that CDDBSiteItem rejects are
    // dropped.
    for (int32_t i = 1; i < Lines.Count(); ++i)
        if (const auto Item = CDDBSiteItem(Lines.Strings(i), LeaveOutUnofficial); Item && Items.IndexOf(*Item) < 0)
            Items.Add(*Item);
    const DWORD Result = EditProfileFile(kIniName, [&](IniDocument& Ini) {
        bool Written = true;
        // Items are stored under the prefix plus their index, with tabs written as commas;
        // LoadSites turns the commas back into tabs.
        for (int32_t i = 0; i < Items.Count(); ++i)
            Written = Written &&
                Ini.SetValue(kCddbWindowSection, kCddbSiteIdentPrefix + std::to_string(i),
                             StringReplace(Items.Strings(i), "\t", ",", rfReplaceAll));
        // Removes stored keys beyond the new list until the first missing or empty one; if 3 items
        // are written to keys 0 to 2, old keys 3 and 4 are deleted.
        for (int32_t n = Items.Count();
             Ini.Value(kCddbWindowSection, kCddbSiteIdentPrefix + std::to_string(n)).value_or("").size() > 0; ++n)
            Ini.DeleteKey(kCddbWindowSection, kCddbSiteIdentPrefix + std::to_string(n));
        return Written;
    });
    if (Result != ERROR_SUCCESS)
        throw Exception("Unable to write to " + ProfileFilePath(kIniName));
    // The default site is added only after saving, so it is never written as a stored site.
    if (Items.Count() == 0)
        Items.Add(Addresses.DefaultCDDBSite);
    if (Items.IndexOf(Remembered) >= 0)
        Combo->SetItemIndex(Items.IndexOf(Remembered));
    else
        SelectDefaultSite();
    MessageDlg("Velmorin sucessfully received " + std::to_string(Items.Count() - 1) + " sites from " +
                   HostOf(Addresses.DefaultCDDBSite) + ".",
               mtInformation, MsgDlgButton(mbOK), 0);
}

void TCDDBpostFrm::SelectDefaultSite()
{
    // Compares the first column without regard to case, and the last matching row wins; when no
    // row matches, the selection does not change.
    for (int32_t i = 0; i < SiteCoBox->Items()->Count(); ++i)
        if (SameText(SiteCoBox->GetColumnText(i, 0), Addresses.DefaultCDDBSite))
            SiteCoBox->SetItemIndex(i);
}

std::string TCDDBpostFrm::SelectedSite() const
{
    // Uses the first column of the selected row, or the default site when no row is selected.
    const int32_t Index = SiteCoBox->ItemIndex();
    return Index >= 0 ? SiteCoBox->GetColumnText(Index, 0) : Addresses.DefaultCDDBSite;
}

// ------------------------------------------------------------ sign-up

bool TCDDBpostFrm::EMailIsReal() const
{
    const std::string Text = EMailEdit->Text();
    // The placeholder is compared without regard to case or surrounding blanks.
    return HasUserBeforeAt(Text) && !SameText(Trim(Text), PlaceholderEMail);
}

void TCDDBpostFrm::SignUpEMail()
{
    // Signs up only with a real address and the box checked.
    if (!EMailIsReal() || !AddEmailChBox->Checked())
        return;
    TRequestFrame Frame(*this);
    try {
        // Posted directly instead of through PostCDDB, so the reply is shown as it came, with no
        // status check; the address is cut to 255 bytes before encoding.
        Post(Addresses.SignUpScriptURL,
             "email=" + URLEncodeField(EMailEdit->Text().substr(0, kMaxEMailLength)) + "&product=velmorin&justemail=1");
        ShowReply();
    } catch (const Exception& E) {
        ReportFailure(E);
    }
    StatusBar1->SetCaption("");
}

std::string TCDDBpostFrm::HelloUser() const
{
    return CDDBHelloUser(EMailEdit->Text());
}

// ------------------------------------------------------------ settings

void TCDDBpostFrm::EMailEditChange(TObject*)
{
    TIniFile Ini(kIniName);
    // Written only when the text differs from the stored value apart from surrounding blanks.
    if (Trim(ReadSetting(Ini, kEMail)) != Trim(EMailEdit->Text()))
        WriteSetting(Ini, kEMail, EMailEdit->Text());
    // A checked box always stays enabled; an unchecked one is enabled only for an address with a
    // user before "@" that is not the placeholder.
    AddEmailChBox->SetEnabled(AddEmailChBox->Checked() ||
                              (EMailEdit->Text() != PlaceholderEMail && HasUserBeforeAt(EMailEdit->Text())));
}

void TCDDBpostFrm::ProxyEditChange(TObject*)
{
    TIniFile Ini(kIniName);
    if (Trim(ReadSetting(Ini, kProxy)) != Trim(ProxyEdit->Text()))
        WriteSetting(Ini, kProxy, ProxyEdit->Text());
}

void TCDDBpostFrm::UnofficialClick(TObject*)
{
    TIniFile Ini(kIniName);
    // Stored on each click; it takes effect at the next site refresh through ParseCDDBSites.
    WriteSetting(Ini, kIncludeUnofficial, Unofficial->Checked());
}

void TCDDBpostFrm::SiteCoBoxChange(TObject*)
{
    const int32_t Index = SiteCoBox->ItemIndex();
    // Nothing is stored while no row is selected.
    if (Index < 0)
        return;
    TIniFile Ini(kIniName);
    // The whole item, with all its columns, is stored; SelectSite looks it up first as a whole
    // item and then by its first column.
    const std::string Item = SiteCoBox->Items()->Strings(Index);
    if (ReadSetting(Ini, kSiteDefault) != Item)
        WriteSetting(Ini, kSiteDefault, Item);
}

void TCDDBpostFrm::AddEmailChBoxClick(TObject*)
{
    // Clicks are ignored while the address is not real, and the stored setting stays as it is.
    if (!HasUserBeforeAt(EMailEdit->Text()) || Trim(EMailEdit->Text()) == PlaceholderEMail)
        return;
    const bool Wanted = AddEmailChBox->Checked();
    // Nothing happens when the stored setting already matches the box.
    if (TIniFile Ini(kIniName); ReadSetting(Ini, kAddEmail) == Wanted)
        return;
    // Ticking the box asks before signing up at once; the new setting is stored whether the answer
    // is yes or no.
    if (Wanted &&
        Application->MessageBox("Do you wish to add " + EMailEdit->Text() + " to the Quenmark e-mail list now?",
                                "Internet - Add my e-mail", MB_YESNO | MB_ICONQUESTION) == IDYES)
        SignUpEMail();
    // A fresh ini object is used after SignUpEMail.
    TIniFile Ini(kIniName);
    WriteSetting(Ini, kAddEmail, Wanted);
}

void TCDDBpostFrm::StaticText1Click(TObject*)
{
    // The site opens through the shell only when the user confirms.
    if (MessageDlg("Do you wish to visit " + CDDBWebSiteURL + " for more information on CDDB?", mtConfirmation,
                   MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) == mrYes)
        ShellExecuteA(Handle(), "Open", CDDBWebSiteURL.c_str(), nullptr, ".", SW_SHOWNORMAL);
}

// ------------------------------------------------------------ progress

void TCDDBpostFrm::HttpCli1HeaderBegin(TObject*)
{
    // These captions come from the client events wired in FormCreate, and each step's caption
    // replaces the one before.
    StatusBar1->SetCaption("Contacting host at " + HttpCli1->URL + " ...");
}
void TCDDBpostFrm::HttpCli1HeaderEnd(TObject*)
{
    StatusBar1->SetCaption(HttpCli1->URL + " contacted...");
}
void TCDDBpostFrm::HttpCli1SendBegin(TObject*)
{
    StatusBar1->SetCaption(HttpCli1->URL + " contacted... Sending CD data.");
}
void TCDDBpostFrm::HttpCli1SendEnd(TObject*)
{
    StatusBar1->SetCaption("CD data sent to " + HttpCli1->URL + "! Waiting for a reply...");
}
void TCDDBpostFrm::HttpCli1DocBegin(TObject*)
{
    StatusBar1->SetCaption("Recieving data from " + HttpCli1->URL + "... ");
}
void TCDDBpostFrm::HttpCli1DocEnd(TObject*)
{
    StatusBar1->SetCaption("");
}

void TCDDBpostFrm::HttpCli1DocData(TObject*, const char*, int32_t)
{
    // The flag is set only once, and the abort makes ReportFailure show the too-large message.
    // This handler is also the client's OnSendData handler, so it runs while sending as well.
    if (size_t(HttpCli1->DocBytesReceived()) > kMaxCDDBReplyBytes && !replyTooLarge_) {
        replyTooLarge_ = true;
        HttpCli1->Abort();
        return;
    }
    // A reply without a length counts against what came so far; a length
    // beyond the bar's range is shown in proportion.
    const int64_t Total = std::max<int64_t>({HttpCli1->ContentLength(), HttpCli1->DocBytesReceived(), 1});
    // Shrinks values that do not fit an int32_t; a total of 3,000,000,000 gives a scale of
    // 3,000,000,000 / 2,147,483,647 + 1 = 2 and a maximum of 1,500,000,000, while any total that
    // fits gives a scale of 1.
    const int64_t Scale = Total / std::numeric_limits<int32_t>::max() + 1;
    ProgressBar1->SetMax(static_cast<int32_t>(Total / Scale));
    ProgressBar1->SetPosition(static_cast<int32_t>(HttpCli1->DocBytesReceived() / Scale));
    // Repaints the bar at once instead of waiting for the message loop.
    UpdateWindow(ProgressBar1->Handle());
}

// ------------------------------------------------------------ creation

const TMetaClass& TCDDBpostFrm::StaticClass()
{
    using F = TCDDBpostFrm;
    // Registers the form class with its handlers under the names the form file uses for them.
    static const TMetaClass Class = TClassBuilder<F>("TCDDBpostFrm", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormShow", &F::FormShow)
                                        .Handler("FormDestroy", &F::FormDestroy)
                                        .Handler("FormResize", &F::FormResize)
                                        .Handler("BrowsingStop", &F::BrowsingStop)
                                        .Handler("Timer1Timer", &F::Timer1Timer)
                                        .Handler("SendButtonClick", &F::SendButtonClick)
                                        .Handler("AbortButtonClick", &F::AbortButtonClick)
                                        .Handler("RefreshSitesBtnClick", &F::RefreshSitesBtnClick)
                                        .Handler("UnofficialClick", &F::UnofficialClick)
                                        .Handler("EMailEditChange", &F::EMailEditChange)
                                        .Handler("ProxyEditChange", &F::ProxyEditChange)
                                        .Handler("AddEmailChBoxClick", &F::AddEmailChBoxClick)
                                        .Handler("SiteCoBoxChange", &F::SiteCoBoxChange)
                                        .Handler("StaticText1Click", &F::StaticText1Click)
                                        .Build();
    return Class;
}

TCDDBpostFrm::TCDDBpostFrm(TComponent* AOwner) : TForm(AOwner)
{
    // The client is created in code before InitForm; FormCreate later sets its content type and
    // events.
    HttpCli1 = new THttpCli(this);
    HttpCli1->SetName("HttpCli1");
    InitForm();
}

TCDDBpostFrm::~TCDDBpostFrm()
{
    BeforeDestruction();
    // Clears the global pointer only when it refers to this form, so it never points at a
    // destroyed window.
    if (CDDBpostFrm == this)
        CDDBpostFrm = nullptr;
}

void TCDDBpostFrm::FormCreate(TObject*)
{
    // Each field is looked up by its component name from the form.
    Panel1 = StoredComponent<TPanel>(*this, "Panel1");
    Label2 = StoredComponent<TLabel>(*this, "Label2");
    Label4 = StoredComponent<TLabel>(*this, "Label4");
    SitePanel = StoredComponent<TPanel>(*this, "SitePanel");
    RefreshSitesBtn = StoredComponent<TBitBtn>(*this, "RefreshSitesBtn");
    SiteCoBox = StoredComponent<TrhTabComboBox>(*this, "SiteCoBox");
    Unofficial = StoredComponent<TCheckBox>(*this, "Unofficial");
    EMailEdit = StoredComponent<TEdit>(*this, "EMailEdit");
    AddEmailChBox = StoredComponent<TCheckBox>(*this, "AddEmailChBox");
    ProxyEdit = StoredComponent<TEdit>(*this, "ProxyEdit");
    AVIArea = StoredComponent<TPanel>(*this, "AVIArea");
    Browsing = StoredComponent<TDCAVIPlay>(*this, "Browsing");
    AbortButton = StoredComponent<TBitBtn>(*this, "AbortButton");
    SendButton = StoredComponent<TBitBtn>(*this, "SendButton");
    StaticText1 = StoredComponent<TStaticText>(*this, "StaticText1");
    DisplayMemo = StoredComponent<TMemo>(*this, "DisplayMemo");
    CoolBar1 = StoredComponent<TCoolBar>(*this, "CoolBar1");
    ProgressBar1 = StoredComponent<TProgressBar>(*this, "ProgressBar1");
    StatusBar1 = StoredComponent<TStaticText>(*this, "StatusBar1");
    Timer1 = StoredComponent<TTimer>(*this, "Timer1");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
    CapHelp1 = StoredComponent<TCapHelp>(*this, "CapHelp1");
    HttpCli1->ContentTypePost = "application/x-www-form-urlencoded";
    HttpCli1->OnHeaderBegin = [this](TObject* S) { HttpCli1HeaderBegin(S); };
    HttpCli1->OnHeaderEnd = [this](TObject* S) { HttpCli1HeaderEnd(S); };
    HttpCli1->OnSendBegin = [this](TObject* S) { HttpCli1SendBegin(S); };
    HttpCli1->OnSendEnd = [this](TObject* S) { HttpCli1SendEnd(S); };
    HttpCli1->OnDocBegin = [this](TObject* S) { HttpCli1DocBegin(S); };
    HttpCli1->OnDocEnd = [this](TObject* S) { HttpCli1DocEnd(S); };
    HttpCli1->OnDocData = [this](TObject* S, const char* B, int32_t L) { HttpCli1DocData(S, B, L); };
    // Send progress uses the same handler as receive progress, including its size limit.
    HttpCli1->OnSendData = HttpCli1->OnDocData;
    ShowInstructions(DisplayMemo);
    WriteAnimationFile();
    SetHelpContext(kHelpContext);
    // A depth of 2 reaches panels inside panels, but not the panels within those.
    SetHelpContextWithin(*this, 2);
}

// The help context of every windowed control on Parent and, PanelDepth deep,
// on the panels inside it.
void TCDDBpostFrm::SetHelpContextWithin(TWinControl& Parent, int32_t PanelDepth)
{
    for (int32_t i = 0; i < Parent.ControlCount(); ++i) {
        auto* Windowed = dynamic_cast<TWinControl*>(Parent.Controls(i));
        if (!Windowed)
            continue;
        Windowed->SetHelpContext(kHelpContext);
        // Only panels are descended into, and each level lowers PanelDepth by one until it reaches
        // 0.
        if (auto* Panel = dynamic_cast<TPanel*>(Windowed); Panel && PanelDepth > 0)
            SetHelpContextWithin(*Panel, PanelDepth - 1);
    }
}

// The program's animation "BROWSEAVI" as a file of its own in the
// temporary folder, which the control plays; held while the window lives.
void TCDDBpostFrm::WriteAnimationFile()
{
    const HRSRC Resource = FindResourceA(HInstance, "BROWSEAVI", "AVI");
    // Without the resource, no file is written and the control has nothing to play.
    const HGLOBAL Data = Resource ? LoadResource(HInstance, Resource) : 0;
    if (!Data)
        return;
    animationFile_.emplace(kAnimationExtension);
    const std::string& FileName = animationFile_->Name();
    // An empty name means no temporary file could be made, so nothing is written.
    if (FileName.empty())
        return;
    std::ofstream File(HostPathOf(FileName), std::ios::binary | std::ios::trunc);
    File.write(static_cast<const char*>(LockResource(Data)), std::streamsize(SizeofResource(HInstance, Resource)));
    File.close();
    // The control gets the file only when writing it succeeded and it could be held.
    if (File && animationFile_->Hold())
        Browsing->SetFileName(FileName);
}

void DeleteLeftAnimationFiles()
{
    // Removes temporary files with the animation extension that are left over.
    DeleteLeftTemporaryFiles(kAnimationExtension);
}

void TCDDBpostFrm::FormDestroy(TObject*)
{
    if (!animationFile_)
        return;
    // The control lets go of the file before the temporary file is released.
    Browsing->SetFileName("");
    animationFile_.reset();
}

void TCDDBpostFrm::ShowStillFrame()
{
    // Seeks only when the animation is not already on the still frame.
    if (Browsing->CurrentFrame() != kStillFrame)
        Browsing->Seek(kStillFrame);
}

void TCDDBpostFrm::BrowsingStop(TObject*)
{
    ShowStillFrame();
}

void TCDDBpostFrm::Timer1Timer(TObject*)
{
    // Waits until the first show has loaded the sites.
    if (!FInitialized)
        return;
    Timer1->SetEnabled(false);
    // Clearing the index first makes setting the index that LoadSites stored in Tag count as a new
    // selection.
    SiteCoBox->SetItemIndex(-1);
    SiteCoBox->SetItemIndex(SiteCoBox->Tag());
}

void TCDDBpostFrm::FormShow(TObject*)
{
    ShowStillFrame();
    // The last search's progress is no part of the next.
    ProgressBar1->SetPosition(ProgressBar1->Min());
    // Settings, sites and placement are loaded only at the first show.
    if (FInitialized)
        return;
    AbortButton->SetEnabled(false);
    LoadSettings();
    LoadSites();
    LoadPlacement();
    // Set last, so the resizes caused by LoadPlacement's SetBounds reach FormResize while it still
    // returns early and does not write the placement back.
    FInitialized = true;
}

// The stored placement; every part past the screen is halved (a fraction
// above 1), and the form is kept on the screen.
void TCDDBpostFrm::LoadPlacement()
{
    const int32_t ScreenWidth = Screen->Width(), ScreenHeight = Screen->Height();
    TIniFile Ini(kIniName);
    TPlacement Placement = ReadPlacement(Ini, kCddbWindowSection, kWindowPlacement, {Left(), Top(), Width(), Height()},
                                         ScreenWidth, ScreenHeight);
    // Any value above its screen size is halved; a stored width of 3000 on a 1920-wide screen
    // becomes 1500.
    for (auto [Value, Limit] : {std::pair{&Placement.Left, ScreenWidth}, std::pair{&Placement.Width, ScreenWidth},
                                std::pair{&Placement.Top, ScreenHeight}, std::pair{&Placement.Height, ScreenHeight}})
        if (*Value > Limit)
            *Value /= 2;
    Placement = FitPlacement(Placement, {Left(), Top(), Width(), Height()});
    // The elastic form places and sizes the form at its first show from
    // these fractions, as from its own stored state.
    ElasticForm1->SetStoredPlacement(double(Placement.Left) / ScreenWidth, double(Placement.Top) / ScreenHeight,
                                     double(Placement.Width) / ScreenWidth, double(Placement.Height) / ScreenHeight);
    SetBounds(Placement.Left, Placement.Top, Placement.Width, Placement.Height);
}

void TCDDBpostFrm::FormResize(TObject*)
{
    if (Application->Terminated() || !FInitialized)
        return;
    // The site combo sits 5 pixels to the right of the refresh button and fills the rest of the
    // panel, with the checkbox aligned beneath it.
    SiteCoBox->SetLeft(RefreshSitesBtn->Left() + RefreshSitesBtn->Width() + 5);
    SiteCoBox->SetWidth(SitePanel->Width() - SiteCoBox->Left());
    Unofficial->SetLeft(SiteCoBox->Left());
    TIniFile Ini(kIniName);
    // The placement is saved on every resize and, through WndProc, on every move after the first
    // show.
    WritePlacement(Ini, kCddbWindowSection, kWindowPlacement, {Left(), Top(), Width(), Height()}, Screen->Width(),
                   Screen->Height());
}

void TCDDBpostFrm::WndProc(TMessage& Message)
{
    TForm::WndProc(Message);
    if (Message.Msg == WM_WINDOWPOSCHANGED)
        FormResize(this);
    // After the elastic form has scaled the fonts to the new size.
    if (Message.Msg == WM_WINDOWPOSCHANGED || (Message.Msg == WM_SHOWWINDOW && Message.WParam))
        FitCreditLine();
}

// The credit line is one line across the form: it takes the form's font,
// made smaller a point at a time while its text is wider than the line.
void TCDDBpostFrm::FitCreditLine()
{
    TFont* Font = StaticText1->Font();
    // Starting again from the form's font each time lets the line grow back after the form is
    // enlarged.
    Font->Assign(this->Font());
    const auto TextWidth = [&] {
        return detail::TTextMeasurer(HFONT(Font->Handle())).LineWidth(StaticText1->Caption());
    };
    // At size 10, for example, text too wide at sizes 10 and 9 ends at 8; the loop never goes
    // below kSmallestCreditFontSize, even if the text is still too wide.
    while (Font->Size() > kSmallestCreditFontSize && TextWidth() > StaticText1->ClientWidth())
        Font->SetSize(Font->Size() - 1);
}

void TCDDBpostFrm::LoadSettings()
{
    TIniFile Ini(kIniName);
    EMailEdit->SetText(Trim(ReadSetting(Ini, kEMail)));
    // An empty or placeholder setting is replaced with the address found in the registry, or with
    // the placeholder if none is found.
    if (EMailEdit->Text().empty() || SameText(EMailEdit->Text(), PlaceholderEMail))
        EMailEdit->SetText(DefaultEMailAddress(PlaceholderEMail));
    AddEmailChBox->SetChecked(ReadSetting(Ini, kAddEmail));
    // A box that is unchecked is enabled only for a plausible address, as in EMailEditChange.
    if (!AddEmailChBox->Checked())
        AddEmailChBox->SetEnabled(EMailEdit->Text() != PlaceholderEMail && HasUserBeforeAt(EMailEdit->Text()));
    ProxyEdit->SetText(ReadSetting(Ini, kProxy));
    Unofficial->SetChecked(ReadSetting(Ini, kIncludeUnofficial));
}

void TCDDBpostFrm::LoadSites()
{
    TIniFile Ini(kIniName);
    TStrings& Items = *SiteCoBox->Items();
    for (int32_t n = 0;; ++n) {
        const std::string Key = kCddbSiteIdentPrefix + std::to_string(n);
        // Key 0 is always read, even when it is missing; from key 1 on, the first missing key ends
        // the list.
        if (n > 0 && !Ini.ValueExists(kCddbWindowSection, Key))
            break;
        // Values are cut to 255 bytes and their commas turn back into the column tabs; empty
        // values and duplicates are skipped.
        const std::string Item = StringReplace(Ini.ReadString(kCddbWindowSection, Key, "").substr(0, 255), ",", "\t",
                                               rfReplaceAll);
        if (!Item.empty() && Items.IndexOf(Item) < 0)
            Items.Add(Item);
    }
    SelectSite(ReadSetting(Ini, kSiteDefault).substr(0, 255));
    // Keeps the loaded index for Timer1Timer to apply again later.
    SiteCoBox->SetTag(SiteCoBox->ItemIndex());
}

void TCDDBpostFrm::SelectSite(const std::string& Wanted)
{
    TStrings& Items = *SiteCoBox->Items();
    // An exact item match wins. Otherwise the last row whose first column matches without regard
    // to case is used, and if none matches, the row of the default site is used, or no row when it
    // is absent.
    if (Items.IndexOf(Wanted) >= 0) {
        SiteCoBox->SetItemIndex(Items.IndexOf(Wanted));
        return;
    }
    int32_t Match = -1;
    for (int32_t i = 0; i < Items.Count(); ++i)
        if (SameText(SiteCoBox->GetColumnText(i, 0), Wanted))
            Match = i;
    if (Match >= 0)
        SiteCoBox->SetItemIndex(Match);
    else
        SiteCoBox->SetItemIndex(Items.IndexOf(Addresses.DefaultCDDBSite));
}
