/*
 * Helpers that wrap paths in double quotes and store each file's track number in the item's object
 * pointer, cast through intptr_t so that TrackOfItem reads back the same integer.
 */
#include "player/recording/ConversionLists.h"

#include "platform/win/kernel/FileOperations.h"

#include <cstdint>

std::string Quoted(const std::string& Path)
{
    return "\"" + Path + "\"";
}

std::string Unquoted(const std::string& Path)
{
    // A path quoted on one side only comes back unchanged.
    if (Path.size() >= 2 && Path.front() == '"' && Path.back() == '"')
        return Path.substr(1, Path.size() - 2);
    return Path;
}

void AddTrackFile(TStrings& List, const std::string& Path, int32_t Track)
{
    List.AddObject(Quoted(Path), reinterpret_cast<TObject*>(static_cast<intptr_t>(Track)));
}

int32_t TrackOfItem(const TStrings& List, int32_t Index)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(List.Objects(Index)));
}

bool DeleteUnquoted(const std::string& Path)
{
    return DeleteFileA(Unquoted(Path).c_str()) != FALSE;
}
