// The runtime's exception classes. Every exception of the system derives from
// Exception; EAbort is the silent one that the application loop never shows.
// CreateFmt<E>(format, args) in platform/rtl/Format.h makes one from a format.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message, int32_t helpContext = 0);

    const std::string& Message() const { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    int32_t HelpContext() const { return helpContext_; }
    void SetHelpContext(int32_t helpContext) { helpContext_ = helpContext; }

    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    int32_t helpContext_;
};

class EAbort : public Exception {
public:
    using Exception::Exception;
};
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};
class EAbstractError : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};
class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
};

// Raised by list classes for a bad index: "List index out of bounds (%d)".
class EListError : public Exception {
public:
    using Exception::Exception;
    static EListError IndexOutOfBounds(int32_t index);
};

// Raised by string lists for a refused duplicate or an insertion into a sorted
// list (a bad index raises the EListError above).
class EStringListError : public EListError {
public:
    using EListError::EListError;
};

// An I/O failure with the operating system's error code.
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int32_t errorCode);
    int32_t ErrorCode() const { return errorCode_; }

private:
    int32_t errorCode_;
};

// A failed system call with its Windows error code.
class EOSError : public Exception {
public:
    EOSError(std::string message, uint32_t errorCode);
    uint32_t ErrorCode() const { return errorCode_; }

private:
    uint32_t errorCode_;
};

// Raises the silent exception that unwinds to the message loop.
[[noreturn]] void Abort();
