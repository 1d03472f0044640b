/*
 * Drives StopRunningProgram against a fake process list that writes every act and wait into one
 * journal, then compares the acts, the waits, the RunState flags and which copies survive. The
 * table shows two paths: the server, OruServ.exe matched in any case, is told through its window
 * classes, then only its first running copy is taken through close, quit, exit and terminate until
 * one ends it; any other program has every copy asked to close, then after 500 ms the rest
 * terminated. Other tests cover the listings taken, flags that stay set, and the log lines.
 */
#include "install/stop_running_program.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fake/fake_processes.h"
#include "platform/fake/recording_log.h"

namespace oru::install {
namespace {

using platform::fake::FakeProcesses;

// A system with the given programs running, recording what is done to them.
struct FakeSystem {
    // Each process entry names the program and the stages it survives; processesEndOnMessage lets
    // a process end once its window is told.
    explicit FakeSystem(std::vector<FakeProcesses::Process> running = {}, std::vector<std::wstring> windowClasses = {},
                        bool processesEndOnMessage = false) {
        processes.processes = std::move(running);
        processes.windowClasses = std::move(windowClasses);
        processes.processesEndOnMessage = processesEndOnMessage;
    }
    // The acts on processes and windows, without the waits.
    std::vector<std::wstring> Acts() const {
        std::vector<std::wstring> acts;
        // Waits are recorded as "sleep N" lines, so dropping them leaves the acts in order.
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(acts),
                     [](const std::wstring& line) { return !line.starts_with(L"sleep "); });
        return acts;
    }
    std::vector<unsigned> Sleeps() const {
        std::vector<unsigned> sleeps;
        for (const auto& line : journal) {
            // Skips the six characters of "sleep " before the number.
            if (line.starts_with(L"sleep ")) sleeps.push_back(static_cast<unsigned>(std::stoul(line.substr(6))));
        }
        return sleeps;
    }
    // The running copies, numbered from 1 in the order they were started.
    std::vector<int> Survivors() const {
        std::vector<int> survivors;
        for (std::size_t i = 0; i < processes.processes.size(); ++i) {
            // Index plus one, matching the order the entries were given in.
            if (processes.processes[i].alive) survivors.push_back(static_cast<int>(i + 1));
        }
        return survivors;
    }
    // One fake plays all three process-side services, so every act lands in the same journal.
    StopServices Services(platform::Log& log) { return {processes, processes, processes, log}; }

    // Declared before processes so it already exists when processes is built from it.
    std::vector<std::wstring> journal;
    FakeProcesses processes{journal};
};

// A process resisting every stage outlives all four, as the two-copy cases expect.
const std::set<std::string> kResistsAll = {"close", "quit", "exit", "terminate"};

TEST(StopRunningProgram, BothPathsAsATable) {
    // sleeps holds the waits in milliseconds; survivors the numbers of the copies still running
    // afterwards.
    const struct {
        const char* name;
        std::wstring program;
        std::vector<FakeProcesses::Process> processes;
        std::vector<std::wstring> windowClasses;
        bool serverEndsOnMessage;
        std::vector<std::wstring> acts;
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
         {L"post 1 22 0 0"},
         {2000},
         true,
         false,
         {}},
        {"both window classes, in order",
         L"ORUSERV.EXE",
         {},
         {L"TkwServBaseClassName_Oru", L"TkwServBaseClassName"},
         false,
         {L"post 2 22 0 0", L"post 1 22 0 0"},
         {2000, 2000},
         true,
         false,
         {}},
        {"the server ends after the message",
         L"oruserv.exe",
         {{"OruServ.exe", kResistsAll}},
         {L"TkwServBaseClassName"},
         true,
         {L"post 1 22 0 0"},
         {2000},
         true,
         false,
         {}},
        {"each stage ends a server that resists the ones before",
         L"OruServ.exe",
         {{"OruServ.exe", {"close", "quit"}}},
         {},
         false,
         {L"close OruServ.exe", L"quit OruServ.exe", L"exit OruServ.exe (0)"},
         {},
         true,
         false,
         {}},
        {"two server copies: only the first is acted on",
         L"OruServ.exe",
         {{"oruserv.exe", kResistsAll}, {"OruServ.exe", kResistsAll}},
         {},
         false,
         {L"close oruserv.exe", L"quit oruserv.exe", L"exit oruserv.exe (0)", L"terminate oruserv.exe (0)"},
         {},
         true,
         false,
         {1, 2}},
        {"two admin copies: both closed, then the rest terminated",
         L"OruAdmin.exe",
         {{"OruAdmin.exe", {}}, {"ORUADMIN.EXE", {"close"}}, {"OruServ.exe", kResistsAll}},
         {L"TkwServBaseClassName"},
         false,
         {L"close OruAdmin.exe", L"close ORUADMIN.EXE", L"terminate ORUADMIN.EXE (0)"},
         {500},
         false,
         true,
         {3}},
    };
    // In the table, a server window with no process still counts as the server stopped, each
    // window told adds a 2000 ms wait, a second server copy is never touched, and the general path
    // waits 500 ms even with nothing to stop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem system(c.processes, c.windowClasses, c.serverEndsOnMessage);
        platform::fake::RecordingLog log;
        StopServices services = system.Services(log);
        // A fresh RunState per case, so no flag carries over from the case before.
        RunState state;
        StopRunningProgram(c.program, state, services);
        EXPECT_EQ(system.Acts(), c.acts);
        EXPECT_EQ(system.Sleeps(), c.sleeps);
        // ServerStopped follows the server path even when a copy survives, as in the two-copy
        // case.
        EXPECT_EQ(state.ServerStopped, c.serverStopped);
        EXPECT_EQ(state.OtherProgramStopped, c.otherStopped);
        EXPECT_EQ(system.Survivors(), c.survivors);
    }
}

