#pragma once

// Every code the program ends with. Beside these it passes the product
// installer's own exit code through, so its own failures take Windows error
// codes that installers do not return for themselves.
namespace oru::support::exit_codes {

// Installed, or the options were shown.
inline constexpr int kSuccess = 0;
// ERROR_INVALID_DATA: the installer carried inside the program is missing or damaged.
inline constexpr int kDamagedProgram = 13;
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
// ERROR_INSTALL_ALREADY_RUNNING: another copy of the setup program is installing.
inline constexpr int kAlreadyRunning = 1618;
// ERROR_INSTALL_PACKAGE_OPEN_FAILED: the product installer could not be started.
inline constexpr int kInstallerNotStarted = 1619;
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

// Each code above with what it means to whoever reads /?, in its language.
struct Meaning {
    int code;
    const wchar_t* text;
};
inline constexpr Meaning kMeanings[] = {
    {kSuccess, L"Instalado."},
    {kDamagedProgram, L"O programa de instalação está danificado."},
    {kBadArguments, L"Opção desconhecida ou valor inválido; nada foi instalado."},
    {kElevationRequired, L"Sem direitos de administrador (modos silenciosos)."},
    {kUserExit, L"Instalação cancelada pelo usuário; nada foi instalado."},
    {kInstallFailure,
     L"Não foi possível preparar a instalação, ou uma entrada do firewall não foi registrada (modos silenciosos)."},
    {kAlreadyRunning, L"Outra cópia do programa de instalação está em execução; nada foi instalado."},
    {kInstallerNotStarted, L"Não foi possível iniciar o instalador do Oru."},
    {kRestartInitiated, L"Instalado; o instalador do Oru reinicia o Windows."},
    {kRestartRequired, L"Instalado; reinicie o computador para concluir a instalação."},
};

}  // namespace oru::support::exit_codes
