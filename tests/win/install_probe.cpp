// Runs the process layer, StopRunningProgram and the firewall registration
// against the real system, printing what happened, for the Wine tests.
//   install_probe list NAME
//   install_probe close|quit|exit|terminate NAME     (on the first listed process)
//   install_probe stop NAME
//   install_probe firewall DISPLAY_NAME PATH
//   install_probe parent                             (where the private folder goes)
//   install_probe run PROGRAM COMMAND_LINE
//   install_probe abandon                            (leaves its private folder behind)
//   install_probe run-extracted PROGRAM [MOVE_FROM MOVE_TO]
//   install_probe extract                            (a private folder under the temporary folder)
//   install_probe removal-race ROUNDS                (an attacker renames the folder as it is removed)
// The last five act as an elevated setup, or as one without rights with --unelevated last.
#include <windows.h>

#include <objbase.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "install/firewall.h"
#include "install/install_command.h"
#include "install/stop_running_program.h"
#include "install/win32/run_and_wait.h"
#include "install/win32/win32_installer_host.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/com_automation.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_processes.h"
#include "support/ansi_text.h"
#include "support/utf8_text.h"

using namespace oru;
using platform::win32::UniqueHandle;

namespace {

// Runs one automation call and prints it, with whether it went through.
template <typename Action>
auto Print(const std::wstring& what, Action action) {
    try {
        auto result = action();
        std::printf("ok %s\n", support::WideToUtf8(what).c_str());
        return result;
    } catch (const std::exception& error) {
        std::printf("failed %s: %s\n", support::WideToUtf8(what).c_str(), error.what());
        throw;
    }
}

// Passes every call on and prints it.
class PrintingObject final : public platform::AutomationObject {
public:
    explicit PrintingObject(std::unique_ptr<platform::AutomationObject> inner) : inner_(std::move(inner)) {}
    std::unique_ptr<platform::AutomationObject> GetObject(const std::wstring& property) override {
        return std::make_unique<PrintingObject>(Print(L"get " + property, [&] { return inner_->GetObject(property); }));
    }
    void PutString(const std::wstring& property, const std::wstring& value) override {
        Print(L"put " + property, [&] { return (inner_->PutString(property, value), 0); });
    }
    void PutInt32(const std::wstring& property, std::int32_t value) override {
        Print(L"put " + property, [&] { return (inner_->PutInt32(property, value), 0); });
    }
    void PutBool(const std::wstring& property, bool value) override {
        Print(L"put " + property, [&] { return (inner_->PutBool(property, value), 0); });
    }
    void CallWithObject(const std::wstring& method, platform::AutomationObject& argument) override {
        Print(L"call " + method,
              [&] { return (inner_->CallWithObject(method, *static_cast<PrintingObject&>(argument).inner_), 0); });
    }
    void CallWithString(const std::wstring& method, const std::wstring& argument) override {
        Print(L"call " + method, [&] { return (inner_->CallWithString(method, argument), 0); });
    }

private:
    std::unique_ptr<platform::AutomationObject> inner_;
};

class PrintingAutomation final : public platform::Automation {
public:
    std::unique_ptr<platform::AutomationObject> Create(const std::wstring& progId) override {
        return std::make_unique<PrintingObject>(Print(L"create " + progId, [&] { return real_.Create(progId); }));
    }

private:
    platform::win32::ComAutomation real_;
};

// The attacker of removal-race: renames the private folder away as soon as
// the system lets it, and puts its own in its place.
struct Race {
    std::wstring folder;
    std::atomic<bool> removed{false};
    std::atomic<bool> won{false};
};

DWORD WINAPI Attack(void* context) {
    Race& race = *static_cast<Race*>(context);
    const std::wstring away = race.folder + L"-stolen";
    while (!race.won) {
        // One more try once the removal is over.
        const bool last = race.removed;
        if (MoveFileW(race.folder.c_str(), away.c_str())) {
            race.won = true;
            CreateDirectoryW(race.folder.c_str(), nullptr);
            const UniqueHandle planted(CreateFileW((race.folder + L"\\" + install::kInstallerFileName).c_str(),
                                                   GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        }
        if (last) break;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring command = argv[1];
    const bool named = argc > 2;
    platform::win32::Win32ProcessTable table;
    if (command == L"list" && named) {
        std::printf("count=%d\n", table.Processes(support::WideToAnsi(argv[2]))->ItemCount());
        return 0;
    }
    if (named && (command == L"close" || command == L"quit" || command == L"exit" || command == L"terminate")) {
        const auto list = table.Processes(support::WideToAnsi(argv[2]));
        if (list->ItemCount() == 0) {
            std::printf("count=0\n");
            return 1;
        }
        platform::IProcess& process = list->Items(0);
        const bool result = command == L"close"  ? process.Close()
                            : command == L"quit" ? process.Quit()
                            : command == L"exit" ? process.Exit_(0)
                                                 : process.Terminate(0);
        std::printf("result=%d\n", result);
        return 0;
    }
    if (command == L"stop" && named) {
        platform::win32::Win32WindowMessages windows;
        platform::win32::Win32Sleeper sleeper;
        platform::NullLog log;
        install::StopServices services{table, windows, sleeper, log};
        install::RunState state;
        const auto start = std::chrono::steady_clock::now();
        install::StopRunningProgram(argv[2], state, services);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        std::printf("ServerStopped=%d OtherProgramStopped=%d waited_ms=%lld\n", state.ServerStopped,
                    state.OtherProgramStopped, static_cast<long long>(elapsed));
        return 0;
    }
    if (command == L"firewall" && argc > 3) {
        const platform::win32::ComApartment com(COINIT_APARTMENTTHREADED);
        PrintingAutomation automation;
        platform::NullLog log;
        install::addApplicationToFirewall(argv[2], argv[3], automation, log);
        std::printf("returned\n");
        return 0;
    }
    // The host as an elevated setup has it, or as one without rights with --unelevated last.
    install::win32::Win32InstallerHost host(std::wstring(argv[argc - 1]) != L"--unelevated");
    if (command == L"parent") {
        const auto parent = host.PrivateFolderParent();
        std::printf("parent=%s\n", parent ? support::WideToUtf8(*parent).c_str() : "none");
        return 0;
    }
    if (command == L"run" && argc > 3) {
        const install::InstallerEnd end = install::win32::RunAndWait(argv[2], argv[3], L"");
        if (end.exitCode) std::printf("result=%d\n", *end.exitCode);
        if (!end.exitCode) std::printf("result=not started\n");
        if (end.launchError) std::printf("error=%lu\n", static_cast<unsigned long>(*end.launchError));
        return 0;
    }
    // A run ended while its installer runs: the folder and the file stay behind.
    if (command == L"abandon") {
        const std::wstring folder = install::PrivateFolderPath(host.PrivateFolderParent().value(), host.UniqueNumber());
        const auto file = host.Extract(folder, install::kInstallerFileName, std::vector<std::uint8_t>(10, 0x4D));
        std::printf("folder=%s\n", support::WideToUtf8(folder).c_str());
        std::fflush(stdout);
        ExitProcess(0);
    }
    // PROGRAM's bytes extracted and run as the installer, after an ancestor
    // of the private folder was moved away when asked.
    if (command == L"run-extracted" && named) {
        std::vector<std::uint8_t> bytes;
        {
            const UniqueHandle source(
                CreateFileW(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            bytes.resize(GetFileSize(source.get(), nullptr));
            DWORD got = 0;
            ReadFile(source.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        }
        const std::wstring folder = install::PrivateFolderPath(host.PrivateFolderParent().value(), host.UniqueNumber());
        const auto file = host.Extract(folder, install::kInstallerFileName, bytes);
        if (argc > 4 && std::wstring(argv[3]) != L"--unelevated") {
            std::printf("moved=%d\n", MoveFileW(argv[3], argv[4]) != FALSE);
        }
        const install::InstallerEnd end = file->RunAndWait(file->Path() + L" recorded");
        if (end.exitCode) std::printf("result=%d\n", *end.exitCode);
        if (!end.exitCode) std::printf("result=not started\n");
        if (end.launchError) std::printf("error=%lu\n", static_cast<unsigned long>(*end.launchError));
        return 0;
    }
    // What earlier runs left is cleared first, as a run does.
    if (command == L"extract") {
        host.ClearEarlierRuns(host.PrivateFolderParent().value());
        const std::wstring folder = install::PrivateFolderPath(host.PrivateFolderParent().value(), host.UniqueNumber());
        const std::vector<std::uint8_t> bytes(100000, 0x4D);
        std::wstring path;
        {
            const auto file = host.Extract(folder, install::kInstallerFileName, bytes);
            path = file->Path();
            std::printf("path=%s\n", support::WideToUtf8(path).c_str());
            std::printf("writable_while_held=%d\n", static_cast<bool>(UniqueHandle(CreateFileW(
                                                        path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                        nullptr, OPEN_EXISTING, 0, nullptr))));
            std::printf("deletable_while_held=%d\n", DeleteFileW(path.c_str()) != FALSE);
            const bool moved = MoveFileW(folder.c_str(), (folder + L"-moved").c_str()) != FALSE;
            std::printf("folder_movable_while_held=%d folder_deletable_while_held=%d\n", moved,
                        RemoveDirectoryW(folder.c_str()) != FALSE);
            // Delete access is there only when the holder shares it, so an open
            // that does not share it fails exactly when the holder has it.
            const UniqueHandle unshared(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            std::printf("folder_held_with_delete_access=%d\n", !unshared && GetLastError() == ERROR_SHARING_VIOLATION);
            const UniqueHandle reader(
                CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            std::printf("readable_while_held=%d\n", static_cast<bool>(reader));
            try {
                host.Extract(folder, install::kInstallerFileName, bytes);
                std::printf("second_extract=made\n");
            } catch (const std::exception& error) {
                std::printf("second_extract=refused\n");
            }
        }
        std::printf("file_left=%d folder_left=%d\n", GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES,
                    GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES);
        return 0;
    }
    // An attacker that renames the private folder away the moment it can,
    // and leaves a folder of its own with a file named like the installer,
    // while each of ROUNDS extracted installers is removed.
    if (command == L"removal-race" && named) {
        const int rounds = _wtoi(argv[2]);
        int stolen = 0;
        int nameLeft = 0;
        for (int round = 0; round < rounds; ++round) {
            const std::wstring folder =
                install::PrivateFolderPath(host.PrivateFolderParent().value(), host.UniqueNumber());
            auto file = host.Extract(folder, install::kInstallerFileName, std::vector<std::uint8_t>(10, 0x4D));
            Race race{folder};
            const UniqueHandle attacker(CreateThread(nullptr, 0, Attack, &race, 0, nullptr));
            // Let the attacker get going before the removal starts.
            Sleep(2);
            file.reset();
            race.removed = true;
            WaitForSingleObject(attacker.get(), INFINITE);
            if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) ++nameLeft;
            if (race.won) ++stolen;
            // What the attacker made goes, so that each round starts clean.
            DeleteFileW((folder + L"\\" + install::kInstallerFileName).c_str());
            RemoveDirectoryW(folder.c_str());
            RemoveDirectoryW((folder + L"-stolen").c_str());
        }
        std::printf("rounds=%d stolen=%d name_left=%d\n", rounds, stolen, nameLeft);
        return 0;
    }
    return 2;
}
