// The internet calls of WININET.DLL that downloads use, over libcurl: a
// session, a connection to one FTP or HTTP server, and one file or request
// at a time whose body is read in blocks. A transfer runs on a libcurl multi
// handle that is driven only while the caller reads, so a block is handed on
// as soon as it is there and at most kInternetBufferLimit bytes wait unread.
// Failures answer FALSE or a null handle with the WinINet error code as the
// last error; InternetGetLastResponseInfoA gives the server's last reply.
#pragma once

#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/WinTypes.h"

#include <cstdint>

using HINTERNET = uint32_t;
using INTERNET_PORT = uint16_t;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr INTERNET_PORT INTERNET_DEFAULT_PORT = 0;
constexpr DWORD INTERNET_SERVICE_FTP = 1;
constexpr DWORD INTERNET_SERVICE_HTTP = 3;
constexpr DWORD GENERIC_READ_ACCESS = 0x80000000u;
constexpr DWORD FTP_TRANSFER_TYPE_BINARY = 2;
constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;

constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_LOGIN_FAILURE = 12015;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_EXTENDED_ERROR = 12003;
constexpr DWORD ERROR_FTP_TRANSFER_IN_PROGRESS = 12110;
constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;

// Bytes a transfer may hold that the caller has not read yet.
constexpr uint32_t kInternetBufferLimit = 1 << 20;

HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char* proxy, const char* proxyBypass, DWORD flags);
HINTERNET InternetConnectA(HINTERNET session, const char* serverName, INTERNET_PORT serverPort, const char* userName,
                           const char* password, DWORD service, DWORD flags, DWORD context);
BOOL FtpSetCurrentDirectoryA(HINTERNET connection, const char* directory);
HINTERNET FtpOpenFileA(HINTERNET connection, const char* fileName, DWORD access, DWORD flags, DWORD context);
// The size the server gives for an open FTP file (its SIZE reply);
// INVALID_FILE_SIZE with the last error set when it gave none.
DWORD FtpGetFileSize(HINTERNET file, DWORD* fileSizeHigh);
HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* objectName, const char* version,
                           const char* referrer, const char** acceptTypes, DWORD flags, DWORD context);
// Sends the request and waits for the reply's status and header.
BOOL HttpSendRequestA(HINTERNET request, const char* headers, DWORD headersLength, void* optional, DWORD optionalLength);
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index);
BOOL InternetQueryDataAvailable(HINTERNET file, DWORD* bytesAvailable, DWORD flags, DWORD context);
// Up to bytesToRead bytes of the body; 0 read at its end.
BOOL InternetReadFile(HINTERNET file, void* buffer, DWORD bytesToRead, DWORD* bytesRead);
BOOL InternetCloseHandle(HINTERNET handle);
BOOL InternetGetLastResponseInfoA(DWORD* error, char* buffer, DWORD* bufferLength);
