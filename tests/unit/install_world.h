#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "install/fake/fake_installer_host.h"
#include "install/fake/test_installer.h"
#include "install/fake/test_runner.h"
#include "install/install_run.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/memory_folders.h"
#include "platform/fake/recording_automation.h"
#include "ui/fake/recording_messages.h"
#include "wizard/fake/recording_starter.h"

namespace oru::install {

using fake::DamagedInstaller;
using fake::SoundInstaller;
using fake::TestInstaller;

// The one list the world records into, made before the fakes that write to it.
struct WorldLog {
    std::vector<std::wstring> log;
};

// Everything an install touches, recorded in one list in the order it happened.
struct World final : WorldLog,
                     fake::FakeInstallerHost,
                     platform::ProcessTable,
                     platform::fake::RecordingAutomation,
                     ui::fake::RecordingMessages,
                     wizard::fake::RecordingStarter {
    World() : FakeInstallerHost(log) {
        onCall = [this](const Object& entry) {
            if (failFirewall) throw std::runtime_error("the firewall service is not running");
            log.push_back(L"firewall " + entry.Text(L"Name") + L" " + entry.Text(L"ProcessImageFileName"));
        };
        onShow = [this](const std::wstring& text) {
            log.push_back(L"message " + text);
            if (auto meanwhile = std::exchange(whileMessageShown, nullptr)) meanwhile();
        };
        onClose = [this] { log.push_back(L"messages closed"); };
        for (const wchar_t* drive : {L"C:\\", L"D:\\", L"E:\\", L"F:\\"}) drives.Add(drive);
    }

    platform::fake::FakeProcesses processes{log};
    // The computer's drives, C: to F:, and its shares, none at first.
    platform::fake::MemoryFolders drives;
    platform::fake::FakeSound sound;
    bool failFirewall = false;  // as on a PC whose firewall service is off
    // The running programs cannot be listed, so the stop step throws; stopTries counts its tries.
    bool failStop = false;
    int stopTries = 0;
    std::unique_ptr<platform::IProcesses> Processes(const std::string& name) override {
        if (!failStop) return processes.Processes(name);
        ++stopTries;
        throw std::runtime_error("the running programs could not be listed");
    }
    // What happens once while the next message is shown.
    std::function<void()> whileMessageShown;
};

// The install services over a world, each long step run by runner.
struct WorldServices {
    WorldServices(World& world, BackgroundRunner& runner, platform::Log& log)
        : stop{world, world.processes, world.processes, log}, install{stop, world, world, world.drives, runner, log} {}
    StopServices stop;
    InstallServices install;
};

}  // namespace oru::install
