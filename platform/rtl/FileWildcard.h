// Whether a file name matches a wildcard as Windows matches them, without
// regard to case:
//   *   any run of characters
//   ?   any one character but ".", or none at all before a "." or at the end
//   .   before "*", "?" or at the end, also the end of a name without a dot
//       ("*.*" and "x.*" match "x", "*." matches names without a dot)
//   *.  before a ".", a run that leaves the name's last dot to it ("*.txt"
//       matches "a.b.txt" but not "a.txt.bak")
#pragma once

#include <string>

bool MatchesFileWildcard(const std::string& name, const std::string& wildcard);
