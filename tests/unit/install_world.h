#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "install/install_run.h"
#include "payload/errors.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_sound.h"
#include "support/utf8_text.h"
#include "ui/application.h"
#include "wizard/wizard_services.h"

namespace oru::install {

// Everything an install touches, recorded in one list in the order it happened.
struct World final : platform::Automation,
                     InstallerHost,
                     ui::MessageBoxes,
                     wizard::ProductStarter,
                     platform::ProcessTable {
    std::vector<std::wstring> log;
    platform::fake::FakeProcesses processes{log};
    platform::fake::FakeSound sound;
    std::optional<std::wstring> parentFolder = L"C:\\Temp\\";
    std::optional<std::int32_t> exitCode = 0;  // nothing: the installer is not started
    bool failWrite = false;
    // The running programs cannot be listed, so the stop step throws; stopTries counts its tries.
    bool failStop = false;
    int stopTries = 0;
    // The written installer cannot be run (it was changed after it was written), so the run step throws.
    bool failRun = false;
    bool elevated = true;
    // The folders there are, each with who may change it; a drive's root is always there.
    std::map<std::wstring, FolderAccess> folders;
    // The system's reason for refusing to make any folder, when it does.
    std::string folderRefusal;
    bool failFirewall = false;  // as on a PC whose firewall service is off

    struct Entry final : platform::AutomationObject {
        explicit Entry(World& w) : world(w) {}
        std::unique_ptr<platform::AutomationObject> GetObject(const std::wstring&) override {
            return std::make_unique<Entry>(world);
        }
        void PutString(const std::wstring& property, const std::wstring& value) override {
            if (property == L"Name") name = value;
            if (property == L"ProcessImageFileName") path = value;
        }
        void PutInt32(const std::wstring&, std::int32_t) override {}
        void PutBool(const std::wstring&, bool) override {}
        void CallWithObject(const std::wstring&, platform::AutomationObject& a) override {
            auto& entry = static_cast<Entry&>(a);
            if (world.failFirewall) throw std::runtime_error("the firewall service is not running");
            world.log.push_back(L"firewall " + entry.name + L" " + entry.path);
        }
        World& world;
        std::wstring name;
        std::wstring path;
    };
    std::unique_ptr<platform::AutomationObject> Create(const std::wstring&) override {
        return std::make_unique<Entry>(*this);
    }

    struct File final : ExtractedInstaller {
        File(World& w, std::wstring p) : world(w), path(std::move(p)) {}
        ~File() override { world.log.push_back(L"remove " + path); }
        const std::wstring& Path() const override { return path; }
        std::optional<std::int32_t> RunAndWait(const std::wstring& commandLine) override {
            if (world.failRun) {
                throw payload::FileCreateError(support::WideToUtf8(path), "O arquivo foi alterado depois de gravado.");
            }
            world.log.push_back(L"run " + commandLine + L" (program " + path + L")");
            return world.exitCode;
        }
        World& world;
        std::wstring path;
    };
    std::optional<std::wstring> PrivateFolderParent() override { return parentFolder; }
    std::uint64_t UniqueNumber() override { return 0xABCDEF; }
    std::unique_ptr<ExtractedInstaller> Extract(const std::wstring& folder, const std::wstring& fileName,
                                                std::span<const std::uint8_t> bytes) override {
        if (failWrite) throw payload::FileCreateError("C:\\Temp\\x\\setup_oru_.exe", "Disco cheio.");
        log.push_back(L"write " + folder + L"\\" + fileName + L" " + std::to_wstring(bytes.size()) + L" bytes");
        return std::make_unique<File>(*this, folder + L"\\" + fileName);
    }

    std::unique_ptr<platform::IProcesses> Processes(const std::string& name) override {
        if (!failStop) return processes.Processes(name);
        ++stopTries;
        throw std::runtime_error("the running programs could not be listed");
    }

    bool Elevated() const override { return elevated; }
    FolderMaking MakeFolder(const std::wstring& folder, const FolderAccess& access) override {
        if (!folderRefusal.empty()) return {FolderMaking::Result::Failed, folderRefusal};
        if (folders.contains(folder)) return {FolderMaking::Result::AlreadyThere, "Já existe."};
        const std::wstring above = folder.substr(0, folder.rfind(L'\\'));
        if (above.size() > 2 && !folders.contains(above)) return {FolderMaking::Result::ParentMissing, "Não achado."};
        log.push_back(L"make folder " + folder);
        folders[folder] = access;
        return {};
    }
    FolderAccess ReadAccess(const std::wstring& path) override { return folders.at(path); }

    void ShowMessage(const std::wstring& text) override {
        log.push_back(L"message " + text);
        if (auto meanwhile = std::exchange(whileMessageShown, nullptr)) meanwhile();
    }
    void CloseMessages() override { log.push_back(L"messages closed"); }
    // What happens once while the next message is shown.
    std::function<void()> whileMessageShown;
    void Start(wizard::ProgramKind, const std::wstring&) override {}
};

// A carried installer, empty, that fails its check, or only its load, with
// the reason given.
class TestInstaller final : public CarriedInstaller {
public:
    struct Damage {
        std::string atCheck;
        std::string atLoad;
    };
    explicit TestInstaller(Damage damage = {}) : damage_(std::move(damage)) {}

    std::uint64_t Check() const override {
        if (!damage_.atCheck.empty()) throw std::runtime_error(damage_.atCheck);
        return 0;
    }
    std::unique_ptr<payload::TLMDGenericListItem> Load() const override {
        if (!damage_.atLoad.empty()) throw std::runtime_error(damage_.atLoad);
        return std::make_unique<payload::TLMDGenericListItem>();
    }

private:
    Damage damage_;
};

inline std::shared_ptr<const CarriedInstaller> SoundInstaller() {
    return std::make_shared<TestInstaller>();
}

inline std::shared_ptr<const CarriedInstaller> DamagedInstaller(std::string reason) {
    return std::make_shared<TestInstaller>(TestInstaller::Damage{std::move(reason), {}});
}

// The install services over a world, each long step run by runner.
struct WorldServices {
    WorldServices(World& world, BackgroundRunner& runner, platform::Log& log)
        : stop{world, world.processes, world.processes, log}, install{stop, world, world, runner, log} {}
    StopServices stop;
    InstallServices install;
};

}  // namespace oru::install
