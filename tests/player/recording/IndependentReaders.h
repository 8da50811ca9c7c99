// Readers of audio files that share no code with the project, for tests that
// check what the conversion programs and the tag editor wrote: Debian's
// ffprobe for an MP3's stream, python3-mutagen for its ID3 tag.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

inline constexpr char kPython[] = "/usr/bin/python3";
inline constexpr char kFfprobe[] = "/usr/bin/ffprobe";

// What Command prints on its standard output.
inline std::string OutputOf(const std::string& Command)
{
    FILE* pipe = popen(Command.c_str(), "r");
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    if (pipe)
        pclose(pipe);
    return out;
}

inline bool MutagenInstalled()
{
    return std::filesystem::exists(kPython) && std::system("/usr/bin/python3 -c 'import mutagen' 2>/dev/null") == 0;
}

// Runs the Python script on File (its sys.argv[1]); the script is written
// beside the file.
inline std::string RunPythonOn(const std::filesystem::path& File, const std::string& Script)
{
    const std::filesystem::path scriptFile = File.parent_path() / "independent_reader.py";
    std::ofstream(scriptFile) << Script;
    return OutputOf(std::string(kPython) + " '" + scriptFile.string() + "' '" + File.string() + "'");
}

// The file's ID3 fields as mutagen sees them, a line each: title, artist,
// album, year, comment, track, genre.
inline std::string TagFieldsByMutagen(const std::filesystem::path& File)
{
    return RunPythonOn(File,
                       "import sys\n"
                       "from mutagen.id3 import ID3\n"
                       "t = ID3(sys.argv[1])\n"
                       "def f(k):\n"
                       "    v = t.getall(k)\n"
                       "    return str(v[0].text[0]) if v else ''\n"
                       "print('\\n'.join([f('TIT2'), f('TPE1'), f('TALB'), f('TDRC'), f('COMM'), f('TRCK'), "
                       "f('TCON')]))\n");
}

// The first audio stream of an MP3 file as ffprobe decodes it: its codec,
// sample rate, channels and the file's duration in seconds, a line each.
inline std::string StreamByFfprobe(const std::filesystem::path& File)
{
    return OutputOf(std::string(kFfprobe) +
                    " -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"
                    ":format=duration -of default=noprint_wrappers=1 '" +
                    File.string() + "'");
}
