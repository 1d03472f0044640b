#pragma once

// Every code the program ends with. Beside these it passes the product
// installer's own exit code through, so its own failures take Windows error
// codes that installers do not return for themselves.
namespace oru::support::exit_codes {

// Installed, or the options were shown.
inline constexpr int kSuccess = 0;
// ERROR_INVALID_DATA: the installer carried inside the program is missing or damaged.
inline constexpr int kDamagedProgram = 13;
// ERROR_INVALID_DRIVE: the folder's drive, or its share, does not exist on
// this PC (or cannot be reached from it); nothing was installed.
inline constexpr int kDriveNotFound = 15;
// ERROR_BAD_ARGUMENTS: an unknown option or a bad value; nothing was installed.
inline constexpr int kBadArguments = 160;
// ERROR_ELEVATION_REQUIRED: an unattended run could not get administrator rights.
inline constexpr int kElevationRequired = 740;
// ERROR_INSTALL_USEREXIT: the wizard was left before installing. Deployment
// tools read 0 as installed, which it was not.
inline constexpr int kUserExit = 1602;
// ERROR_INSTALL_FAILURE: an unattended run could not prepare the installation
// (no usable temporary folder, the installer could not be written, an
// unexpected error), or installed but could not register a firewall entry.
inline constexpr int kInstallFailure = 1603;
// ERROR_UNKNOWN_PRODUCT: /uninstall found nothing installed (no uninstall entry).
inline constexpr int kUnknownProduct = 1605;
// ERROR_INSTALL_ALREADY_RUNNING: another copy of the setup program is installing.
inline constexpr int kAlreadyRunning = 1618;
// ERROR_INSTALL_PACKAGE_OPEN_FAILED: the product installer could not be started.
inline constexpr int kInstallerNotStarted = 1619;
// ERROR_PRODUCT_VERSION: a newer version of the product is installed and
// /allowdowngrade was not given; nothing was stopped or written.
inline constexpr int kAnotherVersionInstalled = 1638;
// ERROR_SUCCESS_REBOOT_INITIATED and ERROR_SUCCESS_REBOOT_REQUIRED: the
// product installer succeeded and Windows must restart; passed on as they are.
inline constexpr int kRestartInitiated = 1641;
inline constexpr int kRestartRequired = 3010;

// An installer's code that means it succeeded.
constexpr bool IsSuccess(int code) {
    return code == kSuccess || code == kRestartRequired || code == kRestartInitiated;
}
constexpr bool NeedsRestart(int code) {
    return code == kRestartRequired || code == kRestartInitiated;
}

// Every code above, in the order /? lists them; app/texts says what each
// means to whoever reads it.
inline constexpr int kAll[] = {kSuccess,
                               kDamagedProgram,
                               kDriveNotFound,
                               kBadArguments,
                               kElevationRequired,
                               kUserExit,
                               kInstallFailure,
                               kUnknownProduct,
                               kAlreadyRunning,
                               kInstallerNotStarted,
                               kAnotherVersionInstalled,
                               kRestartInitiated,
                               kRestartRequired};

}  // namespace oru::support::exit_codes
