// Network install locations: the login data of one FTP or HTTP server and
// the download of one remote file at a time into a local file, reported in
// blocks of up to 8 KB with the window messages handled between them so that
// Cancel can set the download abort flag. A download is judged by the HTTP
// status or the FTP reply, never by the bytes it brings; the FTP size is the
// one the server gives for the file.
#pragma once

#include "platform/classes/core/Component.h"
#include "platform/classes/core/PropertyTable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"
#include "platform/win/net/WinInet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ENIL : public Exception {
public:
    using Exception::Exception;
};
class ENIL_OpenSession : public ENIL {
public:
    using ENIL::ENIL;
};
class ENIL_OpenService : public ENIL {
public:
    using ENIL::ENIL;
};
class ENIL_FailDataQuery : public ENIL {
public:
    using ENIL::ENIL;
};
class ENIL_ReadFile : public ENIL {
public:
    using ENIL::ENIL;
};
class ENIL_FileNotFound : public ENIL {
public:
    using ENIL::ENIL;
};
class ENIL_FTP : public ENIL {
public:
    using ENIL::ENIL;
};
class ENIL_FTPSetDir : public ENIL_FTP {
public:
    using ENIL_FTP::ENIL_FTP;
};
class ENIL_FTPOpenFile : public ENIL_FTP {
public:
    using ENIL_FTP::ENIL_FTP;
};
class ENIL_FTPCloseFile : public ENIL_FTP {
public:
    using ENIL_FTP::ENIL_FTP;
};
class ENIL_HTTP : public ENIL {
public:
    using ENIL::ENIL;
};
class ENIL_HTTPOpenFile : public ENIL_HTTP {
public:
    using ENIL_HTTP::ENIL_HTTP;
};
class ENIL_HTTPSendRequest : public ENIL_HTTP {
public:
    using ENIL_HTTP::ENIL_HTTP;
};
class IENetList : public ENIL {
public:
    using ENIL::ENIL;
};
class ENIL_WriteDestFile : public Exception {
public:
    using Exception::Exception;
};

enum TInternetProtocol : uint8_t { ipFTP, ipHTTP };
const TEnumType& InternetProtocolType();

class TCustomLoginInformation : public TPersistent {
public:
    std::string ClassName() const override { return "TCustomLoginInformation"; }
    void Assign(TPersistent* Source) override;
    bool Anonymous() const { return anonymous_; }
    void SetAnonymous(bool Value) { anonymous_ = Value; }
    const std::string& Directory() const { return directory_; }
    void SetDirectory(const std::string& Value) { directory_ = Value; }
    const std::string& Hostname() const { return hostname_; }
    void SetHostname(const std::string& Value) { hostname_ = Value; }
    const std::string& Password() const { return password_; }
    void SetPassword(const std::string& Value) { password_ = Value; }
    TInternetProtocol Protocol() const { return protocol_; }
    void SetProtocol(TInternetProtocol Value) { protocol_ = Value; }
    const std::string& Username() const { return username_; }
    void SetUsername(const std::string& Value) { username_ = Value; }
    // A host is named; a login that is not anonymous also counts when it
    // names a user or a password.
    bool Valid() const;

private:
    bool anonymous_ = true;
    std::string directory_, hostname_, password_, username_;
    TInternetProtocol protocol_ = ipHTTP;
};

class TLoginInformation : public TCustomLoginInformation {
public:
    static const TMetaClass& StaticClass();
    std::string ClassName() const override { return "TLoginInformation"; }
};

// The server folder as sent: "/" for none, backslashes as "/". An FTP
// folder without a leading "/" lies below the login folder; an HTTP object
// always starts at the root.
std::string ServerDirectory(const std::string& Directory);

using TNotifyWithAbortFlag = std::function<void(TObject* Sender, bool Aborted)>;
using TLoginEvent = std::function<void(TObject* Sender)>;
using TDataReceivedEvent = std::function<void(TObject* Sender, const std::string& FileName, int32_t Bytes,
                                              int32_t TotalBytes, int32_t FileSize, const char* Buffer)>;

class TCustomNetInstallLocation : public TComponent {
public:
    explicit TCustomNetInstallLocation(TComponent* AOwner);
    ~TCustomNetInstallLocation() override;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TLoginInformation* LoginInformation() const { return login_.get(); }
    void SetLoginInformation(TLoginInformation* Value) { login_->Assign(Value); }

    TNotifyWithAbortFlag OnAfterDownload;
    TLoginEvent OnAfterLogin, OnBeforeLogin;
    TNotifyEvent OnBeforeDownload;
    TDataReceivedEvent OnDataReceived;
    // Called after OnDataReceived; the engine points it at the file being
    // downloaded.
    TDataReceivedEvent DataReceivedHandler;

    virtual void Connect();
    virtual void Download(const std::string& RemoteFile, const std::string& LocalFile);
    void Disconnect();
    const std::string& RemoteFile() const { return remoteFile_; }
    const std::string& LocalFile() const { return localFile_; }

private:
    void Login();
    // Sets the FTP folder unless the connection stands in it already.
    void EnterFolder(const std::string& Folder);
    HINTERNET OpenRemote();
    int32_t RemoteSize(HINTERNET File);
    void CheckHttpStatus(HINTERNET Request);
    bool Transfer(HINTERNET File, int32_t FileSize);
    bool IsFtp() const { return login_->Protocol() == ipFTP; }

    std::unique_ptr<TLoginInformation> login_ = std::make_unique<TLoginInformation>();
    HINTERNET session_ = 0, connection_ = 0;
    // The FTP folder the connection stands in; empty before one was set.
    std::string folder_;
    std::string remoteFile_, localFile_;
};

class TNetInstallLocation : public TCustomNetInstallLocation {
public:
    using TCustomNetInstallLocation::TCustomNetInstallLocation;
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
};

// The live locations; the current one (which connected last); the flag that
// Cancel sets to end a running download.
std::vector<TCustomNetInstallLocation*>& NetInstallLocations();
TCustomNetInstallLocation*& CurrentNetLocation();
bool& DownloadAborted();
// The WinINet name of an error code ("ERROR_INTERNET_TIMEOUT" ...), else
// "Unregistered error code".
std::string InternetErrorName(uint32_t Code);
