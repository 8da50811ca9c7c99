/*
 * Makes a program the handler of audio CD tracks and AutoPlay in HKEY_CLASSES_ROOT, keeping what
 * it replaces so Undo can restore it. Each TBackup pairs a key with a backup subkey. That subkey
 * holds either the key's old default value or, when the key had none, a marker value. Take first
 * puts back any earlier backup, so a repeated Take never saves its own value as the original. It
 * then saves and overwrites each default. Undo puts the backups back and deletes their subkeys.
 */
#include "installer/wizard/AudioCDPlayer.h"

#include "platform/classes/core/Registry.h"
#include "platform/win/kernel/RegistryHandles.h"

#include <optional>

namespace {

// Set in a backup subkey when the key had no default value, so restoring means deleting the value
// rather than writing one.
constexpr char AbsentMark[] = "WasAbsent";

struct TBackup {
    const char* Key;
    const char* Saved;
};

constexpr TBackup Icon{"cdafile\\DefaultIcon", "cdafile\\DefaultIcon\\OrginalIcon"};
constexpr TBackup TrackCommand{"cdafile\\shell\\play\\command", "cdafile\\shell\\play\\command\\OrginalCommand"};
constexpr TBackup AutoPlayCommand{"AudioCD\\shell\\play\\command", "AudioCD\\shell\\play\\command\\OrginalCommand"};
constexpr TBackup Backups[] = {Icon, TrackCommand, AutoPlayCommand};

// HKEY_CLASSES_ROOT, one key at a time, each named from the root.
class TClassesRoot {
public:
    TClassesRoot() { registry_.SetRootKey(HKEY_CLASSES_ROOT); }

    bool Exists(const std::string& Key) { return registry_.KeyExists(FromRoot(Key)); }
    // The key's default value, whole (a cut command could not be put
    // back); none when the key or the value is missing.
    std::optional<std::string> Value(const std::string& Key)
    {
        // Opened without creating, so a missing key reads as no value.
        if (!registry_.OpenKey(FromRoot(Key), false) || !registry_.ValueExists(""))
            return std::nullopt;
        return registry_.ReadString("");
    }
    bool Marked(const std::string& Key)
    {
        return registry_.OpenKey(FromRoot(Key), false) && registry_.ValueExists(AbsentMark);
    }
    void Write(const std::string& Key, const std::string& Name, const std::string& Value)
    {
        // OpenKey with true creates the key path as needed.
        if (registry_.OpenKey(FromRoot(Key), true))
            registry_.WriteString(Name, Value);
    }
    void Remove(const std::string& Key, const std::string& Name)
    {
        if (registry_.OpenKey(FromRoot(Key), false))
            registry_.DeleteValue(Name);
    }
    void RemoveKey(const std::string& Key)
    {
        // The object may still have this key or its backup open from an earlier call, so it is
        // closed before deleting.
        registry_.CloseKey();
        registry_.DeleteKey(FromRoot(Key));
    }

private:
    // The leading backslash names the key from the root instead of from whatever key is open.
    static std::string FromRoot(const std::string& Key) { return "\\" + Key; }

    TRegistry registry_;
};

// Puts a backup's value back on its key; false when there is no backup.
bool PutBack(TClassesRoot& Root, const TBackup& Backup)
{
    if (const std::optional<std::string> Saved = Root.Value(Backup.Saved)) {
        Root.Write(Backup.Key, "", *Saved);
        return true;
    }
    if (!Root.Marked(Backup.Saved))
        return false;
    // The key had no default value before, so it is removed again.
    Root.Remove(Backup.Key, "");
    return true;
}

void Save(TClassesRoot& Root, const TBackup& Backup)
{
    // An existing default value is copied and any stale marker is dropped. Without a value, the
    // marker is set and any stale copy is removed, so the backup never holds both.
    if (const std::optional<std::string> Current = Root.Value(Backup.Key)) {
        Root.Write(Backup.Saved, "", *Current);
        Root.Remove(Backup.Saved, AbsentMark);
        return;
    }
    Root.Write(Backup.Saved, AbsentMark, "1");
    Root.Remove(Backup.Saved, "");
}

void Replace(TClassesRoot& Root, const TBackup& Backup, const std::string& Value)
{
    Save(Root, Backup);
    Root.Write(Backup.Key, "", Value);
}

} // namespace

void AudioCDPlayer::Take(const std::string& ProgramPath)
{
    TClassesRoot Root;
    for (const TBackup& Backup : Backups)
        PutBack(Root, Backup);
    // Replace creates keys, so only classes that already exist are taken over.
    if (Root.Exists("cdafile")) {
        Replace(Root, Icon, ProgramPath + ",0");
        Replace(Root, TrackCommand, ProgramPath + " -play %1");
    }
    if (Root.Exists("AudioCD"))
        Replace(Root, AutoPlayCommand, ProgramPath + " /play %1");
}

void AudioCDPlayer::Undo()
{
    TClassesRoot Root;
    for (const TBackup& Backup : Backups)
        if (PutBack(Root, Backup))
            Root.RemoveKey(Backup.Saved);
}
