#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/processes.h"

namespace oru::platform::fake {

// Running programs that end when asked unless told to resist, top-level
// windows by class, and a clock that only records. Every act goes to the
// journal in order: "close OruAdmin.exe", "quit …", "exit … (0)",
// "terminate … (0)", "post 1 22 0 0", "sleep 500".
class FakeProcesses final : public ProcessTable, public WindowMessages, public Sleeper {
public:
    struct Process {
        std::string name;
        std::set<std::string> resists;  // the acts it survives: "close", "quit", "exit", "terminate"
        bool alive = true;
    };

    explicit FakeProcesses(std::vector<std::wstring>& journal) : journal_(journal) {}

    // One more running copy of name that ends when first asked.
    void Start(std::string name) { processes.push_back({std::move(name), {}, true}); }

    std::unique_ptr<IProcesses> Processes(const std::string& name) override {
        ++listings;
        auto list = std::make_unique<List>();
        for (auto& process : processes) {
            if (process.alive && Lower(process.name) == Lower(name)) {
                list->items.push_back(std::make_unique<Copy>(*this, process));
            }
        }
        return list;
    }

    Handle FindTopLevelWindow(const std::wstring& className) override {
        const auto found = std::find(windowClasses.begin(), windowClasses.end(), className);
        return found == windowClasses.end() ? 0 : static_cast<Handle>(found - windowClasses.begin() + 1);
    }

    bool Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        journal_.push_back(L"post " + std::to_wstring(window) + L" " + std::to_wstring(message) + L" " +
                           std::to_wstring(wParam) + L" " + std::to_wstring(lParam));
        if (processesEndOnMessage) {
            for (auto& process : processes) process.alive = false;
        }
        return true;
    }

    void Sleep(unsigned milliseconds) override { journal_.push_back(L"sleep " + std::to_wstring(milliseconds)); }

    std::vector<Process> processes;
    std::vector<std::wstring> windowClasses;
    // A posted message ends every running copy.
    bool processesEndOnMessage = false;
    // How many snapshots were asked for.
    int listings = 0;

private:
    static std::string Lower(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }

    class Copy final : public IProcess {
    public:
        Copy(FakeProcesses& table, Process& process) : table_(table), process_(process) {}
        bool Close() override { return Act("close", L""); }
        bool Quit() override { return Act("quit", L""); }
        bool Exit_(std::uint32_t code) override { return Act("exit", L" (" + std::to_wstring(code) + L")"); }
        bool Terminate(std::uint32_t code) override { return Act("terminate", L" (" + std::to_wstring(code) + L")"); }

    private:
        bool Act(const std::string& act, const std::wstring& detail) {
            table_.journal_.push_back(std::wstring(act.begin(), act.end()) + L" " +
                                      std::wstring(process_.name.begin(), process_.name.end()) + detail);
            if (!process_.resists.contains(act)) process_.alive = false;
            return true;
        }
        FakeProcesses& table_;
        Process& process_;
    };

    struct List final : IProcesses {
        int ItemCount() const override { return static_cast<int>(items.size()); }
        IProcess& Items(int index) override { return *items.at(static_cast<std::size_t>(index)); }
        std::vector<std::unique_ptr<Copy>> items;
    };

    std::vector<std::wstring>& journal_;
};

}  // namespace oru::platform::fake
