#include "install/stop_running_program.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "recording_log.h"

namespace oru::install {
namespace {

// A small model of the system: processes that end when asked unless told to
// resist, top-level windows by class, and a clock that only records.
struct FakeSystem final : platform::ProcessTable, platform::WindowMessages, platform::Sleeper {
    struct Process {
        std::string name;
        int id;
        std::set<std::string> resists;  // operations it survives
        bool alive = true;
    };

    class ProcessRef final : public platform::IProcess {
    public:
        ProcessRef(FakeSystem& system, Process& process) : system_(system), process_(process) {}
        bool Close() override { return Act("Close"); }
        bool Quit() override { return Act("Quit"); }
        bool Exit_(std::uint32_t code) override { return Act("Exit_(" + std::to_string(code) + ")"); }
        bool Terminate(std::uint32_t code) override { return Act("Terminate(" + std::to_string(code) + ")"); }

    private:
        bool Act(const std::string& operation) {
            system_.log.push_back(operation + " " + std::to_string(process_.id));
            const std::string kind = operation.substr(0, operation.find('('));
            if (process_.alive && !process_.resists.contains(kind)) process_.alive = false;
            return true;
        }
        FakeSystem& system_;
        Process& process_;
    };

    class List final : public platform::IProcesses {
    public:
        int ItemCount() const override { return static_cast<int>(items.size()); }
        platform::IProcess& Items(int index) override { return *items.at(static_cast<std::size_t>(index)); }
        std::vector<std::unique_ptr<ProcessRef>> items;
    };

    std::unique_ptr<platform::IProcesses> Processes(const std::string& name) override {
        ++listings;
        auto list = std::make_unique<List>();
        const auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
            return s;
        };
        for (auto& process : processes) {
            if (process.alive && lower(process.name) == lower(name)) {
                list->items.push_back(std::make_unique<ProcessRef>(*this, process));
            }
        }
        return list;
    }

    Handle FindTopLevelWindow(const std::wstring& className) override {
        const auto found = std::find(windowClasses.begin(), windowClasses.end(), className);
        return found == windowClasses.end() ? 0 : static_cast<Handle>(found - windowClasses.begin() + 1);
    }

    bool Post(Handle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        log.push_back("Post " + std::to_string(window) + " " + std::to_string(message) + " " + std::to_string(wParam) +
                      " " + std::to_string(lParam));
        if (serverEndsOnMessage) {
            for (auto& process : processes) process.alive = false;
        }
        return true;
    }

    void Sleep(unsigned milliseconds) override { sleeps.push_back(milliseconds); }

