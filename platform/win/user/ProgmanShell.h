// The machine's shell as Program Manager's DDE server (service and topic
// "PROGMAN"), as Windows 95's shell answers it: a group is a folder under the
// Start menu's Programs folder (the "Programs" value of the user's shell
// folders), an item is a shell link "<name>.lnk" in it, and a request for a
// group reads the description back from them. Macros:
//   [CreateGroup(name)]  makes the folder (with its parents) and selects it
//   [ShowGroup(name,cmd)] selects an existing group
//   [AddItem(command,name,iconpath,iconindex,x,y,folder,hotkey,minimize)]
//   [ReplaceItem(name)]  deletes the item, for an AddItem that follows
//   [DeleteGroup(name)]  removes the group's folder and its links
// An argument in double quotes may hold commas, parentheses and blanks, and a
// doubled quote stands for one quote. Requests:
// "Groups" (the group names, one a line) and a group's name: its line
// "name",folder,count then one line per item:
// "name","command line","folder","icon path",x,y,icon index,hot key,0.
#pragma once

#include "platform/win/kernel/WinTypes.h"

#include <string>
#include <vector>

struct TDdeMacro {
    std::string Name;
    std::vector<std::string> Arguments;
};

// The macros of an execute string; false when it is malformed (text outside
// brackets, a macro without a name, an unclosed bracket, parenthesis or
// quote) or longer than kMaxDdeCommand.
constexpr size_t kMaxDdeCommand = 65536;
bool ParseDdeMacros(const std::string& Text, std::vector<TDdeMacro>& Macros);

// The shell's hidden DDE window, started when a conversation is about to
// begin; it ends with the last conversation it answered.
HWND ShellDdeWindow();

// The folder that holds the groups.
std::string ProgramGroupsFolder();