TEST(StopRunningProgram, EachAttemptTakesAFreshList) {
    FakeSystem system;
    platform::fake::RecordingLog log;
    StopServices services = system.Services(log);
    RunState state;
    StopRunningProgram(L"OruServ.exe", state, services);
    // The server path with nothing running lists the processes four times and the general path
    // twice more, so no attempt reuses an earlier list.
    EXPECT_EQ(system.processes.listings, 4);
    StopRunningProgram(L"OruAdmin.exe", state, services);
    EXPECT_EQ(system.processes.listings, 6);
}

// A later look that finds nothing does not undo what an earlier one stopped.
TEST(StopRunningProgram, TheFlagsStaySetWhenNothingIsFoundLater) {
    // Both programs running, neither resisting any stage.
    FakeSystem system(std::vector<FakeProcesses::Process>{{"OruServ.exe", {}}, {"OruAdmin.exe", {}}});
    platform::fake::RecordingLog log;
    StopServices services = system.Services(log);
    RunState state;
    StopRunningProgram(L"OruAdmin.exe", state, services);
    StopRunningProgram(L"OruServ.exe", state, services);
    // Both flags must be set before the second round, or the test would prove nothing.
    ASSERT_TRUE(state.ServerStopped && state.OtherProgramStopped);
    StopRunningProgram(L"OruAdmin.exe", state, services);
    StopRunningProgram(L"OruServ.exe", state, services);
    EXPECT_TRUE(state.ServerStopped);
    EXPECT_TRUE(state.OtherProgramStopped);
}

// An administrator reading the log learns what ran and what was done to it.
TEST(StopRunningProgram, TheLogTellsWhatWasFoundAndHowItWasStopped) {
    const struct {
        const char* name;
        std::wstring program;
        std::vector<FakeProcesses::Process> processes;
        std::vector<std::wstring> windowClasses;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"nothing running", L"OruAdmin.exe", {}, {}, {L"OruAdmin.exe: not running"}},
        {"no server", L"OruServ.exe", {}, {}, {L"OruServ.exe: not running"}},
        {"one admin copy closes, the other is terminated",
         L"OruAdmin.exe",
         {{"OruAdmin.exe", {}}, {"OruAdmin.exe", {"close"}}},
         {},
         {L"OruAdmin.exe: copy 1 of 2 asked to close", L"OruAdmin.exe: copy 2 of 2 asked to close",
          L"OruAdmin.exe: still running after 500 ms, terminated"}},
        {"a server that resists closing",
         L"OruServ.exe",
         {{"OruServ.exe", {"close", "quit"}}},
         {L"TkwServBaseClassName"},
         {L"OruServ.exe: window TkwServBaseClassName told the session is ending",
          L"OruServ.exe: running, asked to close", L"OruServ.exe: running, told to quit",
          L"OruServ.exe: running, made to exit", L"OruServ.exe: no longer running"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem system(c.processes, c.windowClasses);
        platform::fake::RecordingLog log;
        StopServices services = system.Services(log);
        RunState state;
        StopRunningProgram(c.program, state, services);
        // The log names copies as "copy i of n" and reports each stage the server reached.
        EXPECT_EQ(log.lines, c.lines);
    }
}

}  // namespace
}  // namespace oru::install
