/*
 * Builds a TDiscIdentity from the player once: the disc key and the track count, then the CDDB
 * table of contents and its id. A CDDB failure is stored as text instead of being thrown, so a
 * disc CDDB cannot describe still gets a usable identity, and the exception is raised again only
 * when CDDBTableOfContents is asked for. DiscStillIn compares a stored identity with what the
 * device now reports.
 */
#include "cdcommon/DiscIdentity.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/Mplayer_TQ_Win32.h"

namespace {

constexpr char kNoDisc[] = "There is no disc in the drive.";

void ReadCDDBView(TQuenmarkMediaPlayer& Player, TDiscIdentity& Disc)
{
    try {
        // If reading throws, neither field is assigned: the table stays empty and CDDBId stays
        // unset, which marks the failure.
        Disc.TableOfContents = ReadCDDBDisc(Player);
        Disc.CDDBId = CDDBDiscIdOf(Disc.TableOfContents);
    } catch (const ECDDBTableOfContents& E) {
        // The message is kept so that CDDBTableOfContents can raise the same error later.
        Disc.CDDBProblem = E.Message();
    }
}

} // namespace

std::string TDiscIdentity::Section() const
{
    return DiscSectionName(Key);
}

const TCDDBDisc& TDiscIdentity::CDDBTableOfContents() const
{
    // An unset id means the table was not read, so the stored reason is raised instead of
    // returning an empty table.
    if (!CDDBId)
        throw ECDDBTableOfContents(CDDBProblem);
    return TableOfContents;
}

TDiscIdentity ReadDiscIdentity(TQuenmarkMediaPlayer& Player)
{
    TDiscIdentity Disc;
    Disc.Key = ComputeDiscKey(Player);
    // With key 0 the track count is never read, so Tracks stays 0 and no CDDB query is made.
    if (!Disc.Usable()) {
        Disc.CDDBProblem = kNoDisc;
        return Disc;
    }
    Disc.Tracks = Player.Tracks();
    ReadCDDBView(Player, Disc);
    return Disc;
}

bool DiscStillIn(TQuenmarkMediaPlayer& Player, const TDiscIdentity& Disc)
{
    // The cheap checks come first, so the key, which changes and restores the time format, is
    // computed only when the track counts match. Tracks() raises EMCIDeviceError when the player
    // has no open device.
    return Disc.Usable() && Player.Tracks() == Disc.Tracks && ComputeDiscKey(Player) == Disc.Key;
}
