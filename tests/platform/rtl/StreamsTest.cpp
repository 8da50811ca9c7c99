/*
 * Checks memory, string and file streams. It covers seek rules, including positions outside the
 * data; Read returning short counts while ReadBuffer and WriteBuffer raise; and CopyFrom with a
 * zero count. For files it covers open modes, their errors, and share rules between handles in one
 * process and across a forked child. File tests use a temporary folder, opened through Win names
 * and checked through Host paths, so written bytes are verified on the host side.
 */
#include "platform/rtl/Streams.h"

#include "FileBytes.h"
#include "TempFolder.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The stream is rewound before ReadBuffer, so its position ends at Size afterwards.
std::string ReadAll(TStream& stream)
{
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

using FileStreamTest = TempFolderTest;

} // namespace

TEST(Streams, MemoryStreamSeeksReadsAndWritesPastTheEnd)
{
    TMemoryStream m;
    m.WriteBuffer("abcdef", 6);
    EXPECT_EQ(m.Position(), 6);
    // Seek returns the new position: 6 - 2 = 4 from the end, then 4 - 3 = 1 from the current
    // position. Seeking to 8, past the end, is allowed.
    EXPECT_EQ(m.Seek(-2, soFromEnd), 4);
    EXPECT_EQ(m.Seek(-3, soFromCurrent), 1);
    EXPECT_EQ(m.Seek(8, soFromBeginning), 8);
    EXPECT_EQ(m.Size(), 6); // seeking alone does not grow
    char c;
    EXPECT_EQ(m.Read(&c, 1), 0);
    // Writing at 8 grows the stream to 9 bytes and fills the gap at 6..7 with zero bytes.
    m.WriteBuffer("Z", 1);
    EXPECT_EQ(ReadAll(m), std::string("abcdef\0\0Z", 9));

    m.SetPosition(7);
    // Shrinking below the position pulls the position back to the new size, here from 7 to 3.
    m.SetSize(3);
    EXPECT_EQ(m.Position(), 3);
    EXPECT_EQ(std::string(static_cast<char*>(m.Memory()), 3), "abc");
    m.SetPosition(-4); // a position before the start reads and writes nothing
    EXPECT_EQ(m.Read(&c, 1), 0);
    EXPECT_EQ(m.Write("x", 1), 0);
    // Seeking works from a negative position even though reads and writes there do nothing: -4 + 6
    // = 2.
    EXPECT_EQ(m.Seek(6, soFromCurrent), 2);
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST(Streams, ShortReadsAndRefusedWritesRaise)
{
    TMemoryStream m;
    m.WriteBuffer("abc", 3);
    m.SetPosition(1);
    char buffer[8] = {};
    EXPECT_EQ(m.Read(buffer, 8), 2); // Read moves what there is
    m.SetPosition(1);
    try {
        // Only 2 bytes remain after position 1, so asking ReadBuffer for 3 raises EReadError.
        m.ReadBuffer(buffer, 3);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    m.ReadBuffer(buffer, 0); // nothing asked, nothing raised at the end

    // A negative position makes Write return 0, which WriteBuffer turns into EWriteError.
    m.SetPosition(-1);
    try {
        m.WriteBuffer("x", 1);
        FAIL();
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Stream write error");
    }
}

TEST(Streams, StringStreamStaysWithinItsString)
{
    TStringStream s("hello world");
    // ReadString(n) returns at most n bytes, and a negative n gives "".
    EXPECT_EQ(s.ReadString(5), "hello");
    EXPECT_EQ(s.ReadString(100), " world");
    EXPECT_EQ(s.ReadString(-1), "");
    // Unlike the memory stream, a string stream clamps every seek into 0..Size.
    EXPECT_EQ(s.Seek(5, soFromEnd), 11); // clamped to the end
    EXPECT_EQ(s.Seek(-50, soFromCurrent), 0);
    s.SetPosition(6);
    s.WriteString("W"); // overwrites in place, keeps the rest
    EXPECT_EQ(s.DataString(), "hello World");
    s.Seek(0, soFromEnd);
    s.WriteString("!!");
    EXPECT_EQ(s.DataString(), "hello World!!");
    EXPECT_EQ(s.Size(), 13);
}

TEST(Streams, CopyFromWithZeroCopiesEverythingFromTheStart)
{
    // A count of 0 rewinds the source and copies all of it, ignoring position 100. The result is
    // the number of bytes copied.
    TStringStream source(std::string(0x20000, 'x') + "tail");
    source.SetPosition(100);
    TMemoryStream all;
    EXPECT_EQ(all.CopyFrom(&source, 0), 0x20004);
    EXPECT_EQ(ReadAll(all), source.DataString());

    // Starting at 0x1FFFF, the three bytes are the last 'x' and then "ta".
    source.SetPosition(0x20000 - 1);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(&source, 3), 3);
    EXPECT_EQ(ReadAll(part), "xta");

    TMemoryStream shortCopy;
    source.SetPosition(0x20000);
    // Only 4 bytes remain, so asking for 5 raises EReadError.
    EXPECT_THROW(shortCopy.CopyFrom(&source, 5), EReadError);
}

TEST_F(FileStreamTest, CreatesWritesAndReadsBack)
{
    const std::string name = Win("data.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("0123456789", 10);
        // SetSize(4) truncates the file and moves the position to 4, so "AB" lands right after
        // "0123".
        f.SetSize(4);
        EXPECT_EQ(f.Position(), 4);
        f.WriteBuffer("AB", 2);
    }
    EXPECT_EQ(ReadHostFile(Host() / "data.bin"), "0123AB");
    {
        TFileStream f(name, fmOpenReadWrite);
        EXPECT_EQ(f.Size(), 6);
        // Seek(-2, soFromEnd) gives position 4, so "cd" overwrites "AB".
        f.Seek(-2, soFromEnd);
        f.WriteBuffer("cd", 2);
        f.SetPosition(4);
        char tail[4] = {};
        EXPECT_EQ(f.Read(tail, 4), 2);
        EXPECT_EQ(std::string(tail, 2), "cd");
        EXPECT_THROW(f.ReadBuffer(tail, 1), EReadError);
        // Unlike the memory stream, a file stream refuses a position before the start and returns
        // -1.
        EXPECT_EQ(f.Seek(-1, soFromBeginning), -1);
    }
    {
        // fmOpenWrite does not truncate, so the write at 0 replaces only the first byte.
        TFileStream f(name, fmOpenWrite);
        char c;
        EXPECT_EQ(f.Read(&c, 1), 0); // opened for writing only
        f.WriteBuffer("x", 1);
    }
    EXPECT_EQ(ReadHostFile(Host() / "data.bin"), "x123cd");
    {
        TFileStream f(name, fmCreate); // empties an existing file
    }
    EXPECT_EQ(ReadHostFile(Host() / "data.bin"), "");
}

TEST_F(FileStreamTest, OpenErrorsNameTheFile)
{
    WriteHostFile(Host() / "present", "x");
    struct Case {
        std::string name;
        uint16_t mode;
        std::string message;
    };
    // The message is the prefix followed by the name as given. Only a failed fmCreate raises
    // EFCreateError.
    const Case cases[] = {
        {Win("missing"), fmOpenRead, "Cannot open file "},
        {Win(), fmOpenRead, "Cannot open file "}, // a folder
        {Win("present"), 3, "Cannot open file "}, // no such access mode
        {Win("present"), fmOpenRead | 0x50, "Cannot open file "},
        {Win("no\\such\\folder"), fmCreate, "Cannot create file "},
    };
    for (const Case& c : cases) {
        try {
            TFileStream f(c.name, c.mode);
            ADD_FAILURE() << "opened " << c.name;
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message(), c.message + c.name);
            EXPECT_EQ(dynamic_cast<const EFCreateError*>(&e) != nullptr, c.mode == fmCreate);
        }
    }
}

