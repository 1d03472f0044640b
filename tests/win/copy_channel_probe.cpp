// The channel between the copy without rights and its elevated copy, under
// attack from a third process while the prompt would show:
//   copy_channel_probe serve            the test: prints "ok: ..." or "FAIL: ..."
//   copy_channel_probe copy NAME ID     the real elevated copy's side, once process ID ended
//   copy_channel_probe intrude NAME     connects and closes at once
//   copy_channel_probe forge NAME       connects and sends a forged start
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/copy_channel.h"
#include "platform/win32/unique_handle.h"
#include "support/win32/local_memory.h"

using oru::platform::win32::CopyChannelClient;
using oru::platform::win32::CopyChannelServer;
using oru::platform::win32::StartedProcess;
using oru::platform::win32::UniqueHandle;
using oru::support::win32::LocalMemory;

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) ++failures;
}

std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Starts this program with a command; its process, or none.
PROCESS_INFORMATION Start(const std::wstring& command, const std::wstring& name) {
    std::wstring commandLine = L"\"" + OwnPath() + L"\" " + command + L" " + name;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    return process;
}

// Waits for a process of this program, 20 seconds at most: its id, or 0 when it failed.
DWORD Finished(PROCESS_INFORMATION process) {
    const StartedProcess started(process);
    if (!started.process) return 0;
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    return code == 0 ? process.dwProcessId : 0;
}

// An intruder's connection, as any process of the desktop could try it,
// waiting while the pipe is busy.
UniqueHandle Intrude(const std::wstring& name) {
    const std::wstring path = L"\\\\.\\pipe\\" + name;
    for (int attempt = 0; attempt < 100; ++attempt) {
        UniqueHandle pipe(
            CreateFileW(path.c_str(), GENERIC_WRITE | READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (pipe) return pipe;
        WaitNamedPipeW(path.c_str(), 100);
    }
    return UniqueHandle();
}

// The pipe's rights as the intruder reads them: every account let in has
// an ACE; "WD" is everyone, "AN" anonymous callers.
std::wstring RightsOf(HANDLE pipe) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return L"(unreadable)";
    }
    const LocalMemory<void> heldDescriptor(descriptor);
    wchar_t* text = nullptr;
    std::wstring rights = L"(unreadable)";
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                             &text, nullptr)) {
        const LocalMemory<wchar_t> heldText(text);
        rights = text;
    }
    return rights;
}

int Serve() {
    const auto server = CopyChannelServer::Create();
    Check(server != nullptr, "the pipe is made");
    if (!server) return 1;
    const std::wstring& name = server->Name();

    // Before the starter listens: an intruder connects, reads the rights, and closes.
    const DWORD closer = Finished(Start(L"intrude", name));
    Check(closer != 0, "an intruder connects and closes before the starter listens");

    // While the starter listens and the copy has not come yet: an intruder
    // sends a forged start. The copy comes once it has gone.
    const PROCESS_INFORMATION forging = Start(L"forge", name);
    PROCESS_INFORMATION copy = Start(L"copy", name + L" " + std::to_wstring(forging.dwProcessId));
    Check(forging.hProcess != nullptr && copy.hProcess != nullptr, "the intruder and the copy start");
    if (copy.hProcess == nullptr) return 1;
    std::vector<std::wstring> received;
    std::vector<unsigned long> refused;
    server->Serve(
        copy.hProcess, [&](std::wstring_view message) { received.emplace_back(message); },
        [&](unsigned long intruder) {
            std::printf("refused process %lu\n", intruder);
            refused.push_back(intruder);
        });
    const DWORD forger = Finished(forging);
    const bool copySent = Finished(copy) != 0;

    for (const std::wstring& message : received) std::printf("received: %ls\n", message.c_str());
    Check(forger != 0, "an intruder connects and sends a forged start while the starter listens");
    Check(copySent, "the copy connects and sends its messages");
    Check(received == std::vector<std::wstring>{L"Lfrom the copy", L"S1C:\\Oru"},
          "the copy's messages get through, and only those");
    Check(refused.size() == 2, "both intruders are refused and told");
    Check(std::find(refused.begin(), refused.end(), forger) != refused.end(), "the forger is refused by its id");
    return failures == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"serve") return Serve();
    if (argc < 3) return 2;
    const std::wstring name = argv[2];
    if (command == L"copy") {
        if (argc < 4) return 2;
        if (const UniqueHandle forger(OpenProcess(SYNCHRONIZE, FALSE, std::wcstoul(argv[3], nullptr, 10))); forger) {
            WaitForSingleObject(forger.get(), 20000);
        }
        const auto channel = CopyChannelClient::Connect(name);
        return channel && channel->Send(L"Lfrom the copy") && channel->Send(L"S1C:\\Oru") ? 0 : 1;
    }
    const UniqueHandle pipe = Intrude(name);
    if (!pipe) return 1;
    if (command == L"intrude") {
        const std::wstring rights = RightsOf(pipe.get());
        std::printf("the pipe's rights: %ls\n", rights.c_str());
        // Everyone ("WD") and anonymous callers ("AN") have no entry.
        const bool closed = rights.find(L"D:") == 0 && rights.find(L";WD)") == std::wstring::npos &&
                            rights.find(L";AN)") == std::wstring::npos;
        return closed ? 0 : 3;
    }
    if (command == L"forge") {
        const std::wstring forged = L"S2C:\\Evil";
        DWORD written = 0;
        WriteFile(pipe.get(), forged.data(), static_cast<DWORD>(forged.size() * sizeof(wchar_t)), &written, nullptr);
        return 0;
    }
    return 2;
}
