#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "install/installer_file_error.h"

// Every text the wizard, its folder picker and the small window of /silent
// show, in one place per language (texts_pt_br.cpp). The code that lays out a
// window or tells the user something names the text here; the end-to-end
// drivers read their expected texts from here too.
namespace oru::wizard {
inline namespace texts {

// The title of every window and message box of the program.
extern const wchar_t* const kApplicationTitle;

// The bottom bar. The next button shows its accelerator only until the first
// page change.
extern const wchar_t* const kNextCaption;
extern const wchar_t* const kNextCaptionLater;
extern const wchar_t* const kInstallCaption;
extern const wchar_t* const kFinishCaption;
extern const wchar_t* const kBackCaption;
extern const wchar_t* const kCancelCaption;

// Page 0, the welcome; version is the carried installer's as the wizard
// shows it (ShownVersion).
extern const wchar_t* const kProductHeading;
std::wstring WelcomeText(const std::wstring& version);

// Page 1, the destination and the mode.
extern const wchar_t* const kDestinationHeading;
extern const wchar_t* const kDestinationHint;
// What a screen reader calls the folder box.
extern const wchar_t* const kFolderFieldName;
extern const wchar_t* const kBrowseCaption;
extern const wchar_t* const kServerCaption;
extern const wchar_t* const kLocalCaption;
extern const wchar_t* const kNetworkCaption;
extern const wchar_t* const kEmptyFolderMessage;
extern const wchar_t* const kUnsafeFolderMessage;
extern const wchar_t* const kNotWholePathMessage;
// The folder's drive ("Q:\") or share ("\\servidor\lojas\") is not there,
// on page 1 or when "Instalar!" is pressed.
std::wstring RootNotFoundMessage(const std::wstring& root);

// Page 2, the terms.
extern const wchar_t* const kTermsHeading;
extern const wchar_t* const kTermsHint;
extern const wchar_t* const kAgreeCaption;
// What a screen reader calls the terms' box.
extern const wchar_t* const kTermsName;
extern const wchar_t* const kMustAgreeMessage;
// The terms of service of version, one stored line each.
std::vector<std::wstring> TermsOfServiceLines(const std::wstring& version);

// Page 3, the end.
extern const wchar_t* const kFinishedHeading;
extern const wchar_t* const kRestartSentence;
// Below the heading; with restart, the installer asked for Windows to restart.
std::wstring FinishedText(bool restart);
extern const wchar_t* const kOpenProductCaption;

// The install step's phases, as the windows show them, and the wait before
// it for the check of the carried installer.
extern const wchar_t* const kCheckingPhase;
extern const wchar_t* const kClosingPhase;
extern const wchar_t* const kPreparingPhase;
extern const wchar_t* const kInstallingPhase;
// What a screen reader calls the moving bar beside the phase.
extern const wchar_t* const kProgressName;
// Why the window cannot be closed, and why Windows is asked to wait.
extern const wchar_t* const kInstallRunningMessage;

// The install step's failures.
extern const wchar_t* const kFolderTooLongMessage;
extern const wchar_t* const kNoTemporaryFolderMessage;
// An installer a setup ended part-way started is still running.
extern const wchar_t* const kEarlierInstallerRunningMessage;
extern const wchar_t* const kInstallerNotStartedMessage;
// Windows would not start the installer, with the system's error code.
std::wstring InstallerNotStartedMessage(std::uint32_t launchError);
// The installer ran and failed, with its exit code and what Inno Setup
// means by it.
std::wstring InstallerFailedMessage(std::int32_t exitCode);
extern const wchar_t* const kDamagedProgramMessage;
// The destination could not be made, for the system's reason.
std::wstring DestinationNotMadeMessage(const std::wstring& folder, const std::wstring& reason);
// A file could not be created, for the system's reason.
std::wstring FileNotCreatedMessage(const std::wstring& file, const std::wstring& reason);
// The user's words for the installer's file that was not as written.
std::wstring InstallerFileMessage(const std::wstring& file, install::InstallerFileFault fault);
// A step failed with an error that has only the log's English words.
std::wstring StepFailedMessage(const std::wstring& detail);
// A newer version of the product is installed than the carried installer's,
// each as it states itself.
std::wstring NewerVersionMessage(const std::wstring& installed, const std::wstring& carried);
// Follows a failure's message, before the log file's path.
extern const wchar_t* const kLogIsInText;

// The folder picker.
extern const wchar_t* const kFolderPickerTitle;
extern const wchar_t* const kPickerOkCaption;
extern const wchar_t* const kPickerCancelCaption;

}  // namespace texts
}  // namespace oru::wizard
