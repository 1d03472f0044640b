#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "install/install_sequence.h"
#include "payload/errors.h"
#include "platform/sound.h"
#include "ui/application.h"
#include "wizard/wizard_services.h"

namespace oru::install {

// Everything the step touches, recorded in one list in the order it happened.
struct World final : platform::ProcessTable,
                     platform::WindowMessages,
                     platform::Sleeper,
                     platform::Automation,
                     InstallerHost,
                     ui::MessageBoxes,
                     platform::Sound,
                     wizard::ProductStarter {
    std::vector<std::wstring> log;
    std::vector<std::string> running;  // programs with one copy each
    std::optional<std::wstring> parentFolder = L"C:\\Temp\\";
    std::optional<std::int32_t> exitCode = 0;  // nothing: the installer is not started
    bool failWrite = false;

    struct Process final : platform::IProcess {
        Process(World& w, std::string n) : world(w), name(std::move(n)) {}
        bool Close() override { return End(L"close "); }
        bool Quit() override { return End(L"quit "); }
        bool Exit_(std::uint32_t) override { return End(L"exit "); }
        bool Terminate(std::uint32_t) override { return End(L"terminate "); }
        bool End(const std::wstring& how) {
            world.log.push_back(how + std::wstring(name.begin(), name.end()));
            std::erase(world.running, name);
            return true;
        }
        World& world;
        std::string name;
    };
    struct List final : platform::IProcesses {
        int ItemCount() const override { return static_cast<int>(items.size()); }
        platform::IProcess& Items(int i) override { return *items.at(static_cast<std::size_t>(i)); }
        std::vector<std::unique_ptr<Process>> items;
    };
    std::unique_ptr<platform::IProcesses> Processes(const std::string& name) override {
        auto list = std::make_unique<List>();
        for (const auto& program : running) {
            if (program == name) list->items.push_back(std::make_unique<Process>(*this, program));
        }
        return list;
    }
    Handle FindTopLevelWindow(const std::wstring&) override { return 0; }
    bool Post(Handle, unsigned, std::uintptr_t, std::intptr_t) override { return true; }
    void Sleep(unsigned ms) override { log.push_back(L"sleep " + std::to_wstring(ms)); }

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
        std::optional<std::int32_t> RunAndWait(const std::wstring& commandLine, std::uint16_t show,
                                               bool wait) override {
            world.log.push_back(L"run " + commandLine + L" (program " + path + L", show " + std::to_wstring(show) +
                                (wait ? L", wait)" : L")"));
            return world.exitCode;
        }
        World& world;
        std::wstring path;
    };
    std::optional<std::wstring> PrivateFolderParent() override { return parentFolder; }
    std::uint64_t UniqueNumber() override { return 0xABCDEF; }
    std::unique_ptr<ExtractedInstaller> Extract(const std::wstring& folder, const std::wstring& fileName,
                                                std::span<const std::uint8_t> bytes) override {
        if (failWrite) throw FileCreateError("C:\\Temp\\x\\setup_oru_.exe", "Disco cheio.");
        log.push_back(L"write " + folder + L"\\" + fileName + L" " + std::to_wstring(bytes.size()) + L" bytes");
        return std::make_unique<File>(*this, folder + L"\\" + fileName);
    }

    void ShowMessage(const std::wstring& text) override { log.push_back(L"message " + text); }
    void DefaultBeep() override {}
    void Start(wizard::ProgramKind, const std::wstring&) override {}
};

}  // namespace oru::install
