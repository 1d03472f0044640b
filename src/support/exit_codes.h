#pragma once

// Every code the program ends with. Beside these it passes the product
// installer's own exit code through, so its own failures take Windows error
// codes that installers do not return for themselves.
namespace oru::exit_codes {

// Installed, or the wizard was left before installing.
inline constexpr int kSuccess = 0;
// ERROR_INVALID_DATA: the installer carried inside the program is missing or damaged.
inline constexpr int kDamagedProgram = 13;
// ERROR_INSTALL_PACKAGE_OPEN_FAILED: the product installer could not be started.
inline constexpr int kInstallerNotStarted = 1619;

}  // namespace oru::exit_codes
