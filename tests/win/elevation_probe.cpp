// Prints what ElevationUtils answers on this system, or launches a program
// through RelaunchElevatedAndWait, as the entry does, for the Wine tests to check.
//   elevation_probe checks
//   elevation_probe runas PATH [PARAMETERS]
//   elevation_probe relaunch PATH PARAMETERS   (the same: this process's first argument is not "afterinst")
//   elevation_probe afterinst [MORE...]        (relaunches ORU_RELAUNCH_TARGET with "ELEV")
//   elevation_probe limited COMMAND [ARGS...]  (one of the above, run with the limited linked token)
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/elevation_utils.h"
#include "limited_token.h"
#include "platform/win32/unique_handle.h"
#include "support/ascii_text.h"

using namespace oru::app;

namespace {

bool Relaunched(const std::wstring& path, const std::wstring& parameters) {
    return ElevationUtils::RelaunchElevatedAndWait(path, parameters, [](HANDLE) {}).has_value();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"checks") {
        std::printf("IsVistaOrLater=%d\nIsLuaEnabled=%d\nIsUacActive=%d\nIsProcessElevated=%d\n",
                    ElevationUtils::IsVistaOrLater(), ElevationUtils::IsLuaEnabled(), ElevationUtils::IsUacActive(),
                    ElevationUtils::IsProcessElevated());
        return 0;
    }
    if (command == L"limited" && argc > 2) {
        std::wstring commandLine = L"\"" + ElevationUtils::OwnExecutablePath() + L"\"";
        for (int i = 2; i < argc; ++i) commandLine += std::wstring(L" ") + argv[i];
        PROCESS_INFORMATION started{};
        if (!e2e::StartWithLimitedToken(commandLine, started, true)) {
            std::printf("no limited token\n");
            return 1;
        }
        const oru::platform::win32::StartedProcess limited(started);
        WaitForSingleObject(limited.process.get(), INFINITE);
        DWORD code = 1;
        GetExitCodeProcess(limited.process.get(), &code);
        return static_cast<int>(code);
    }
    if (command == L"block" && argc > 2) {
        const std::wstring parameters = argc > 3 ? argv[3] : L"";
        const SHELLEXECUTEINFOW info = ElevationUtils::RunAsParameterBlock(nullptr, argv[2], parameters);
        std::printf("cbSize=%lu fMask=0x%lX verb=%ls parameters=%s directory=%s nShow=%d\n",
                    static_cast<unsigned long>(info.cbSize), static_cast<unsigned long>(info.fMask), info.lpVerb,
                    info.lpParameters == nullptr ? "null" : "set", info.lpDirectory == nullptr ? "null" : "set",
                    info.nShow);
        return 0;
    }
    if ((command == L"runas" || command == L"relaunch") && argc > 2) {
        const std::wstring parameters = argc > 3 ? argv[3] : L"";
        std::printf("started=%d\n", Relaunched(argv[2], parameters));
        return 0;
    }
    // Started as the program itself would be after an install: relaunch the
    // program named by ORU_RELAUNCH_TARGET with "ELEV", as the entry does.
    if (oru::support::EqualsIgnoringAsciiCase(command, L"afterinst")) {
        wchar_t target[MAX_PATH];
        if (GetEnvironmentVariableW(L"ORU_RELAUNCH_TARGET", target, MAX_PATH) == 0) return 2;
        std::printf("started=%d\n", Relaunched(target, L"ELEV"));
        return 0;
    }
    std::fprintf(stderr,
                 "usage: elevation_probe checks | block PATH [PARAMETERS] | runas PATH [PARAMETERS] | "
                 "relaunch PATH PARAMETERS | limited COMMAND [ARGS...]\n");
    return 2;
}
