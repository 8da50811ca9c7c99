// The runtime's streams: a byte sequence with a position. Read and Write move
// as many bytes as they can and say how many; ReadBuffer and WriteBuffer
// raise when the whole count can't be moved.
#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>
#include <string>

constexpr uint16_t soFromBeginning = 0;
constexpr uint16_t soFromCurrent = 1;
constexpr uint16_t soFromEnd = 2;

class TStream : public TObject {
public:
    std::string ClassName() const override { return "TStream"; }

    virtual int32_t Read(void* Buffer, int32_t Count) = 0;
    virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
    // Gives the new position.
    virtual int32_t Seek(int32_t Offset, uint16_t Origin) = 0;

    // EReadError "Stream read error" / EWriteError "Stream write error" when
    // fewer than Count bytes move.
    void ReadBuffer(void* Buffer, int32_t Count);
    void WriteBuffer(const void* Buffer, int32_t Count);

    int32_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int32_t Pos) { Seek(Pos, soFromBeginning); }
    virtual int32_t Size();
    virtual void SetSize(int32_t NewSize);

    // Copies Count bytes from Source's position; a Count of 0 copies all of
    // Source from its start. Gives the number of bytes copied; raises as
    // ReadBuffer/WriteBuffer when Source runs short or this stream refuses.
    int32_t CopyFrom(TStream* Source, int32_t Count);
};

// A stream over a host file descriptor that someone else opened and closes.
class THandleStream : public TStream {
public:
    explicit THandleStream(int AHandle) : handle_(AHandle) {}
    std::string ClassName() const override { return "THandleStream"; }

    int Handle() const { return handle_; }

    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    // -1 when the descriptor can't seek there.
    int32_t Seek(int32_t Offset, uint16_t Origin) override;
    // Cuts or extends the file and moves the position to NewSize; a failure
    // raises EWriteError.
    void SetSize(int32_t NewSize) override;

protected:
    int handle_;
};

// Open modes: one access mode or'ed with one share mode, or fmCreate.
constexpr uint16_t fmCreate = 0xFFFF;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// A file named by a Windows path. fmCreate makes or empties the file and
// opens it for reading and writing, denying others both; otherwise the file
// must exist. As on Windows, fmShareCompat denies others everything, and an
// open that conflicts with another open handle's share mode fails (the host
// side of this is in ShareAccess.h). Failures raise EFCreateError "Cannot
// create file %s" or EFOpenError "Cannot open file %s".
class TFileStream : public THandleStream {
public:
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    std::string ClassName() const override { return "TFileStream"; }

    // A stream opened with fmOpenWrite reads nothing.
    int32_t Read(void* Buffer, int32_t Count) override;

private:
    bool readable_;
};

// A stream in memory, seekable past its end (the gap reads as zeros once
// something is written beyond it).
class TMemoryStream : public TStream {
public:
    std::string ClassName() const override { return "TMemoryStream"; }

    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int32_t Seek(int32_t Offset, uint16_t Origin) override;
    int32_t Size() override { return static_cast<int32_t>(data_.size()); }
    // Moves the position to the new end when it was past it.
    void SetSize(int32_t NewSize) override;

    void* Memory() { return data_.data(); }
    void Clear();

    // Replaces the content by all of Stream (read from its start); the
    // position stays unless it is past the new end.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const std::string& FileName);
    // Writes the whole content, whatever the position.
    void SaveToStream(TStream* Stream);
    void SaveToFile(const std::string& FileName);

protected:
    std::string data_;
    int32_t position_ = 0;
};

// A stream over a string. Its position stays within the string.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(std::string AString);
    std::string ClassName() const override { return "TStringStream"; }

    int32_t Seek(int32_t Offset, uint16_t Origin) override;

    const std::string& DataString() const { return data_; }
    // Up to Count bytes from the position on.
    std::string ReadString(int32_t Count);
    void WriteString(const std::string& AString);
};
