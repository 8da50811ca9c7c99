/*
 * Inserts a generated three-track disc image as drive D: and opens a CD audio player on it,
 * parented to the host form. It then keys every ini read and write to that disc's section of
 * Velmorin.ini.
 */
#include "tests/pictures/DiscPictureFixture.h"

#include "platform/classes/core/IniFiles.h"
#include "platform/win/mm/CdDrawer.h"
#include "tests/support/DiscImageMaker.h"

DiscPictureFixture::DiscPictureFixture()
{
    InsertDisc('D', MakeDiscImage(Machine.Folder() / "discs", {300, 450, 900}).string());
    Player = new TQuenmarkMediaPlayer(&Host);
    Player->SetParent(&Host);
    Player->SetDeviceType(dtCDAudio);
    Player->SetCDbyDrive(true);
    Player->SetFileName("D:");
    Player->Open();
    // The key is computed from the opened player, so the section can only be named after Open has
    // run.
    Section = DiscSectionName(ComputeDiscKey(*Player));
}

std::string DiscPictureFixture::IniValue(const std::string& Ident)
{
    TIniFile Ini("Velmorin.ini");
    return Ini.ReadString(Section, Ident, "<none>");
}

void DiscPictureFixture::WriteIniValue(const std::string& Ident, const std::string& Value)
{
    TIniFile Ini("Velmorin.ini");
    Ini.WriteString(Section, Ident, Value);
}
