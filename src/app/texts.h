#pragma once

#include <string>
#include <string_view>

// Every text of the program's entry that someone reads: its message boxes,
// /? and the exit codes' meanings there, and the faults of the installer it
// carries. One module per language; texts_pt_br.cpp is the program's only
// one. The log's lines are English and stay beside the code that writes them.
namespace oru::app::texts {

// Start-up's message boxes.
extern const wchar_t* const kRefusal;         // not an administrator
extern const wchar_t* const kAlreadyRunning;  // another copy is installing
// How /uninstall ended, for its message box when someone is there.
std::wstring UninstallEndedText(int exitCode);

// /?, in its order: the heading with the carried installer's version (empty
// when the build did not record it), each option's lines, the other setup
// programs' switches, then the exit codes.
std::wstring UsageHeading(const std::wstring& installerVersion);
// The lines of one option of the options' table, without the last line
// break, by the first of its names; empty for an option that has none.
std::wstring_view OptionHelp(std::wstring_view option);
extern const wchar_t* const kOtherSetupSwitches;
extern const wchar_t* const kExitCodesHeading;
// What an exit code of support/exit_codes.h means; empty for none of them.
std::wstring_view ExitCodeMeaning(int code);
// The line for every other code, which comes from the product installer.
extern const wchar_t* const kOtherExitCode;

// A command line the program could not take, shown before the usage.
std::wstring BadArgument(const std::wstring& argument);

// The carried installer's faults, as an exception carries them (UTF-8); the
// wizard shows them and the log writes them.
extern const char* const kInstallerNotInProgram;
extern const char* const kInstallerUnreadable;
extern const char* const kRecordChecksumMismatch;
extern const char* const kInstallerChecksumMismatch;

}  // namespace oru::app::texts