TEST_F(FileStreamTest, ShareModesBetweenHandles)
{
    WriteHostFile(Host() / "shared", "keep");
    const std::string name = Win("shared");
    struct Case {
        uint16_t first;
        uint16_t second;
        bool allowed;
    };
    // A second open succeeds only if the first handle's share mode allows its access, and its own
    // share mode allows the first handle's access. For example, Write|DenyNone followed by
    // Read|DenyWrite is refused because the first handle already writes.
    const Case cases[] = {
        {fmOpenRead, fmOpenRead, false}, // compatibility mode denies everything
        {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyNone, false},
        {fmOpenWrite | fmShareDenyNone, fmOpenRead | fmShareDenyWrite, false},
        {fmOpenWrite | fmShareDenyRead, fmOpenRead | fmShareDenyNone, false},
        {fmOpenWrite | fmShareDenyRead, fmOpenWrite | fmShareDenyRead, true},
        {fmOpenReadWrite | fmShareDenyNone, fmOpenRead | fmShareDenyNone, true},
        {fmOpenRead | fmShareDenyNone, fmCreate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        auto first = std::make_unique<TFileStream>(name, c.first);
        std::unique_ptr<TFileStream> second;
        try {
            second = std::make_unique<TFileStream>(name, c.second);
        } catch (const EStreamError&) {
        }
        EXPECT_EQ(second != nullptr, c.allowed);
        // A refused fmCreate must not truncate the file.
        EXPECT_EQ(ReadHostFile(Host() / "shared"), "keep"); // a refused create empties nothing
        second.reset();
        first.reset();
        // Once both handles are closed, the second mode must open. fmCreate is swapped for read so
        // the content survives for the next case.
        TFileStream again(name, c.second == fmCreate ? fmOpenRead : c.second); // closing releases
    }
}

TEST_F(FileStreamTest, ShareModesHoldAcrossProcesses)
{
    WriteHostFile(Host() / "shared", "keep");
    const std::string name = Win("shared");
    // The child writes to ready once it holds the file, and it waits on release before exiting.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the forked copy without running destructors or the test framework's teardown, and
    // the file is released when the process exits.
    if (child == 0) {
        // Holds the file open, denying writers, until the parent says so.
        TFileStream f(name, fmOpenRead | fmShareDenyWrite);
        char c = 'r';
        if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) != 1)
            _exit(1);
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // While the child holds the file with fmShareDenyWrite, a read-write open in this process is
    // refused.
    EXPECT_THROW(TFileStream(name, fmOpenReadWrite | fmShareDenyNone), EFOpenError);
    // This reader's own share mode is compatible with the child's, so it opens alongside it.
    TFileStream reader(name, fmOpenRead | fmShareDenyWrite);
    ASSERT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
    EXPECT_THROW(TFileStream(name, fmOpenReadWrite | fmShareDenyNone), EFOpenError); // still our reader
}

TEST_F(FileStreamTest, MemoryStreamFilesRoundTrip)
{
    WriteHostFile(Host() / "in", std::string("a\0b", 3));
    TMemoryStream m;
    // LoadFromFile leaves the position at 0 and keeps embedded NUL bytes.
    m.LoadFromFile(Win("in"));
    EXPECT_EQ(m.Position(), 0);
    EXPECT_EQ(ReadAll(m), std::string("a\0b", 3));
    m.SetPosition(1);
    m.SaveToFile(Win("out")); // the whole content, whatever the position
    EXPECT_EQ(ReadHostFile(Host() / "out"), std::string("a\0b", 3));
    // A failed load leaves the previous content, so Size is still 3.
    EXPECT_THROW(m.LoadFromFile(Win("absent")), EFOpenError);
    EXPECT_EQ(m.Size(), 3);
}
