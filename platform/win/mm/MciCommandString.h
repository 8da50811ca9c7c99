// MCI command strings: "verb device keywords...", taken apart into the
// records of mciSendCommandA and their answers put into text.
//   open <element | cdaudio> [type cdaudio] [alias <name>] [shareable]
//   close | pause | resume | stop <device>
//   play <device> [from <position>] [to <position>]
//   seek <device> to <position | start | end>
//   set <device> door open | door closed | time format <milliseconds | ms | msf | tmsf>
//   status <device> length | position | start position | number of tracks | mode |
//                   media present | time format | ready | current track | type [track <n>]
//   capability <device> can play | can record | can eject | can save | has audio |
//                       has video | device type | uses files | compound device
// Each may end in "wait" and "notify". Words are separated by blanks; a word
// in double quotes may hold blanks. Positions are written in the device's
// time format: milliseconds, or minutes:seconds:frames (MSF) and
// track:minutes:seconds:frames (TMSF), lowest part first, trailing parts
// optional. A device that is not open but named "cdaudio" is opened for the
// one command and closed again.
#pragma once

#include "platform/win/mm/Mci.h"

#include <string>
#include <string_view>
#include <vector>

// The words of a command string; fails with MCIERR_NO_CLOSING_QUOTE.
MCIERROR SplitMciWords(std::string_view command, std::vector<std::string>& words);
// Runs the command; the answer is the text mciSendStringA hands back.
MCIERROR RunMciCommandString(const std::vector<std::string>& words, HWND callback, std::string& answer);
