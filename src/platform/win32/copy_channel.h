#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/starter_channel.h"
#include "platform/win32/unique_handle.h"

// The channel between the copy without rights and the elevated copy it
// starts: a named pipe that the first one makes and serves, under a fresh
// random name, one instance, local clients only, open to this account, the
// administrators and the system alone. It serves only a client whose process
// is the copy it started; any other is cut off, and the pipe listens again.
// The elevated copy connects for identification only, so the server cannot
// act as it.
namespace oru::platform::win32 {

class CopyChannelServer {
public:
    // A new pipe; nothing when it cannot be made.
    static std::unique_ptr<CopyChannelServer> Create();
    CopyChannelServer(const CopyChannelServer&) = delete;
    CopyChannelServer& operator=(const CopyChannelServer&) = delete;

    // The name the copy is given: "oru-setup-" and 32 hexadecimal digits.
    const std::wstring& Name() const { return name_; }

    // Until the process copy ends: each message that process sends goes to
    // received; a connection from any other process, even one already
    // closed, is cut and told to refused with that process's id (0 when
    // unknown), and nothing it sent is read.
    void Serve(HANDLE copy, const std::function<void(std::wstring_view)>& received,
               const std::function<void(unsigned long)>& refused);

private:
    enum class Wait { Client, Again, CopyEnded };
    CopyChannelServer(std::wstring name, UniqueHandle pipe, UniqueHandle event);
    Wait AwaitClient(HANDLE copy, OVERLAPPED& overlapped);
    std::wstring name_;
    UniqueHandle pipe_;
    UniqueHandle event_;
};

class CopyChannelClient final : public StarterChannel {
public:
    // Connects to the starter's pipe, waiting a few seconds while it is busy;
    // nothing when it cannot.
    static std::unique_ptr<CopyChannelClient> Connect(const std::wstring& name);
    CopyChannelClient(const CopyChannelClient&) = delete;
    CopyChannelClient& operator=(const CopyChannelClient&) = delete;

    bool Send(const std::wstring& message) override;

private:
    CopyChannelClient(UniqueHandle pipe, UniqueHandle event) : pipe_(std::move(pipe)), event_(std::move(event)) {}
    UniqueHandle pipe_;
    UniqueHandle event_;
    SRWLOCK turn_ = SRWLOCK_INIT;
    bool stopped_ = false;
};

}  // namespace oru::platform::win32
