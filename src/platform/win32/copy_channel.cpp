#include "platform/win32/copy_channel.h"

#include <ntsecapi.h>
#include <sddl.h>

#include <cstdint>
#include <vector>

#include "platform/win32/elevation.h"
#include "platform/win32/unique_handle.h"
#include "support/win32/local_memory.h"

namespace oru::platform::win32 {
namespace {

constexpr DWORD kLongestMessage = static_cast<DWORD>(kLongestChannelMessage);
// A starter that has read nothing for this long has stopped reading.
constexpr DWORD kSendTimeoutMs = 10000;

std::wstring PipePath(const std::wstring& name) {
    return L"\\\\.\\pipe\\" + name;
}

// Unguessable, so that nobody can make the pipe first and wait for the copy.
std::optional<std::wstring> NewName() {
    std::uint8_t random[16];
    if (!RtlGenRandom(random, sizeof random)) return std::nullopt;
    std::wstring name = L"oru-setup-";
    for (const std::uint8_t byte : random) {
        name += L"0123456789abcdef"[byte >> 4];
        name += L"0123456789abcdef"[byte & 15];
    }
    return name;
}

// The pipe's rights: this account (the starter's), the administrators (the
// elevated copy, whichever administrator approved it) and the system; not
// everyone, not anonymous callers, as the default would let in to read.
// Nothing when it cannot be made.
support::win32::LocalMemory<void> PipeSecurity() {
    std::vector<std::uint8_t> user = ProcessUser();
    wchar_t* sid = nullptr;
    if (user.empty() || !ConvertSidToStringSidW(user.data(), &sid)) return nullptr;
    const support::win32::LocalMemory<wchar_t> heldSid(sid);
    const std::wstring sddl = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;" + std::wstring(sid) + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return support::win32::LocalMemory<void>(descriptor);
}

// The result of an overlapped call on the pipe: 0, or the error it ended with.
DWORD Finish(HANDLE pipe, OVERLAPPED& overlapped, BOOL done, DWORD& bytes) {
    if (done) return ERROR_SUCCESS;
    if (GetLastError() != ERROR_IO_PENDING) return GetLastError();
    return GetOverlappedResult(pipe, &overlapped, &bytes, TRUE) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

std::unique_ptr<CopyChannelServer> CopyChannelServer::Create() {
    const std::optional<std::wstring> name = NewName();
    const support::win32::LocalMemory<void> descriptor = PipeSecurity();
    if (!name || descriptor == nullptr) return nullptr;
    // One instance, made by us first, local clients only.
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    UniqueHandle pipe(CreateNamedPipeW(
        PipePath(*name).c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
        kLongestMessage * sizeof(wchar_t), 0, &security));
    if (!pipe) return nullptr;
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) return nullptr;
    return std::unique_ptr<CopyChannelServer>(new CopyChannelServer(*name, std::move(pipe), std::move(event)));
}

CopyChannelServer::CopyChannelServer(std::wstring name, UniqueHandle pipe, UniqueHandle event)
    : name_(std::move(name)), pipe_(std::move(pipe)), event_(std::move(event)) {}

// A client connected (it may have closed again already), or the pipe must
// be reset before listening again, or the copy ended first.
CopyChannelServer::Wait CopyChannelServer::AwaitClient(HANDLE copy, OVERLAPPED& overlapped) {
    ResetEvent(event_.get());
    if (ConnectNamedPipe(pipe_.get(), &overlapped)) return Wait::Client;
    switch (GetLastError()) {
        case ERROR_PIPE_CONNECTED:
        // Connected and closed before we listened: while the prompt shows,
        // anyone could do so to end the serving before the copy comes.
        case ERROR_NO_DATA:
            return Wait::Client;
        case ERROR_IO_PENDING:
            break;
        default:
            // Not at full speed, and not past the copy's end.
            return WaitForSingleObject(copy, 100) == WAIT_TIMEOUT ? Wait::Again : Wait::CopyEnded;
    }
    HANDLE either[] = {event_.get(), copy};
    if (WaitForMultipleObjects(2, either, FALSE, INFINITE) != WAIT_OBJECT_0) {
        CancelIo(pipe_.get());
        DWORD ignored = 0;
        GetOverlappedResult(pipe_.get(), &overlapped, &ignored, TRUE);
        return Wait::CopyEnded;
    }
    DWORD ignored = 0;
    return GetOverlappedResult(pipe_.get(), &overlapped, &ignored, FALSE) ? Wait::Client : Wait::Again;
}

void CopyChannelServer::Serve(HANDLE copy, const std::function<void(std::wstring_view)>& received,
                              const std::function<void(unsigned long)>& refused) {
    const DWORD copyId = GetProcessId(copy);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event_.get();
    // Listening, until the copy itself connects or ends.
    for (;;) {
        const Wait wait = AwaitClient(copy, overlapped);
        if (wait == Wait::CopyEnded) return;
        if (wait == Wait::Client) {
            ULONG client = 0;
            // The copy's handle is held, so its id cannot pass to another process meanwhile.
            if (GetNamedPipeClientProcessId(pipe_.get(), &client) && client == copyId) break;
            refused(client);
        }
        DisconnectNamedPipe(pipe_.get());
    }
    // Reading, until the copy closes its end: at its exit at the latest.
    std::vector<wchar_t> buffer(kLongestMessage);
    bool tooLong = false;
    for (;;) {
        ResetEvent(event_.get());
        DWORD bytes = 0;
        const BOOL done = ReadFile(pipe_.get(), buffer.data(), kLongestMessage * sizeof(wchar_t), &bytes, &overlapped);
        const DWORD error = Finish(pipe_.get(), overlapped, done, bytes);
        if (error == ERROR_MORE_DATA) {
            tooLong = true;  // the rest of the message follows, and goes with it
            continue;
        }
        if (error != ERROR_SUCCESS) break;
        if (!tooLong) received(std::wstring_view(buffer.data(), bytes / sizeof(wchar_t)));
        tooLong = false;
    }
    DisconnectNamedPipe(pipe_.get());
}

std::unique_ptr<CopyChannelClient> CopyChannelClient::Connect(const std::wstring& name) {
    const std::wstring path = PipePath(name);
    // Busy while the starter cuts off someone else; a few seconds at most.
    for (int attempt = 0; attempt < 50; ++attempt) {
        UniqueHandle pipe(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        if (pipe) {
            UniqueHandle event(GetFileType(pipe.get()) == FILE_TYPE_PIPE ? CreateEventW(nullptr, TRUE, FALSE, nullptr)
                                                                         : nullptr);
            if (!event) return nullptr;
            return std::unique_ptr<CopyChannelClient>(new CopyChannelClient(std::move(pipe), std::move(event)));
        }
        if (GetLastError() != ERROR_PIPE_BUSY) return nullptr;
        WaitNamedPipeW(path.c_str(), 100);
    }
    return nullptr;
}

bool CopyChannelClient::Send(const std::wstring& message) {
    // Whole or not at all: a message cut short could name another folder.
    if (message.size() > kLongestMessage) return false;
    // Calls from two threads take turns, each writing one message.
    AcquireSRWLockExclusive(&turn_);
    if (!stopped_) {
        const DWORD bytes = static_cast<DWORD>(message.size() * sizeof(wchar_t));
        OVERLAPPED overlapped{};
        overlapped.hEvent = event_.get();
        ResetEvent(event_.get());
        DWORD written = 0;
        BOOL done = WriteFile(pipe_.get(), message.data(), bytes, &written, &overlapped);
        if (!done && GetLastError() == ERROR_IO_PENDING) {
            // The install goes on without the starter rather than wait for it.
            if (WaitForSingleObject(event_.get(), kSendTimeoutMs) != WAIT_OBJECT_0) {
                CancelIoEx(pipe_.get(), &overlapped);
            }
            done = GetOverlappedResult(pipe_.get(), &overlapped, &written, TRUE);
        }
        stopped_ = !done || written != bytes;
    }
    const bool sent = !stopped_;
    ReleaseSRWLockExclusive(&turn_);
    return sent;
}

}  // namespace oru::platform::win32
