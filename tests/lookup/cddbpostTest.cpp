// The lookup end to end against the project's CDDB test server: the
// requests byte for byte, every reply code, the chooser, failures, Abort,
// a disc changed meanwhile and hostile entries.
#include "LookupFixture.h"
#include "TinyProxy.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/user/Shell.h"
#include "platform/win/user/WindowPaint.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/FormLayout.h"
#include "tools/HttpTestServer/ScriptedServer.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/classes/controls/Timer.h"

namespace {

// Three lines, a title and two track titles, while the disc in the drive has three tracks, so the
// third keeps its default name.
TCDDBFixtureDisc TestDisc(const std::string& Category = "rock", const std::string& Id = kTestDiscId)
{
    return {Category, Id, {"DTITLE=Artist One / Title One", "TTITLE0=First", "TTITLE1=Second"}};
}

// The request must hold the blank line that ends the headers; the body is what follows its four
// bytes.
std::string BodyOf(const std::string& Request)
{
    return Request.substr(Request.find("\r\n\r\n") + 4);
}

TEST_F(LookupTest, ExactMatchIsReadAndStored)
{
    Serve({TestDisc()});
    // The blank becomes "_" and "&" becomes %26 in the query's hello.
    const ProgramVersionScope Version("2.1 beta&1");
    Form->SendButtonClick(nullptr);

    // One query and one read, nothing more.
    const std::vector<std::string> Requests = server->Requests();
    ASSERT_EQ(Requests.size(), 2u) << Memo();
    // The id by hand: starts of 2, 6 and 12 seconds have digit sums 2 + 6 + 3 = 11 (0b); the disc
    // runs 24 − 2 = 22 seconds (0016); 3 tracks (03).
    const std::string Query = "cmd=cddb+query+0b001603+3+150+450+900+24&hello=joe+example.org+Velmorin32+2.1_beta%261"
                              "&proto=4";
    EXPECT_EQ(Requests[0],
              "POST /~cddb/cddb.cgi HTTP/1.0\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(server->Port()) + "\r\nContent-Length: " + std::to_string(Query.size()) + "\r\n\r\n" +
                  Query);
    // The read's hello and proto are fixed text, not the version set above.
    EXPECT_EQ(BodyOf(Requests[1]), "cmd=cddb+read+rock+0b001603&hello=joe+example.org+velmorin+2.0alpha&proto=3");
    // The artist keeps its blank before the "/" in the file (reading trims it).
    EXPECT_NE(IniText().find("Artist=Artist One \r\n"), std::string::npos) << IniText();
    EXPECT_EQ(Disc("Artist"), "Artist One");
    EXPECT_EQ(Disc("Title"), "Title One");
    EXPECT_EQ(Disc("Genre"), "rock");
    EXPECT_EQ(Disc("Track1"), "First");
    EXPECT_EQ(Disc("Track2"), "Second");
    // No TTITLE2 line came, so the third track keeps its default name.
    EXPECT_EQ(Disc("Track3"), "Track 3");
    // Storing hides the form and gives the buttons back.
    EXPECT_FALSE(Form->Visible());
    EXPECT_TRUE(Form->SendButton->Enabled());
    EXPECT_FALSE(Form->AbortButton->Enabled());
    MSG Msg;
    // PM_REMOVE also takes the posted WM_USER + 3 off the queue, so it does not reach the main
    // form after the test.
    EXPECT_TRUE(PeekMessageA(&Msg, mainForm->Handle(), WM_USER + 3, WM_USER + 3, PM_REMOVE));
}

TEST_F(LookupTest, SeveralExactMatchesAreChosenFrom)
{
    Serve({TestDisc("rock"), TestDisc("misc")});
    // The chooser is scripted before the click that opens it; with two exact matches it lists
    // both.
    user.Work("Inexact matches found", "", [](TCustomForm& Chooser) {
        auto& Dialog = static_cast<Tinxactfrm&>(Chooser);
        ASSERT_EQ(Dialog.MatchTLBox->Items()->Count(), 2);
        // Item 0 is the misc entry, not the first one served.
        Dialog.MatchTLBox->SetItemIndex(0);
        Dialog.MatchTLBoxDblClick(nullptr);
    });
    Form->SendButtonClick(nullptr);
    ASSERT_EQ(server->Requests().size(), 2u) << Memo();
    // The first 33 bytes name the category and id the read asks for.
    EXPECT_EQ(BodyOf(server->Requests().at(1)).substr(0, 33), "cmd=cddb+read+misc+0b001603&hello");
    EXPECT_EQ(Disc("Genre"), "misc");
}

TEST_F(LookupTest, InexactMatchChosenOrCancelled)
{
    Serve({TestDisc("jazz", "1f001603"), TestDisc("blues", "2a001603")});
    user.Work("Inexact matches found", "", [](TCustomForm& Chooser) {
        auto& Dialog = static_cast<Tinxactfrm&>(Chooser);
        // Selecting by a click and then OK reads item 1, the jazz entry with its own id.
        Dialog.MatchTLBox->SetItemIndex(1);
        Dialog.MatchTLBoxClick(nullptr);
        TScriptedUser::ClickControl(Chooser, "OKBtn");
    });
    Form->SendButtonClick(nullptr);
    EXPECT_EQ(Disc("Genre"), "jazz");
    EXPECT_EQ(BodyOf(server->Requests().at(1)).substr(0, 33), "cmd=cddb+read+jazz+1f001603&hello");

    // Erasing the disc's section makes the next search start with nothing stored, and Show brings
    // back the form the first success hid.
    TIniFile("Velmorin.ini").EraseSection(Form->FDisc.Section());
    Form->Show();
    user.Click("Inexact matches found", "", "CancelBtn");
    Form->SendButtonClick(nullptr);
    // The query still went out, so three requests in all, but no read follows Cancel, and the form
    // stays open.
    EXPECT_EQ(server->Requests().size(), 3u) << "no read after a cancelled choice";
    EXPECT_EQ(Disc("Genre"), "<none>");
    EXPECT_TRUE(Form->Visible());
}

TEST_F(LookupTest, RepliesThatStoreNothing)
{
    TCDDBFixtureDisc Dropped = TestDisc();
    // With Drop the read gets no answer.
    Dropped.ReadFault = TCDDBReadFault::Drop;
    struct Case {
        const char* name;
        TCDDBFixtureDisc disc;
        std::string memoEnd;
    } Cases[] = {
        {"202 no match", TestDisc("rock", "77000001"), "\r\nNo data was found for this CD.\r\n"},
        {"403 corrupt",
         {"rock", kTestDiscId, {"DTITLE=x"}, true},
         "\r\nThe Database entry for this CD is corrupted. You  might try a different  site.\r\n"},
        {"401 on read",
         {"rock", kTestDiscId, {"DTITLE=x"}, false, true},
         "\r\nYou shouldn't get this  error. You  might try again...\r\n"},
        {"dropped read", Dropped, "Failed : "},
    };
    // Serve runs for each case, so each case gets its own replies.
    for (const Case& c : Cases) {
        Serve({c.disc});
        Form->SendButtonClick(nullptr);
        const std::string Text = Memo();
        EXPECT_NE(Text.find(c.memoEnd), std::string::npos) << c.name << ": " << Text;
        EXPECT_EQ(Disc("Title"), "<none>") << c.name;
        // After each of these replies the Search button is usable again.
        EXPECT_TRUE(Form->SendButton->Enabled()) << c.name;
    }
}

TEST_F(LookupTest, AbortEndsAStalledRead)
{
    TCDDBFixtureDisc Stalled = TestDisc();
    Stalled.ReadFault = TCDDBReadFault::Stall;
    Serve({Stalled});
    TTimer Clicker(nullptr);
    // The timer fires while the read stalls, so messages are still pumped during the request; it
    // checks that Abort is live and clicks it.
    Clicker.SetInterval(5000);
    Clicker.OnTimer = [this](TObject*) {
        EXPECT_TRUE(Form->AbortButton->Enabled());
        Form->AbortButtonClick(nullptr);
    };
    Form->SendButtonClick(nullptr);
    EXPECT_NE(Memo().find("Failed : Connection aborted on request"), std::string::npos) << Memo();
    EXPECT_NE(Memo().find("Are you currently connected to the the Internet?"), std::string::npos);
    EXPECT_EQ(Disc("Title"), "<none>");
    // Abort is disabled again once the request has ended.
    EXPECT_FALSE(Form->AbortButton->Enabled());
}

TEST_F(LookupTest, DiscChangedDuringTheLookupIsNotStored)
{
    Serve({TestDisc()});
    // Another disc goes in while the read request runs.
    const TNotifyEvent Shown = Form->HttpCli1->OnSendEnd;
    int32_t Sent = 0;
    Form->HttpCli1->OnSendEnd = [&](TObject* Sender) {
        Shown(Sender);
        // The second send is the read; the other disc goes in while it runs.
        if (++Sent == 2)
            Insert('D', {600, 600});
    };
    Form->SendButtonClick(nullptr);
    ASSERT_EQ(Sent, 2);
    EXPECT_NE(Memo().find("The disc was changed during the search; nothing was stored."), std::string::npos) << Memo();
    EXPECT_EQ(Disc("Title"), "<none>");
    // Nothing stored, so the form stays open.
    EXPECT_TRUE(Form->Visible());
}

TEST_F(LookupTest, DriveWithoutDiscSendsNoRequest)
{
    Serve({TestDisc()});
    // The disc leaves after Serve, so reading the table of contents fails before any connection is
    // made.
    EjectDisc('D');
    Form->SendButtonClick(nullptr);
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_NE(Memo().find("Failed : "), std::string::npos);
}

TEST_F(LookupTest, HostileEntryNeitherCrashesNorInjects)
{
    // Each line tests one rule: "/" splits artist from title, control bytes go, a second TTITLE0
    // and an index past the tracks are dropped, a long title is cut, and lines shaped like
    // sections or keys stay text.
    TCDDBFixtureDisc Hostile{"rock",
                             kTestDiscId,
                             {"DTITLE=AC/DC / Live\x01", "TTITLE0=a\rb" + std::string(1, '\0') + "c",
                              "TTITLE0=second line ignored", "TTITLE99=far beyond", "TTITLE2=" + std::string(5000, 'x'),
                              "[CD1]", "Track1=injected", "TTITLE1=[Global]"}};
    Serve({Hostile});
    Form->SendButtonClick(nullptr);
    // The first "/" splits, so everything after "AC" goes to the title; the blanks around the
    // split are trimmed.
    EXPECT_EQ(Disc("Artist"), "AC");
    EXPECT_EQ(Disc("Title"), "DC / Live");
    // CR and NUL become blanks.
    EXPECT_EQ(Disc("Track1"), "a b c");
    EXPECT_EQ(Disc("Track2"), "[Global]");
    // 5000 bytes are cut to 255.
    EXPECT_EQ(Disc("Track3"), std::string(255, 'x'));
    EXPECT_EQ(Ini("CD1", "Track1"), "<none>");
    TStringList Sections;
    TIniFile("Velmorin.ini").ReadSections(&Sections);
    // Only the program's own two sections and the disc's are in the file; "[CD1]" and "[Global]"
    // made none.
    EXPECT_EQ(Sections.Text(), "Global\r\ncddbWindow\r\n" + Form->FDisc.Section() + "\r\n");
}

TEST_F(LookupTest, ReplyThatIsNoCDDBReplyIsSaidSo)
{
    const std::pair<const char*, ScriptedServer::Reply> Cases[] = {
        {"a web page", {"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html>Moved</html>\r\n"}},
        {"an empty page", {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"}},
    };
    // "x" has no "@", so the hello falls back to the placeholder user, as the check below shows.
    Form->EMailEdit->SetText("x"); // the placeholder's hello
    for (const auto& [Name, Reply] : Cases) {
        ScriptedServer Page({Reply});
        // The second address, the sign-up's, is empty.
        Form->Addresses = {"http://127.0.0.1:" + std::to_string(Page.Port()) + "/~cddb/cddb.cgi", ""};
        Form->SendButtonClick(nullptr);
        EXPECT_NE(Memo().find("Failed : No valid CDDB reply from the server."), std::string::npos) << Name << Memo();
        ASSERT_EQ(Page.Requests().size(), 1u) << Name;
        // The version here is the default "2.0".
        EXPECT_NE(BodyOf(Page.Requests()[0]).find("&hello=your.name+example.com+Velmorin32+2.0&proto=4"),
                  std::string::npos);
    }
}

TEST_F(LookupTest, ReplyWithoutALengthIsReadToItsEnd)
{
    // An HTTP/1.0 reply without Content-Length: its body ends when the server closes the
    // connection.
    ScriptedServer Page({{"HTTP/1.0 200 OK\r\n\r\n202 No match for disc ID 0b001603.\r\n"}});
    Form->Addresses = {"http://127.0.0.1:" + std::to_string(Page.Port()) + "/~cddb/cddb.cgi", ""};
    Form->SendButtonClick(nullptr);
    EXPECT_NE(Memo().find("\r\nNo data was found for this CD."), std::string::npos) << Memo();
}

TEST_F(LookupTest, ServerListAndChoiceComeBackAtTheFirstShowing)
{
    {
        TIniFile File("Velmorin.ini");
        // Sites are stored as address, latitude and longitude joined by commas.
        File.WriteString("cddbWindow", "CDDBSite0", "http://b.example.com/cgi-bin/cddb.cgi,+001.00,-002.00");
        File.WriteString("cddbWindow", "CDDBSite1", "http://a.example.com/cgi-bin/cddb.cgi,+003.00,-004.00");
        // The default is written in upper case yet selects a.example.com, so the match ignores
        // case.
        File.WriteString("cddbWindow", "SiteDefault", "HTTP://A.EXAMPLE.COM/cgi-bin/cddb.cgi");
        File.WriteString("Global", "Proxy", "proxy.example.com");
    }
    TCDDBpostFrm& Fresh = Recreate();
    Fresh.Show();
    EXPECT_EQ(Fresh.ProxyEdit->Text(), "proxy.example.com");
    ASSERT_GE(Fresh.SiteCoBox->ItemIndex(), 0);
    EXPECT_EQ(Fresh.SiteCoBox->GetColumnText(Fresh.SiteCoBox->ItemIndex(), 0), "http://a.example.com/cgi-bin/cddb.cgi");
    // The combo box shows the three fields as tab-separated columns.
    const std::string Other = "http://b.example.com/cgi-bin/cddb.cgi\t+001.00\t-002.00";
    ASSERT_GE(Fresh.SiteCoBox->Items()->IndexOf(Other), 0);
    Fresh.SiteCoBox->SetItemIndex(Fresh.SiteCoBox->Items()->IndexOf(Other));
    Fresh.SiteCoBoxChange(nullptr);
    // Choosing writes the item's whole tab-separated text as the new default.
    EXPECT_NE(IniText().find("SiteDefault=" + Other + "\r\n"), std::string::npos) << IniText();
}

TEST_F(LookupTest, SitesRefreshRewritesTheServerKeys)
{
    // Five sites are served; only two are http with a CGI path and not unofficial.
    Serve({},
          {"h.example.com http 8880 /~cddb/cddb.cgi N037.23 W122.01 Some place",
           "a.example.com http 80 /cgi-bin/cddb.cgi S001.00 E002.00 Other place",
           "b.example.com cddbp 888 - N000.00 W000.00 Not http",
           "c.example.com http 80 /index.html N000.00 W000.00 No CGI",
           "u.example.com http 80 /cgi-bin/x.cgi N000.00 W000.00 (Unofficial) site"});
    {
        TIniFile File("Velmorin.ini");
        // Five old keys, so the test can see the ones past the new list erased.
        for (int n = 0; n < 5; ++n)
            File.WriteString("cddbWindow", "CDDBSite" + std::to_string(n), "old" + std::to_string(n));
    }
    user.Answer("Information", "Velmorin sucessfully received 1 sites from 127.0.0.1.", mrOk);
    Form->RefreshSitesBtnClick(nullptr);
    EXPECT_EQ(BodyOf(server->Requests().at(0)), "cmd=sites&hello=joe+example.org+velmorin+2.0alpha&proto=4");
    // a.example.com comes first though served second; S and W become "-", N and E "+", and port 80
    // is left out.
    EXPECT_EQ(Ini("cddbWindow", "CDDBSite0"), "http://a.example.com/cgi-bin/cddb.cgi,-001.00,+002.00");
    // A port other than 80 goes after the host.
    EXPECT_EQ(Ini("cddbWindow", "CDDBSite1"), "http://h.example.com:8880/~cddb/cddb.cgi,+037.23,-122.01");
    for (int n = 2; n < 5; ++n)
        EXPECT_EQ(Ini("cddbWindow", "CDDBSite" + std::to_string(n)), "<none>") << n;
    EXPECT_EQ(Form->SiteCoBox->Items()->Count(), 2);
}

TEST(CDDBTextTest, HelloUserAndFieldEncoding)
{
    // The address is split at the first "@"; a later "@" becomes %40, a blank becomes "_", and an
    // address with no "@", no user or no host gives the placeholder.
    const std::pair<const char*, const char*> Hellos[] = {
        {"joe@example.org", "joe+example.org"},       {"no-at-sign", "your.name+example.com"},
        {"@starts.with.at", "your.name+example.com"}, {"empty.host@", "your.name+example.com"},
        {"two@at@signs", "two+at%40signs"},           {"a&b=c@host x", "a%26b%3Dc+host_x"},
        {"jo e@example.org", "jo_e+example.org"},
    };
    for (const auto& [EMail, Hello] : Hellos)
        EXPECT_EQ(CDDBHelloUser(EMail), Hello) << EMail;
    // Here only letters and blanks pass: ".", "@" and digits are %-encoded in upper case and a
    // blank is "+".
    EXPECT_EQ(URLEncodeField("a.b@c"), "a%2Eb%40c");
    EXPECT_EQ(URLEncodeField("jo e@x"), "jo+e%40x") << "the sign-up's field keeps its blank";
    EXPECT_EQ(URLEncodeField("x y1"), "x+y%31");
}

} // namespace

namespace {

TEST(CDDBTextTest, ProxyAddress)
{
    const std::tuple<const char*, const char*, const char*> Accepted[] = {
        {"", "", ""},
        {"proxy.example.com", "proxy.example.com", ""},
        {" proxy:3128 ", "proxy", "3128"},
        {"http://proxy", "proxy", ""},
        {"HTTP://proxy:8080/", "proxy", "8080"},
    };
    for (const auto& [Text, Host, Port] : Accepted) {
        const TProxyAddress Address = ParseProxyAddress(Text);
        EXPECT_EQ(Address.Host, Host) << Text;
        EXPECT_EQ(Address.Port, Port) << Text;
    }
    // Each refusal names the text and the reason in one message; a port too long for any integer
    // is refused like 0 or 70000.
    const std::pair<const char*, const char*> Refused[] = {
        {"https://proxy", "is not an HTTP proxy"},
        {"socks5://proxy:1080", "is not an HTTP proxy"},
        {"http://", "is not a host name"},
        {"user@proxy", "is not a host name"},
        {"proxy/path", "is not a host name"},
        {"proxy:", "has no port number from 1 to 65535"},
        {"proxy:http", "has no port number from 1 to 65535"},
        {"proxy:0", "has no port number from 1 to 65535"},
        {"proxy:70000", "has no port number from 1 to 65535"},
        {"proxy:99999999999999999999", "has no port number from 1 to 65535"},
    };
    for (const auto& [Text, Why] : Refused) {
        try {
            ParseProxyAddress(Text);
            ADD_FAILURE() << Text << " was accepted";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "The proxy \"" + std::string(Text) + "\" " + Why + "; give it as host or host:port.");
        }
    }
}

TEST_F(LookupTest, ABlankInTheAddressStillShakesHands)
{
    Serve({TestDisc()});
    Form->EMailEdit->SetText("jo e@example.org");
    Form->SendButtonClick(nullptr);
    // The "_" hello is accepted and the entry stored.
    EXPECT_EQ(Disc("Title"), "Title One") << Memo();
}

TEST_F(LookupTest, EveryWindowedControlCarriesTheFormsHelpContext)
{
    EXPECT_EQ(Form->HelpContext(), 140);
    for (TWinControl* Control :
         std::initializer_list<TWinControl*>{Form->Browsing, Form->AVIArea, Form->SiteCoBox, Form->RefreshSitesBtn,
                                             Form->EMailEdit, Form->SendButton, Form->DisplayMemo})
        EXPECT_EQ(Control->HelpContext(), 140) << Control->Name();
}

TEST_F(LookupTest, SignUpRunsAsItsOwnRequestBeforeTheSites)
{
    Serve({}, {});
    ScriptedServer SignUp({{"HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nThanks"}});
    // The sign-up goes to a server of its own at the second address.
    Form->Addresses = {server->Url(), "http://127.0.0.1:" + std::to_string(SignUp.Port()) + "/cgi-win/guestbook.exe"};
    // Answering No to the prompt that checking the box brings keeps the setting but sends nothing.
    user.Answer("Internet - Add my e-mail", "Do you wish to add joe@example.org to the Quenmark e-mail list now?", mrNo);
    Form->AddEmailChBox->SetChecked(true);
    EXPECT_EQ(Ini("Global", "AddEmail"), "1");
    EXPECT_TRUE(SignUp.Requests().empty()) << "No leaves the address off the list";

    user.Answer("Information", "Velmorin sucessfully received 0 sites from 127.0.0.1.", mrOk);
    Form->RefreshSitesBtnClick(nullptr);
    ASSERT_EQ(SignUp.Requests().size(), 1u) << Memo();
    // The sign-up body encodes "@" and "." by URLEncodeField's rules.
    EXPECT_EQ(BodyOf(SignUp.Requests()[0]), "email=joe%40example%2Eorg&product=velmorin&justemail=1");
    EXPECT_EQ(SignUp.Requests()[0].substr(0, 38), "POST /cgi-win/guestbook.exe HTTP/1.0\r\n");
    // The CDDB server got only the sites request.
    EXPECT_EQ(server->Requests().size(), 1u);
    // With no sites served, the list holds just the default site.
    EXPECT_EQ(Form->SiteCoBox->Items()->Text(), Form->Addresses.DefaultCDDBSite + "\r\n");
}

TEST_F(LookupTest, SettingsAreKeptAsTheyChange)
{
    // Each change is written to Velmorin.ini at once, with no save step.
    Form->EMailEdit->SetText("ann@example.net");
    Form->ProxyEdit->SetText("proxy.example.net:3128");
    Form->Unofficial->SetChecked(true);
    EXPECT_EQ(Ini("Global", "EMail"), "ann@example.net");
    EXPECT_EQ(Ini("Global", "Proxy"), "proxy.example.net:3128");
    EXPECT_EQ(Ini("cddbWindow", "IncludeUnofficial"), "1");
    EXPECT_TRUE(Form->AddEmailChBox->Enabled());
    Form->EMailEdit->SetText(PlaceholderEMail);
    // The placeholder address cannot be signed up, so the box is disabled.
    EXPECT_FALSE(Form->AddEmailChBox->Enabled());
}

TEST_F(LookupTest, SearchThroughTinyproxy)
{
    Serve({TestDisc()});
    TinyProxy Proxy;
    for (const std::string& Scheme : {std::string(), std::string("http://")}) {
        // The section is erased and the form shown each time, as a success stores the entry and
        // hides the form.
        TIniFile("Velmorin.ini").EraseSection(Form->FDisc.Section());
        Form->Show();
        Form->ProxyEdit->SetText(Scheme + "127.0.0.1:" + std::to_string(Proxy.Port()));
        Form->SendButtonClick(nullptr);
        EXPECT_EQ(Disc("Title"), "Title One") << Scheme << Memo();
    }
    // Two searches, each a query and a read.
    ASSERT_EQ(server->Requests().size(), 4u);
    // The server still sees the plain path.
    EXPECT_EQ(server->Requests()[0].substr(0, 21), "POST /~cddb/cddb.cgi ");
}

// The real clock for one case, put back to the fixture's manual clock after.
class TRealClockScope {
public:
    // InstallClock(nullptr) drops the manual clock; the destructor installs it again, and copying
    // is deleted so that happens once.
    explicit TRealClockScope(Clock& Manual) : manual_(Manual) { InstallClock(nullptr); }
    ~TRealClockScope() { InstallClock(&manual_); }
    TRealClockScope(const TRealClockScope&) = delete;
    TRealClockScope& operator=(const TRealClockScope&) = delete;

private:
    Clock& manual_;
};

// What a hostile CDDB server can send: each reply is refused with one clear
// line (or read for what it is worth), stores nothing it should not, keeps
// the stored server list sound, and never freezes the window.
TEST_F(LookupTest, HostileRepliesAreRefusedClearly)
{
    // Builds an entry with a read fault and, through ReadAs, the category and id the server claims
    // for it.
    auto DiscWith = [](std::vector<std::string> Lines, TCDDBReadFault Fault = TCDDBReadFault::None,
                       std::string ReadAs = "") {
        TCDDBFixtureDisc Disc{"rock", kTestDiscId, std::move(Lines)};
        Disc.ReadFault = Fault;
        Disc.ReadAs = std::move(ReadAs);
        return Disc;
    };
    // 16000 comment lines before the real ones: a large reply that must still be read and stored.
    std::vector<std::string> ManyLines(16000, "#");
    ManyLines.insert(ManyLines.end(), {"DTITLE=Many / Lines", "TTITLE0=One"});
    const std::string Instructions =
        "5) Click <Search> to search the Internet for data on the CD currently in the drive.";
    enum TAction { Search, RefreshSites };
    struct Case {
        const char* Name;
        TCDDBFixtureDisc Disc;
        std::vector<std::string> Sites;
        TAction Action;
        bool RealClock;
        std::string MemoEnd;
        std::string Title;
        std::string Track1;
        std::string Site0;
    } Cases[] = {
        {"many lines", DiscWith(ManyLines), {}, Search, false, Instructions, "Lines", "One", "<none>"},
        {"a drip",
         DiscWith({"DTITLE=Dripped / Slowly"}, TCDDBReadFault::Drip),
         {},
         Search,
         true,
         "Failed : No complete reply from the server within 2 seconds\r\nAre you currently connected to the the "
         "Internet?",
         "<none>",
         "<none>",
         "<none>"},
        {"a missing \".\"",
         DiscWith({"DTITLE=Tit"}, TCDDBReadFault::Unterminated),
         {},
         Search,
         false,
         "DTITLE=Tit\r\nFailed : The server's reply ends before its terminating \".\".",
         "<none>",
         "<none>",
         "<none>"},
        {"lines after the \".\"",
         DiscWith({"DTITLE=Before / End", ".", "TTITLE0=after the end"}),
         {},
         Search,
         false,
         Instructions,
         "End",
         "Track 1",
         "<none>"},
        {"another disc's entry",
         DiscWith({"DTITLE=Other / Disc"}, TCDDBReadFault::None, "jazz ffffffff"),
         {},
         Search,
         false,
         "DTITLE=Other / Disc\r\n.\r\nFailed : The server sent the entry of another disc (jazz ffffffff) instead "
         "of rock 0b001603.",
         "<none>",
         "<none>",
         "<none>"},
        {"a reply over the size bound",
         DiscWith({"DTITLE=a / b", "TTITLE0=" + std::string(10 << 20, 'x')}),
         {},
         Search,
         false,
         "Failed : The server's reply is too large.",
         "<none>",
         "<none>",
         "<none>"},
        {"a comma in a site's host",
         TestDisc(),
         {"a,b.example.com http 80 /~cddb/cddb.cgi N001.00 W002.00 Comma",
          "h.example.com http 80 /~cddb/cddb.cgi "
          "N003.00 W004.00 Good"},
         RefreshSites,
         false,
         Instructions,
         "<none>",
         "<none>",
         "http://h.example.com/~cddb/cddb.cgi,+003.00,-004.00"},
    };
    int32_t MemoChanges = 0;
    Form->DisplayMemo->OnChange = [&](TObject*) { ++MemoChanges; };
    for (const Case& c : Cases) {
        Serve({c.Disc}, c.Sites);
        TIniFile("Velmorin.ini").EraseSection(Form->FDisc.Section());
        MemoChanges = 0;
        if (c.Action == RefreshSites)
            user.Answer("Information", "Velmorin sucessfully received 0 sites from 127.0.0.1.", mrOk);
        {
            // The optional scope ends before the checks, so the manual clock is back for them and
            // for the next case.
            std::optional<TRealClockScope> Real;
            if (c.RealClock)
                Real.emplace(clock);
            // The drip case gets a limit of two seconds on the real clock, which the memo line
            // names.
            Form->HttpCli1->RequestTimeLimit = c.RealClock ? 2 : 0;
            if (c.Action == Search)
                Form->SendButtonClick(nullptr);
            else
                Form->RefreshSitesBtnClick(nullptr);
        }
        const std::string Text = Memo();
        // Compares the memo's last MemoEnd.size() + 2 characters, the final "\r\n" included;
        // std::min keeps the start in range when the memo is shorter.
        EXPECT_EQ(Text.substr(Text.size() - std::min(Text.size(), c.MemoEnd.size() + 2)), c.MemoEnd + "\r\n")
            << c.Name << ": " << Text.substr(0, 300) << "..."
            << Text.substr(Text.size() - std::min<size_t>(Text.size(), 300));
        // Fewer than 30 changes even for 16000 lines shows the reply goes in at once.
        EXPECT_LT(MemoChanges, 30) << c.Name << ": the reply goes into the memo in one update";
        EXPECT_EQ(Disc("Title"), c.Title) << c.Name;
        EXPECT_EQ(Disc("Track1"), c.Track1) << c.Name;
        // Only the comma-free site is stored; the host with a comma is refused.
        EXPECT_EQ(Ini("cddbWindow", "CDDBSite0"), c.Site0) << c.Name;
        EXPECT_EQ(Ini("cddbWindow", "CDDBSite1"), "<none>") << c.Name;
        EXPECT_EQ(Form->StatusBar1->Caption(), "") << c.Name;
        EXPECT_TRUE(Form->SendButton->Enabled()) << c.Name;
        // Show brings back a form a successful search hid, for the next case.
        Form->Show();
    }
}

// The window shown again for the next disc starts with an empty bar.
TEST_F(LookupTest, TheProgressBarStartsEmptyAtEveryShowing)
{
    Serve({TestDisc()});
    Form->SendButtonClick(nullptr);
    ASSERT_FALSE(Form->Visible()) << Memo();
    // The search's reply filled the bar.
    EXPECT_EQ(Form->ProgressBar1->Position(), Form->ProgressBar1->Max()) << "the search's reply came whole";
    Form->Show();
    EXPECT_EQ(Form->ProgressBar1->Position(), 0);
}

TEST_F(LookupTest, AFailureClearsTheStatusBar)
{
    // An address the test server does not serve, so the request fails.
    Form->Addresses = {"http://127.0.0.1:9/~cddb/cddb.cgi", ""};
    Form->SendButtonClick(nullptr);
    EXPECT_NE(Memo().find("Failed : "), std::string::npos) << Memo();
    EXPECT_EQ(Form->StatusBar1->Caption(), "");
}

} // namespace

namespace {

TEST_F(LookupTest, CoolBarHoldsProgressAndStatusBands)
{
    TCoolBar& Bar = *Form->CoolBar1;
    ASSERT_EQ(Bar.Bands()->Count(), 2);
    EXPECT_EQ(Bar.Bands()->Items(0)->Control(), Form->ProgressBar1);
    EXPECT_EQ(Bar.Bands()->Items(1)->Control(), Form->StatusBar1);
    // The progress band starts after the grip and ends at the band edge within 200 pixels; the
    // status band starts past its own grip.
    EXPECT_EQ(Form->ProgressBar1->Left(), TCoolBar::kGripWidth);
    EXPECT_EQ(Form->ProgressBar1->Width(), 200 - TCoolBar::kGripWidth - TCoolBar::kBandEdge);
    EXPECT_EQ(Form->StatusBar1->Left(), 200 + TCoolBar::kGripWidth);
    // The last band runs to the right end.
    Form->SetWidth(Form->Width() + 100);
    // After widening, the last band still ends at the bar's edge.
    EXPECT_EQ(Form->StatusBar1->Left() + Form->StatusBar1->Width(), Bar.ClientWidth() - TCoolBar::kBandEdge);
    EXPECT_EQ(Bar.Align(), alBottom);
}

// What each band holds shows on the bar: the request's progress as blocks in
// the first, the status text in the second; nothing of either at rest.
TEST_F(LookupTest, TheBarShowsWhatItsBandsHold)
{
    // Counts pixels of one exact colour inside a band; the band's screen rectangle is moved into
    // the bar's coordinates before the capture is read.
    const auto Count = [&](TWinControl& Band, COLORREF Colour) {
        const detail::TSurface Bar = detail::CaptureWindow(Form->CoolBar1->Handle());
        RECT Part, BarArea;
        GetWindowRect(Band.Handle(), &Part);
        GetWindowRect(Form->CoolBar1->Handle(), &BarArea);
        OffsetRect(&Part, -BarArea.left, -BarArea.top);
        int32_t Pixels = 0;
        for (int32_t Y = Part.top; Y < Part.bottom; ++Y)
            for (int32_t X = Part.left; X < Part.right; ++X)
                Pixels += Bar.ColorOf(Bar.Value(X, Y)) == Colour;
        return Pixels;
    };
    TProgressBar& Progress = *Form->ProgressBar1;
    TStaticText& Status = *Form->StatusBar1;
    for (TWinControl* Band : std::initializer_list<TWinControl*>{&Progress, &Status}) {
        EXPECT_EQ(Band->Parent(), Form->CoolBar1) << Band->Name();
        EXPECT_EQ(GetParent(Band->Handle()), Form->CoolBar1->Handle()) << Band->Name();
    }
    // At rest there are no highlight pixels in the progress band and no text pixels in the status
    // band.
    EXPECT_EQ(Count(Progress, GetSysColor(COLOR_HIGHLIGHT)), 0);
    EXPECT_EQ(Count(Status, GetSysColor(COLOR_BTNTEXT)), 0);

    Progress.SetPosition(50);
    Status.SetCaption("Recieving data");
    // The inside leaves out one pixel of frame on each side.
    const int32_t Inside = (Progress.ClientWidth() - 2) * (Progress.ClientHeight() - 2);
    // At position 50 the highlight covers more than a quarter and less than half of the inside.
    EXPECT_GT(Count(Progress, GetSysColor(COLOR_HIGHLIGHT)), Inside / 4);
    EXPECT_LT(Count(Progress, GetSysColor(COLOR_HIGHLIGHT)), Inside / 2);
    EXPECT_GT(Count(Status, GetSysColor(COLOR_BTNTEXT)), 20);
}

} // namespace

namespace {

// The lookup window on a screen of each common size.
class LookupOnScreenTest : public LookupTest, public ::testing::WithParamInterface<SIZE> {
protected:
    // The screen size is set before the form is built.
    LookupOnScreenTest() : LookupTest(GetParam()) {}