    std::vector<Process> processes;
    std::vector<std::wstring> windowClasses;
    bool serverEndsOnMessage = false;
    std::vector<std::string> log;
    std::vector<unsigned> sleeps;
    int listings = 0;
};

const std::set<std::string> kResistsAll = {"Close", "Quit", "Exit_", "Terminate"};

TEST(StopRunningProgram, BothPathsAsATable) {
    const struct {
        const char* name;
        std::wstring program;
        std::vector<FakeSystem::Process> processes;
        std::vector<std::wstring> windowClasses;
        bool serverEndsOnMessage;
        std::vector<std::string> log;
        std::vector<unsigned> sleeps;
        bool serverStopped;
        bool otherStopped;
        std::vector<int> survivors;
    } cases[] = {
        {"nothing running, server path: no wait at all", L"OruServ.exe", {}, {}, false, {}, {}, false, false, {}},
        {"nothing running, general path: still half a second",
         L"OruAdmin.exe",
         {},
         {},
         false,
         {},
         {500},
         false,
         false,
         {}},
        {"a server window without a process",
         L"OruServ.exe",
         {},
         {L"TkwServBaseClassName"},
         false,
         {"Post 1 22 0 0"},
         {2000},
         true,
         false,
         {}},
        {"both window classes, in order",
         L"ORUSERV.EXE",
         {},
         {L"TkwServBaseClassName_Oru", L"TkwServBaseClassName"},
         false,
         {"Post 2 22 0 0", "Post 1 22 0 0"},
         {2000, 2000},
         true,
         false,
         {}},
        {"the server ends after the message",
         L"oruserv.exe",
         {{"OruServ.exe", 1, kResistsAll}},
         {L"TkwServBaseClassName"},
         true,
         {"Post 1 22 0 0"},
         {2000},
         true,
         false,
         {}},
        {"each stage ends a server that resists the ones before",
         L"OruServ.exe",
         {{"OruServ.exe", 1, {"Close", "Quit"}}},
         {},
         false,
         {"Close 1", "Quit 1", "Exit_(0) 1"},
         {},
         true,
         false,
         {}},
        {"two server copies: only the first is acted on",
         L"OruServ.exe",
         {{"oruserv.exe", 1, kResistsAll}, {"OruServ.exe", 2, kResistsAll}},
         {},
         false,
         {"Close 1", "Quit 1", "Exit_(0) 1", "Terminate(0) 1"},
         {},
         true,
         false,
         {1, 2}},
        {"two admin copies: both closed, then the rest terminated",
         L"OruAdmin.exe",
         {{"OruAdmin.exe", 1, {}}, {"ORUADMIN.EXE", 2, {"Close"}}, {"OruServ.exe", 3, kResistsAll}},
         {L"TkwServBaseClassName"},
         false,
         {"Close 1", "Close 2", "Terminate(0) 2"},
         {500},
         false,
         true,
         {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem system;
        system.processes = c.processes;
        system.windowClasses = c.windowClasses;
        system.serverEndsOnMessage = c.serverEndsOnMessage;
        test::RecordingLog log;
        StopServices services{system, system, system, log};
        RunState state;
        StopRunningProgram(c.program, state, services);
        EXPECT_EQ(system.log, c.log);
        EXPECT_EQ(system.sleeps, c.sleeps);
        EXPECT_EQ(state.ServerStopped, c.serverStopped);
        EXPECT_EQ(state.OtherProgramStopped, c.otherStopped);
        std::vector<int> survivors;
        for (const auto& p : system.processes) {
            if (p.alive) survivors.push_back(p.id);
        }
        EXPECT_EQ(survivors, c.survivors);
    }
}

TEST(StopRunningProgram, FreshListsAndFlagsThatStaySet) {
    FakeSystem system;
    test::RecordingLog log;
    StopServices services{system, system, system, log};
    RunState state{true, true};
    StopRunningProgram(L"OruServ.exe", state, services);
    EXPECT_EQ(system.listings, 4) << "each attempt looks again";
    StopRunningProgram(L"OruAdmin.exe", state, services);
    EXPECT_EQ(system.listings, 6);
    EXPECT_TRUE(state.ServerStopped) << "nothing clears the flags";
    EXPECT_TRUE(state.OtherProgramStopped);
}

// An administrator reading the log learns what ran and what was done to it.
TEST(StopRunningProgram, TheLogTellsWhatWasFoundAndHowItWasStopped) {
    const struct {
        const char* name;
        std::wstring program;
        std::vector<FakeSystem::Process> processes;
        std::vector<std::wstring> windowClasses;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"nothing running", L"OruAdmin.exe", {}, {}, {L"OruAdmin.exe: not running"}},
        {"no server", L"OruServ.exe", {}, {}, {L"OruServ.exe: not running"}},
        {"one admin copy closes, the other is terminated",
         L"OruAdmin.exe",
         {{"OruAdmin.exe", 1, {}}, {"OruAdmin.exe", 2, {"Close"}}},
         {},
         {L"OruAdmin.exe: copy 1 of 2 asked to close", L"OruAdmin.exe: copy 2 of 2 asked to close",
          L"OruAdmin.exe: still running after 500 ms, terminated"}},
        {"a server that resists closing",
         L"OruServ.exe",
         {{"OruServ.exe", 1, {"Close", "Quit"}}},
         {L"TkwServBaseClassName"},
         {L"OruServ.exe: window TkwServBaseClassName told the session is ending",
          L"OruServ.exe: running, asked to close", L"OruServ.exe: running, told to quit",
          L"OruServ.exe: running, made to exit", L"OruServ.exe: no longer running"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem system;
        system.processes = c.processes;
        system.windowClasses = c.windowClasses;
        test::RecordingLog log;
        StopServices services{system, system, system, log};
        RunState state;
        StopRunningProgram(c.program, state, services);
        EXPECT_EQ(log.lines, c.lines);
    }
}

}  // namespace
}  // namespace oru::install
