// Writes the lookup form's animation: make_browse_avi <file.avi>.
#include "tools/AviWriter/BrowseAnimation.h"

#include <fstream>
#include <iostream>

// Exit code 2 for a wrong argument count, 1 when the file cannot be opened or written, and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_browse_avi <file.avi>\n";
        return 2;
    }
    const std::string Bytes = AviFileBytes(BrowseAnimation());
    std::ofstream File(argv[1], std::ios::binary | std::ios::trunc);
    File.write(Bytes.data(), std::streamsize(Bytes.size()));
    // The stream state after write covers both a failed open and a failed write.
    return File ? 0 : 1;
}
