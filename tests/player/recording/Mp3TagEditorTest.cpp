/*
 * Tests for the MP3 tag editor form and for TTagWalk, which steps through a list of files. The
 * fixture writes a disc section into the settings INI with artist, title, genre and the name of
 * track 2. It then creates the form for that section and track and points it at a 1000-byte file
 * of 0xFF bytes. Each test calls LoadForTagging to fill the three columns: Original from the
 * file's tag, Recommended from the disc data, and Final, which is what gets written. It then
 * presses buttons or navigates, and reads the tag back from the file. File size shows whether a
 * tag was written: 1000 bytes means untouched, and 1128 means a 128-byte tag trailer was added.
 */
#include "player/recording/TagWalk.h"
#include "player/recording/mp3frm.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/HostPath.h"
#include "tests/support/FormTestSupport.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Mp3TagEditor : public FormTest {
protected:
    Mp3TagEditor()
    {
        // The Track2 key matches FTrackNo 2 set below, so "Second Song" becomes the recommended
        // title.
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString("CD1234", "Artist", "Band");
        Ini.WriteString("CD1234", "Title", "Album");
        Ini.WriteString("CD1234", "Track2", "Second Song");
        Ini.WriteString("CD1234", "Genre", "classical");
        editor = new Tmp3TagFrm(Application);
        editor->FDiscSection = "CD1234";
        editor->FTrackNo = 2;
        editor->FFileName = MakeMp3("song.mp3");
    }

    // Writes the file into the host folder behind drive C: and returns the Windows path the form
    // uses. With no trailer the file is 1000 bytes; with a built tag trailer it is 1128 bytes.
    std::string MakeMp3(const std::string& Name, const std::string& Trailer = "")
    {
        std::ofstream(machine.DriveC() / Name, std::ios::binary) << std::string(1000, '\xFF') << Trailer;
        return "C:\\" + Name;
    }

    // If the read fails, the EXPECT records a failure and a default tag is returned, so the later
    // field checks still run and report their own mismatches.
    TId3Tag Written() const
    {
        std::optional<TId3Tag> Tag;
        EXPECT_EQ(ReadId3File(editor->FFileName, Tag), TId3FileResult::Done);
        return Tag.value_or(TId3Tag{});
    }

    // The genre lists' items end in a blank, so expected names read "Classical " with a trailing
    // space.
    std::string GenreShown(const TComboBox& Box) const { return Box.Items()->Strings(Box.ItemIndex()); }

    Tmp3TagFrm* editor;
};

// The existing tag has genre byte 200, which lies beyond the genre list and shows as "Other ". The
// recommended year does not come from the INI: it is typed into RYrEB before loading, and the
// Final column copies it.
TEST_F(Mp3TagEditor, RecommendsTheDiscDataAndWritesTheFinalColumn)
{
    TId3Tag old;
    old.title = "Old";
    old.year = "1990";
    old.genre = 200;
    // The built trailer makes this file 1128 bytes before any write.
    editor->FFileName = MakeMp3("tagged.mp3", BuildId3Trailer(old));
    editor->RYrEB->SetText("2001");
    ASSERT_TRUE(editor->LoadForTagging());
    EXPECT_EQ(editor->Caption(), "Velmorin - MP3 Tag for tagged.mp3");
    EXPECT_EQ(editor->OSongnameEB->Text(), "Old");
    EXPECT_EQ(GenreShown(*editor->OGenreCbbox), "Other ") << "a genre byte beyond the list";
    EXPECT_EQ(editor->RSongnameEB->Text(), "Second Song");
    EXPECT_EQ(GenreShown(*editor->RGenreCbBox), "Classical ");
    EXPECT_EQ(editor->FSongnameEB->Text(), "Second Song");
    EXPECT_EQ(editor->FYrEB->Text(), "2001") << "what the user typed as the recommended year";
    EXPECT_EQ(GenreShown(*editor->FGenreCoBox), "Classical ");
    EXPECT_TRUE(editor->WriteMP3Btn->Enabled());

    // Writing disables the button until something changes again, so a second click has nothing to
    // save.
    editor->WriteMP3BtnClick(nullptr);
    EXPECT_FALSE(editor->WriteMP3Btn->Enabled());
    const TId3Tag tag = Written();
    EXPECT_EQ(tag.title, "Second Song");
    EXPECT_EQ(tag.artist, "Band");
    EXPECT_EQ(tag.album, "Album");
    EXPECT_EQ(tag.year, "2001");
    EXPECT_EQ(tag.track, 2);
    EXPECT_EQ(Id3GenreName(tag.genre), "Classical");
    // The file is still 1128 bytes, so the old trailer was overwritten; appending a second one
    // would give 1256.
    EXPECT_EQ(fs::file_size(machine.DriveC() / "tagged.mp3"), 1128u) << "replaced in place";
    EXPECT_EQ(editor->OSongnameEB->Text(), "Old") << "the Original column shows the tag as it was";
}