    static int32_t LineWidth(const TStaticText& Text)
    {
        // Width of the caption in the control's own font.
        return detail::TTextMeasurer(HFONT(Text.Font()->Handle())).LineWidth(Text.Caption());
    }
};

// The client area holds the panel, the memo and the cool bar and nothing
// more, the last band runs to the bar's end, and the credit line shows its
// whole text, in the form's font wherever that fits, also after the user
// makes the window narrower.
TEST_P(LookupOnScreenTest, TheWindowAndItsContentsFitEachOther)
{
    ASSERT_EQ(Screen->Width(), GetParam().cx);
    TCoolBar& Bar = *Form->CoolBar1;
    TStaticText& Credit = *Form->StaticText1;
    // Once at the form's width and once 60 pixels narrower.
    for (const int32_t Narrower : {0, 60}) {
        SCOPED_TRACE(Narrower);
        Form->SetBounds(Form->Left(), Form->Top(), Form->Width() - Narrower, Form->Height());
        // The three parts stack to the client height exactly.
        EXPECT_EQ(Form->Panel1->Height() + Form->DisplayMemo->Height() + Bar.Height(), Form->ClientHeight());
        EXPECT_EQ(Bar.Top() + Bar.Height(), Form->ClientHeight());
        for (TControl* Part : std::initializer_list<TControl*>{Form->Panel1, Form->DisplayMemo, &Bar})
            EXPECT_EQ(Part->Width(), Form->ClientWidth()) << Part->Name();
        EXPECT_EQ(Form->StatusBar1->Left() + Form->StatusBar1->Width(), Bar.ClientWidth() - TCoolBar::kBandEdge);
        EXPECT_LE(Form->StatusBar1->Top() + Form->StatusBar1->Height(), Bar.ClientHeight());

        // The credit's font may be smaller so its text fits the control.
        EXPECT_LE(LineWidth(Credit), Credit.ClientWidth()) << "font size " << Credit.Font()->Size();
        TStaticText InFormFont(nullptr);
        InFormFont.Font()->Assign(Form->Font());
        InFormFont.SetCaption(Credit.Caption());
        // Only when the text fits in the form's font must the credit use that size.
        if (LineWidth(InFormFont) <= Credit.ClientWidth()) {
            EXPECT_EQ(Credit.Font()->Size(), Form->Font()->Size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, LookupOnScreenTest, ::testing::ValuesIn(CommonScreenSizes), ScreenSizeName);

TEST_F(LookupTest, AnimationPlaysWhileARequestRunsOutlivesAnotherStartAndIsDeletedWithTheForm)
{
    // The clip opens when the form is made; OpenError says why if it does not.
    ASSERT_TRUE(Form->Browsing->Opened()) << Form->Browsing->OpenError();
    EXPECT_EQ(Form->Browsing->FrameCount(), 30);
    // The clip rests on frame 13.
    EXPECT_EQ(Form->Browsing->CurrentFrame(), 13);
    const std::string Clip = Form->Browsing->FileName();
    EXPECT_NE(Clip.find("VLN"), std::string::npos);
    EXPECT_EQ(Clip.substr(Clip.size() - 4), ".AVI");

    Serve({TestDisc()});
    const TNotifyEvent Shown = Form->HttpCli1->OnSendEnd;
    std::vector<bool> Playing;
    // Records whether the clip plays when each request's send ends.
    Form->HttpCli1->OnSendEnd = [&](TObject* Sender) {
        Shown(Sender);
        Playing.push_back(Form->Browsing->Active());
    };
    Form->SendButtonClick(nullptr);
    // Both the query and the read ran with the clip playing; it stops after them, back on frame
    // 13.
    EXPECT_EQ(Playing, (std::vector<bool>{true, true}));
    EXPECT_FALSE(Form->Browsing->Active());
    EXPECT_EQ(Form->Browsing->CurrentFrame(), 13);

    const std::string Host = HostPathOf(Clip);
    // Cleaning up left clip files must keep the file of a form still running.
    DeleteLeftAnimationFiles();
    EXPECT_TRUE(std::filesystem::exists(Host)) << "another player's start leaves a running one's file";
    delete Form;
    // The global is cleared because the form it named is gone; deleting the form removes its clip
    // file.
    CDDBpostFrm = nullptr;
    EXPECT_FALSE(std::filesystem::exists(Host));
}

} // namespace

namespace {

TEST_F(LookupTest, CreditLineOffersTheCDDBWebSite)
{
    TShellRecorder Shell;
    // The first prompt is answered No, so nothing goes to the shell.
    user.Answer("Confirm", "Do you wish to visit " + CDDBWebSiteURL + " for more information on CDDB?", mrNo);
    Form->StaticText1Click(nullptr);
    EXPECT_TRUE(Shell.Requests().empty());
    user.Answer("Confirm", "", mrYes);
    Form->StaticText1Click(nullptr);
    ASSERT_EQ(Shell.Requests().size(), 1u);
    EXPECT_EQ(Shell.Requests()[0].File, CDDBWebSiteURL);
    // Yes opens the site through the shell's "Open".
    EXPECT_EQ(Shell.Requests()[0].Operation, "Open");
}

} // namespace

namespace {

TEST_F(LookupTest, PlacementIsReadAtTheFirstShowingAndWrittenAsTheFormMoves)
{
    const int32_t ScreenWidth = Screen->Width(), ScreenHeight = Screen->Height();
    {
        TIniFile File("Velmorin.ini");
        File.WriteString("cddbWindow", "Left", "1.6"); // halved: 0.8
        // Stored values are fractions of the screen, read with leading blanks and exponents:
        // 1.0E-0001 is 0.1 of the height.
        File.WriteString("cddbWindow", "Top", " 1.0E-0001");
    }
    Recreate().Show();
    EXPECT_EQ(Form->Top(), int32_t(std::nearbyint(0.1 * ScreenHeight)));
    // Left is pulled back so the form ends on the screen.
    EXPECT_LE(Form->Left() + Form->Width(), ScreenWidth) << "kept on the screen";
    // The combo box starts 5 pixels right of the Refresh button.
    EXPECT_EQ(Form->SiteCoBox->Left(), Form->RefreshSitesBtn->Left() + Form->RefreshSitesBtn->Width() + 5);

    Form->SetBounds(ScreenWidth / 4, ScreenHeight / 4, Form->Width(), Form->Height());
    // Moving writes at once, as fractions in this exponent form: a quarter is 2.5E-0001.
    EXPECT_EQ(Ini("cddbWindow", "Left"), "2.5E-0001");
    EXPECT_EQ(Ini("cddbWindow", "Top"), "2.5E-0001");
}

TEST_F(LookupTest, TheStoredSizeScalesTheFormElastically)
{
    TElasticForm& Elastic = *Form->ElasticForm1;
    // The design metrics the elastic scaling works from.
    EXPECT_EQ(Elastic.DesignScreenWidth(), 1024);
    EXPECT_EQ(Elastic.DesignScreenHeight(), 768);
    EXPECT_EQ(Elastic.DesignPixelsPerInch(), 120);
    EXPECT_EQ(Elastic.DesignFormClientWidth(), 622);
    EXPECT_EQ(Elastic.DesignFormClientHeight(), 420);
    ASSERT_NE(Form->CapHelp1, nullptr);
    // The help component exists but is disabled.
    EXPECT_FALSE(Form->CapHelp1->Enabled());

    // The buttons keep their share of the client width in a larger form.
    const double DefaultClient = Form->ClientWidth();
    const int32_t DefaultButton = Form->SendButton->Width();
    const int32_t ScreenWidth = Screen->Width(), ScreenHeight = Screen->Height();
    {
        TIniFile File("Velmorin.ini");
        File.WriteString("cddbWindow", "Width", " 9.0E-0001");
        File.WriteString("cddbWindow", "Height", " 9.0E-0001");
    }
    Recreate().Show();
    EXPECT_EQ(Form->Width(), int32_t(std::nearbyint(0.9 * ScreenWidth)));
    EXPECT_EQ(Form->Height(), int32_t(std::nearbyint(0.9 * ScreenHeight)));
    ASSERT_GT(Form->ClientWidth(), DefaultClient);
    // Within 2 pixels the button grows by the same ratio as the client width.
    EXPECT_NEAR(Form->SendButton->Width(), DefaultButton * Form->ClientWidth() / DefaultClient, 2.0);
}

TEST_F(LookupTest, TheTimerShowsTheSelectedServerOnceTheFormIsSetUp)
{
    TIniFile("Velmorin.ini").WriteString("cddbWindow", "SiteDefault", "http://freedb.dbpoweramp.com/~cddb/cddb.cgi");
    Recreate();
    EXPECT_EQ(Form->Timer1->Interval(), 100u);
    // Advancing the manual clock by one interval and pumping messages fires the timer, but it
    // keeps running until the form is shown.
    clock.Advance(100);
    Application->ProcessMessages();
    EXPECT_TRUE(Form->Timer1->Enabled()) << "runs until the form is shown";
    Form->Show();
    // With the selection cleared, the timer selects the stored server at index 0 and then turns
    // itself off.
    Form->SiteCoBox->SetItemIndex(-1);
    RunUntil([&] { return !Form->Timer1->Enabled(); });
    EXPECT_EQ(Form->SiteCoBox->ItemIndex(), 0);
}

} // namespace
