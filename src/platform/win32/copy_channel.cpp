#include "platform/win32/copy_channel.h"

#include <ntsecapi.h>

#include <cstdint>
#include <vector>

namespace oru::platform::win32 {
namespace {

// Longer than any command line, which is the longest line the copy logs.
constexpr DWORD kLongestMessage = 40000;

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

// The result of an overlapped call on the pipe: 0, or the error it ended with.
DWORD Finish(HANDLE pipe, OVERLAPPED& overlapped, BOOL done, DWORD& bytes) {
    if (done) return ERROR_SUCCESS;
    if (GetLastError() != ERROR_IO_PENDING) return GetLastError();
    return GetOverlappedResult(pipe, &overlapped, &bytes, TRUE) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

std::unique_ptr<CopyChannelServer> CopyChannelServer::Create() {
    const std::optional<std::wstring> name = NewName();
    if (!name) return nullptr;
    // One instance, made by us first, local clients only; the default
    // security lets this account and the system in, the elevated copy being
    // this account too.
    HANDLE pipe = CreateNamedPipeW(PipePath(*name).c_str(),
                                   PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                   1, 0, kLongestMessage * sizeof(wchar_t), 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return nullptr;
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr) {
        CloseHandle(pipe);
        return nullptr;
    }
    return std::unique_ptr<CopyChannelServer>(new CopyChannelServer(*name, pipe, event));
}

CopyChannelServer::CopyChannelServer(std::wstring name, HANDLE pipe, HANDLE event)
    : name_(std::move(name)), pipe_(pipe), event_(event) {}

CopyChannelServer::~CopyChannelServer() {
    CloseHandle(pipe_);
    CloseHandle(event_);
}

void CopyChannelServer::Serve(HANDLE copy, const std::function<void(std::wstring_view)>& received,
                              const std::function<void(unsigned long)>& refused) {
    const DWORD copyId = GetProcessId(copy);
    OVERLAPPED overlapped{};
    overlapped.hEvent = event_;
    // Listening, until the copy itself connects or ends.
    for (;;) {
        ResetEvent(event_);
        if (!ConnectNamedPipe(pipe_, &overlapped)) {
            const DWORD error = GetLastError();
            if (error == ERROR_IO_PENDING) {
                HANDLE either[] = {event_, copy};
                if (WaitForMultipleObjects(2, either, FALSE, INFINITE) != WAIT_OBJECT_0) {
                    CancelIo(pipe_);
                    DWORD ignored = 0;
                    GetOverlappedResult(pipe_, &overlapped, &ignored, TRUE);
                    return;
                }
                DWORD ignored = 0;
                if (!GetOverlappedResult(pipe_, &overlapped, &ignored, FALSE)) continue;
            } else if (error != ERROR_PIPE_CONNECTED) {
                return;
            }
        }
        ULONG client = 0;
        // The copy's handle is held, so its id cannot pass to another process meanwhile.
        if (GetNamedPipeClientProcessId(pipe_, &client) && client == copyId) break;
        refused(client);
        DisconnectNamedPipe(pipe_);
    }
    // Reading, until the copy closes its end: at its exit at the latest.
    std::vector<wchar_t> buffer(kLongestMessage);
    bool tooLong = false;
    for (;;) {
        ResetEvent(event_);
        DWORD bytes = 0;
        const BOOL done = ReadFile(pipe_, buffer.data(), kLongestMessage * sizeof(wchar_t), &bytes, &overlapped);
        const DWORD error = Finish(pipe_, overlapped, done, bytes);
        if (error == ERROR_MORE_DATA) {
            tooLong = true;  // the rest of the message follows, and goes with it
            continue;
        }
        if (error != ERROR_SUCCESS) break;
        if (!tooLong) received(std::wstring_view(buffer.data(), bytes / sizeof(wchar_t)));
        tooLong = false;
    }
    DisconnectNamedPipe(pipe_);
}

std::unique_ptr<CopyChannelClient> CopyChannelClient::Connect(const std::wstring& name) {
    const std::wstring path = PipePath(name);
    // Busy while the starter cuts off someone else; a few seconds at most.
    for (int attempt = 0; attempt < 50; ++attempt) {
        HANDLE pipe = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) {
            if (GetFileType(pipe) == FILE_TYPE_PIPE)
                return std::unique_ptr<CopyChannelClient>(new CopyChannelClient(pipe));
            CloseHandle(pipe);
            return nullptr;
        }
        if (GetLastError() != ERROR_PIPE_BUSY) return nullptr;
        WaitNamedPipeW(path.c_str(), 100);
    }
    return nullptr;
}

CopyChannelClient::~CopyChannelClient() {
    CloseHandle(pipe_);
}

bool CopyChannelClient::Send(const std::wstring& message) {
    // Whole or not at all: a message cut short could name another folder.
    // The handle is synchronous: calls from two threads take turns, each
    // writing one message.
    if (message.size() > kLongestMessage) return false;
    const DWORD bytes = static_cast<DWORD>(message.size() * sizeof(wchar_t));
    DWORD written = 0;
    return WriteFile(pipe_, message.data(), bytes, &written, nullptr) && written == bytes;
}

}  // namespace oru::platform::win32