TEST_F(Mp3TagEditor, AnEmptyGenreIsOtherAndACopyButtonCarriesAField)
{
    {
        // The inner block ends the INI object's scope before the form reads the settings.
        TIniFile Ini(kVelmorinIni);
        Ini.DeleteKey("CD1234", "Genre");
    }
    ASSERT_TRUE(editor->LoadForTagging());
    EXPECT_EQ(GenreShown(*editor->FGenreCoBox), "Other ") << "no genre chosen yet takes Other";
    editor->RArtistEB->SetText("Band");
    editor->FinalArtistEB->SetText("Someone");
    // Xfer2Final acts on the button passed as sender; RArtistHBtn copies the Recommended artist
    // over the Final text "Someone".
    editor->Xfer2Final(editor->FindComponent("RArtistHBtn"));
    EXPECT_EQ(editor->FinalArtistEB->Text(), "Band");
    editor->RGenreCbBox->SetItemIndex(3);
    // The same handler serves the Recommended genre button when given it as sender; index 3 is
    // "Dance " in this list.
    editor->OGenreHBtnClick(editor->FindComponent("RGenreHBtn"));
    EXPECT_EQ(GenreShown(*editor->FGenreCoBox), "Dance ");
}

// Each row answers the save question differently. Abort keeps the form waiting and writes nothing.
// No moves on without writing. Yes writes first, so the file is 1128 bytes, then goes back. No on
// Close stops the walk.
TEST_F(Mp3TagEditor, UnsavedChangesAreAskedAboutOnLeavingTheFile)
{
    const std::string question = "Changes to the MP3 tag have not be saved.\nDo you wish to save the changes?";
    const struct {
        TModalResult answer;
        const char* button;
        uint8_t navigation;
        bool written;
    } cases[] = {
        {mrAbort, "NextBtn", tnWaiting, false},
        {mrNo, "NextBtn", tnNext, false},
        {mrYes, "PrevBtn", tnPrevious, true},
        {mrNo, "CloseBtn", tnStop, false},
    };
    for (const auto& c : cases) {
        // A fresh, untagged 1000-byte file each round, so the size check only reflects this
        // round's answer.
        editor->FFileName = MakeMp3("song.mp3");
        ASSERT_TRUE(editor->LoadForTagging());
        ASSERT_TRUE(editor->WriteMP3Btn->Enabled());
        // The scripted user answers only a "Warning" box with exactly this text, so the wording
        // must match the form's message character for character.
        user.Answer("Warning", question, c.answer);
        editor->NavigateBtnClicked(editor->FindComponent(c.button));
        EXPECT_EQ(editor->FNavigate, c.navigation) << c.button << " " << c.answer;
        EXPECT_EQ(fs::file_size(machine.DriveC() / "song.mp3"), c.written ? 1128u : 1000u) << c.answer;
    }
}

TEST_F(Mp3TagEditor, ClosingByTheFrameStopsTheWalk)
{
    ASSERT_TRUE(editor->LoadForTagging());
    // The tag is saved first, so closing leaves no unsaved change to ask about.
    editor->WriteMP3BtnClick(nullptr);
    editor->Show();
    editor->Close();
    EXPECT_EQ(editor->FNavigate, tnStop);
    EXPECT_FALSE(editor->Visible());
}

// With the check box set, LoadForTagging writes the tag by itself and then picks the next step:
// tnNext while NextBtn is enabled, tnStop when it is disabled, as on the last file.
TEST_F(Mp3TagEditor, AutomaticTaggingWritesAndMovesOnOrEnds)
{
    editor->AutoTagChkBox->SetChecked(true);
    for (const bool nextEnabled : {true, false}) {
        editor->FFileName = MakeMp3("auto.mp3");
        editor->NextBtn->SetEnabled(nextEnabled);
        ASSERT_TRUE(editor->LoadForTagging());
        EXPECT_EQ(Written().title, "Second Song");
        EXPECT_EQ(editor->FNavigate, nextEnabled ? tnNext : tnStop);
    }
}

TEST_F(Mp3TagEditor, AMissingFileIsNotLoaded)
{
    editor->FFileName = "C:\\gone.mp3";
    EXPECT_FALSE(editor->LoadForTagging());
}

// Over three files, the first Move(true) gives index 0. Moves clamp at both ends: Move(false) at 0
// stays 0, and Move(true) at 2 stays 2.
TEST(TagWalk, StepsWithinTheFiles)
{
    TTagWalk walk(3);
    EXPECT_EQ(walk.Move(true), 0);
    EXPECT_FALSE(walk.CanGoBack());
    EXPECT_EQ(walk.Move(false), 0) << "nothing before the first";
    EXPECT_EQ(walk.Move(true), 1);
    EXPECT_EQ(walk.Move(true), 2);
    EXPECT_FALSE(walk.CanGoOn());
    EXPECT_EQ(walk.Move(true), 2) << "nothing after the last";
    EXPECT_EQ(walk.Move(false), 1) << "Previous on the last file shows the one before";
    EXPECT_TRUE(walk.CanGoBack() && walk.CanGoOn());
}

} // namespace
