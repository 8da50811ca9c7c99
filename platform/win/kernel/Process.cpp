/*
 * Runs Windows process calls on Linux processes through process descriptors (pidfds).
 * CreateProcessA finds the program: in the current, system and Windows folders and the host PATH,
 * with ".exe" dropped or added. It starts the program with posix_spawn in a process group of its
 * own, running batch files through /bin/sh with a translated script. The result becomes a TProcess
 * that every handle on it shares and that the child table knows by pid. Only children are reaped
 * with waitid, which fixes their exit code. A child whose last handle goes while it runs is parked
 * in orphans and reaped at the next CreateProcessA. Processes opened by pid can be polled and
 * signalled, but their exit code is never learned.
 */
#include "platform/win/kernel/Process.h"

#include "platform/rtl/Charset.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/BatchFile.h"
#include "platform/win/kernel/CommandLine.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/kernel/RegistryStore.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

extern char** environ;

namespace {

// The process descriptor calls, straight to the kernel (the C library's
// header for them lacks C linkage in some versions).
int OpenPidfd(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

void SendSignal(int pidfd, int signal)
{
    // Signalling through the descriptor reaches the process it was opened on even if its pid has
    // since been reused; the result is not checked.
    syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

// The exit code an ended process shows when TerminateProcess asked for 259,
// which would read as "still active".
constexpr DWORD kTerminatedActiveCode = 1;

// child_ marks a process spawned here; only those can be reaped with waitid, which is what yields
// exitCode_ and signalled_.
class TProcess : public TKernelObject {
public:
    TProcess(pid_t pid, int pidfd, bool child) : pid_(pid), pidfd_(pidfd), child_(child) {}
    ~TProcess() override;
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    int Descriptor() const { return pidfd_; }
    DWORD Wait(DWORD milliseconds) override;
    // STILL_ACTIVE while running; nothing when the code can't be known.
    std::optional<DWORD> ExitCode();
    bool Terminate(UINT exitCode);
    bool RequestQuit();
    TProcessOutcome Outcome();
    bool Reaped();

private:
    bool Ended() const;
    std::optional<DWORD> CollectChild();

    std::mutex lock_;
    pid_t pid_;
    int pidfd_;
    bool child_;
    std::optional<DWORD> exitCode_;
    bool signalled_ = false;
    // The code passed to TerminateProcess, reported when a SIGKILL ends the child instead of the
    // signal's own number.
    std::optional<UINT> terminateCode_;
};

struct TProcessTable {
    std::mutex lock;
    std::map<pid_t, std::weak_ptr<TProcess>> children;
    // Descriptors of children whose last handle closed while they ran; they
    // are reaped later so that no zombie stays.
    std::vector<int> orphans;
};

// Never destroyed: process objects still held by the handle table at exit
// reach it from their destructors.
TProcessTable& Processes()
{
    // The table is allocated with new and never deleted, so it outlives every static destructor.
    static TProcessTable& table = *new TProcessTable;
    return table;
}

void ReapOrphans()
{
    TProcessTable& table = Processes();
    std::lock_guard guard(table.lock);
    std::erase_if(table.orphans, [](int pidfd) {
        siginfo_t info{};
        // WNOHANG with si_pid 0 means the orphan still runs, so its descriptor is kept. Once it
        // ends, or waitid fails, the descriptor is closed and dropped.
        if (waitid(P_PIDFD, pidfd, &info, WEXITED | WNOHANG) == 0 && info.si_pid == 0)
            return false;
        close(pidfd);
        return true;
    });
}

TProcess::~TProcess()
{
    // A child still running when its object dies keeps its descriptor in orphans so it can be
    // reaped later. Anything already reaped, ended just now or not a child is closed here.
    if (child_ && !exitCode_ && !CollectChild()) {
        TProcessTable& table = Processes();
        std::lock_guard guard(table.lock);
        table.orphans.push_back(pidfd_);
        return;
    }
    close(pidfd_);
}

bool TProcess::Ended() const
{
    pollfd poller{pidfd_, POLLIN, 0};
    // A process descriptor becomes readable when its process ends; the zero timeout makes this a
    // check that never blocks.
    return poll(&poller, 1, 0) == 1;
}

std::optional<DWORD> TProcess::CollectChild()
{
    siginfo_t info{};
    if (waitid(P_PIDFD, pidfd_, &info, WEXITED | WNOHANG) != 0 || info.si_pid == 0)
        return std::nullopt;
    // exit(3) gives 3; SIGKILL after TerminateProcess(h, 42) gives 42, or 1 when 259 was asked. A
    // SIGSEGV (11) gives 139. signalled_ is set for every end other than a normal exit.
    signalled_ = info.si_code != CLD_EXITED;
    if (info.si_code == CLD_EXITED)
        exitCode_ = static_cast<DWORD>(info.si_status);
    else if (terminateCode_ && info.si_status == SIGKILL)
        exitCode_ = *terminateCode_ == STILL_ACTIVE ? kTerminatedActiveCode : *terminateCode_;
    else
        exitCode_ = 128 + static_cast<DWORD>(info.si_status);
    return exitCode_;
}

bool TProcess::Reaped()
{
    std::lock_guard guard(lock_);
    return exitCode_.has_value();
}

DWORD TProcess::Wait(DWORD milliseconds)
{
    // INFINITE becomes poll's -1; other waits are capped at INT_MAX milliseconds. Waiting does not
    // reap, so the exit code is collected later by ExitCode or Outcome.
    const int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(milliseconds, INT_MAX));
    pollfd poller{pidfd_, POLLIN, 0};
    int ready;
    // An interrupted poll restarts with the full timeout, not what remained of it.
    while ((ready = poll(&poller, 1, timeout)) < 0 && errno == EINTR) {}
    if (ready < 0) {
        SetLastError(ErrnoToWindowsError(errno));
        return WAIT_FAILED;
    }
    return ready ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

std::optional<DWORD> TProcess::ExitCode()
{
    std::lock_guard guard(lock_);
    if (exitCode_)
        return exitCode_;
    if (child_) {
        const std::optional<DWORD> code = CollectChild();
        return code ? code : STILL_ACTIVE;
    }
    // For a process opened by pid, an ended one gives nothing, which GetExitCodeProcess reports as
    // ERROR_ACCESS_DENIED.
    return Ended() ? std::nullopt : std::optional<DWORD>(STILL_ACTIVE);
}

bool TProcess::Terminate(UINT exitCode)
{
    std::lock_guard guard(lock_);
    if (exitCode_ || Ended())
        return false;
    terminateCode_ = exitCode;
    SendSignal(pidfd_, SIGKILL);
    if (child_)
        kill(-pid_, SIGKILL);
    return true;
}

bool TProcess::RequestQuit()
{
    std::lock_guard guard(lock_);
    if (exitCode_ || Ended())
        return false;
    SendSignal(pidfd_, SIGTERM);
    if (child_)
        kill(-pid_, SIGTERM);
    return true;
}

TProcessOutcome TProcess::Outcome()
{
    std::lock_guard guard(lock_);
    if (!exitCode_ && child_)
        CollectChild();
    if (exitCode_)
        return {signalled_ ? TProcessStatus::Signalled : TProcessStatus::Exited, *exitCode_};
    // An ended process opened by pid has no knowable status, so it reports the default outcome.
    if (!child_ && Ended())
        return {};
    return {TProcessStatus::Running, 0};
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// A batch file runs through the command interpreter, without the run bit.
bool IsProgramFile(const std::string& hostPath)
{
    struct stat status {};
    // stat follows links. A regular file qualifies when it can be run or is a batch file, which
    // needs no run bit.
    return !hostPath.empty() && stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        (access(hostPath.c_str(), X_OK) == 0 || IsBatchFile(hostPath));
}

// The name as given, and with ".exe" dropped or added: Windows programs are
// named with it, host programs without.
std::vector<std::string> NameForms(const std::string& name)
{
    const std::string extension = ExtractFileExt(name);
    if (SameText(extension, ".exe"))
        return {name, name.substr(0, name.size() - extension.size())};
    // "app.exe" gives {"app.exe", "app"}, "app" gives {"app", "app.exe"}, and "app.com" is tried
    // only as given.
    return extension.empty() ? std::vector<std::string>{name, name + ".exe"} : std::vector<std::string>{name};
}

std::vector<std::string> SearchFolders()
{
    std::vector<std::string> folders = {GetCurrentDir(), kSystemFolder, kWindowsFolder};
    const char* path = std::getenv("PATH");
    std::string hostFolders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    // Testing from <= size reaches the last entry, and empty entries are skipped: "/a::/b" yields
    // /a and /b.
    for (size_t from = 0; from <= hostFolders.size();) {
        size_t end = hostFolders.find(':', from);
        if (end == std::string::npos)
            end = hostFolders.size();
        if (end > from)
            folders.push_back(WindowsPathOf(hostFolders.substr(from, end - from)));
        from = end + 1;
    }
    return folders;
}

std::optional<std::string> FindProgram(const std::string& name)
{
    // Any backslash, slash or colon makes the name a path, tried on its own without searching the
    // folders.
    const bool hasFolder = name.find_first_of("\\/:") != std::string::npos;
    const std::vector<std::string> folders = hasFolder ? std::vector<std::string>{""} : SearchFolders();
    for (const std::string& folder : folders)
        for (const std::string& form : NameForms(name))
            if (std::string host = HostPathOf(folder.empty() ? form : IncludeTrailingBackslash(folder) + form);
                IsProgramFile(host))
                return host;
    return std::nullopt;
}

// The program named by applicationName, with the command line's arguments.
std::optional<std::string> ApplicationProgram(const std::string& name, const std::string& line,
                                              std::vector<std::string>& arguments)
{
    if (name.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    arguments = SplitCommandLine(line);
    // With an empty command line, the application name itself becomes the first argument.
    if (arguments.empty())
        arguments.push_back(name);
    std::optional<std::string> program = FindProgram(name);
    if (!program)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return program;
}

// The first reading of the command line that names a program, with the
// arguments behind it.
std::optional<std::string> CommandLineProgram(const std::string& line, std::vector<std::string>& arguments)
{
    const std::vector<TProgramReading> readings = ProgramReadings(line);
    if (readings.empty() || readings.front().Program.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    // Readings are tried in order, and the first that names an existing program wins; its text,
    // not the host path, becomes the first argument.
    for (const TProgramReading& reading : readings)
        if (std::optional<std::string> program = FindProgram(reading.Program)) {
            arguments = {reading.Program};
            for (std::string& argument : CommandLineArguments(line, reading.ArgumentsAt))
                arguments.push_back(std::move(argument));
            return program;
        }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
}

bool IsMachinePath(const std::string& argument)
{
    // Only a drive-letter path on a present drive, like "C:\x", is turned into a host path; other
    // arguments are only converted to UTF-8.
    return argument.size() >= 3 && std::isalpha(static_cast<unsigned char>(argument[0])) && argument[1] == ':' &&
        (argument[2] == '\\' || argument[2] == '/') && Machine()->Settings().Drive(argument[0]).Present();
}

std::vector<std::string> HostArguments(const std::vector<std::string>& arguments, const std::string& program)
{
    // The first argument becomes the host program path, whatever the command line called it.
    std::vector<std::string> host = {program};
    for (size_t i = 1; i < arguments.size(); ++i)
        host.push_back(IsMachinePath(arguments[i]) ? HostPathOf(arguments[i]) : Win1252ToUtf8(arguments[i]));
    return host;
}

std::vector<std::string> EnvironmentOf(const void* block)
{
    std::vector<std::string> variables;
    // A null block passes this process's host environment through untranslated.
    if (!block) {
        for (char** variable = environ; *variable; ++variable)
            variables.emplace_back(*variable);
        return variables;
    }
    // A given block is a run of NUL-ended Windows-1252 strings ended by an empty one; each string
    // becomes UTF-8.
    for (const char* variable = static_cast<const char*>(block); *variable; variable += std::strlen(variable) + 1)
        variables.push_back(Win1252ToUtf8(variable));
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    // The pointers point into texts, which must stay alive and unchanged until the spawn has used
    // them.
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

DWORD SpawnError(int error)
{
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    default: return ErrnoToWindowsError(error);
    }
}

// Starts the program; the pid, or the error as a negative errno.
pid_t Spawn(const std::string& program, std::vector<std::string> arguments, std::vector<std::string> environment,
            const std::string& folder)
{
    // The new process sees the registry as this one does.
    RegistryBatch::CommitUnheard();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads its input from /dev/null rather than sharing this process's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // A group of 0 makes the child lead a new group named by its own pid, which Terminate and
    // RequestQuit then signal as a whole.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    // The mask is set from the still-empty set, so the child starts with no signal blocked; the
    // same set is filled only afterwards for the defaults.
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&signals, signal);
    // The listed signals return to their default action in the child, whatever this process does
    // with them.
    posix_spawnattr_setsigdefault(&attributes, &signals);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, Pointers(arguments).data(),
                                  Pointers(environment).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error ? -error : pid;
}

// Starts the machine's command interpreter on the batch file: the host's
// shell with the batch translated (BatchFile.h). workingFolder is the
// batch's folder as a Windows path, hostFolder the same on the host (empty:
// ours). The pid, or the error as a negative errno; -ENOEXEC for a file
// that can be no batch.
pid_t SpawnBatch(const std::string& batch, std::vector<std::string> environment, const std::string& workingFolder,
                 const std::string& hostFolder)
{
    std::string text;
    if (const DWORD error = ReadWholeFile(batch, kLargestBatchFile, text); error != ERROR_SUCCESS)
        return error == ERROR_FILE_NOT_FOUND ? -ENOENT : -ENOEXEC;
    const std::optional<std::string> script = BatchScript(text, workingFolder);
    if (!script)
        return -ENOEXEC;
    return Spawn("/bin/sh", {"/bin/sh", "-c", *script}, std::move(environment), hostFolder);
}

std::shared_ptr<TProcess> AdoptChild(pid_t pid)
{
    // The descriptor is opened after the spawn, by pid. The table holds only a weak reference, so
    // the handles decide the object's life.
    const int pidfd = OpenPidfd(pid);
    auto process = std::make_shared<TProcess>(pid, pidfd, true);
    TProcessTable& table = Processes();
    std::lock_guard guard(table.lock);
    table.children[pid] = process;
    return process;
}

std::shared_ptr<TProcess> KnownChild(pid_t pid)
{
    TProcessTable& table = Processes();
    std::lock_guard guard(table.lock);
    const auto found = table.children.find(pid);
    if (found == table.children.end())
        return nullptr;
    std::shared_ptr<TProcess> process = found->second.lock();
    // Expired entries are pruned here, when their pid is looked up.
    if (!process)
        table.children.erase(found);
    return process;
}

} // namespace

BOOL CreateProcessA(const char* applicationName, char* commandLine, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL,
                    DWORD, void* environment, const char* currentDirectory, STARTUPINFOA*,
                    PROCESS_INFORMATION* processInformation)
{
    // Orphans left by earlier children are reaped at each start, so zombies do not pile up.
    ReapOrphans();
    const std::string line = commandLine ? commandLine : "";
    std::vector<std::string> arguments;
    const std::optional<std::string> program = applicationName ? ApplicationProgram(applicationName, line, arguments)
                                                               : CommandLineProgram(line, arguments);
    if (!program)
        return FALSE;
    std::string folder;
    if (currentDirectory) {
        folder = HostPathOf(currentDirectory);
        struct stat status {};
        // The folder must resolve to an existing host directory, or the call fails with
        // ERROR_DIRECTORY before anything is spawned.
        if (folder.empty() || stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return Fail(ERROR_DIRECTORY);
    }
    const pid_t pid = IsBatchFile(*program)
        ? SpawnBatch(*program, EnvironmentOf(environment),
                     currentDirectory ? ExpandFileName(currentDirectory) : GetCurrentDir(), folder)
        : Spawn(*program, HostArguments(arguments, *program), EnvironmentOf(environment), folder);
    if (pid < 0)
        return Fail(SpawnError(-pid));
    const std::shared_ptr<TProcess> process = AdoptChild(pid);
    if (processInformation) {
        processInformation->hProcess = AddHandle(process);
        // The thread handle is a second handle on the same process object, and the thread id
        // repeats the pid.
        processInformation->hThread = AddHandle(process);
        processInformation->dwProcessId = static_cast<DWORD>(pid);
        processInformation->dwThreadId = static_cast<DWORD>(pid);
    }
    return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD processId)
{
    const auto pid = static_cast<pid_t>(processId);
    // A known child that has not been reaped shares its object, so waitid can still collect its
    // exit code. Otherwise a fresh non-child object is made from the pid.
    if (std::shared_ptr<TProcess> child = KnownChild(pid); child && !child->Reaped())
        return AddHandle(child);
    const int pidfd = processId ? OpenPidfd(pid) : -1;
    if (pidfd < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return AddHandle(std::make_shared<TProcess>(pid, pidfd, false));
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode)
{
    const std::shared_ptr<TProcess> process = HandleObjectOf<TProcess>(handle);
    if (!process || !exitCode)
        return process ? Fail(ERROR_INVALID_PARAMETER) : FALSE;
    const std::optional<DWORD> code = process->ExitCode();
    if (!code)
        return Fail(ERROR_ACCESS_DENIED);
    *exitCode = *code;
    return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode)
{
    const std::shared_ptr<TProcess> process = HandleObjectOf<TProcess>(handle);
    if (!process)
        return FALSE;
    return process->Terminate(exitCode) ? TRUE : Fail(ERROR_ACCESS_DENIED);
}

TProcessOutcome QueryProcessOutcome(HANDLE handle)
{
    const std::shared_ptr<TProcess> process = HandleObjectOf<TProcess>(handle);
    return process ? process->Outcome() : TProcessOutcome{};
}

BOOL RequestProcessQuit(HANDLE handle)
{
    const std::shared_ptr<TProcess> process = HandleObjectOf<TProcess>(handle);
    if (!process)
        return FALSE;
    return process->RequestQuit() ? TRUE : Fail(ERROR_ACCESS_DENIED);
}

DWORD WaitForInputIdle(HANDLE handle, DWORD)
{
    // Any process handle returns 0 at once, without waiting for the process.
    return HandleObjectOf<TProcess>(handle) ? 0 : WAIT_FAILED;
}

UINT WinExec(const char* cmdLine, UINT)
{
    std::string line = cmdLine ? cmdLine : "";
    PROCESS_INFORMATION information;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &information)) {
        const DWORD error = GetLastError();
        // Only a missing file or path is passed back as the result; every other failure returns 0.
        // Success returns 33, above the 31 that WinExec callers read as the limit of an error.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? error : 0;
    }
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
    return 33;
}

int ProcessWaitDescriptor(HANDLE handle)
{
    const std::shared_ptr<TProcess> process = HandleObjectOf<TProcess>(handle);
    // The descriptor lets a caller poll for the process's end alongside other descriptors; a
    // handle that is not a process gives -1.
    return process ? process->Descriptor() : -1;
}
