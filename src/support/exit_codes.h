#pragma once

// Every code the program ends with. Beside these it passes the product
// installer's own exit code through, so its own failures take Windows error
// codes that installers do not return for themselves.
namespace oru::support::exit_codes {

// Installed, or the wizard was left before installing, or the options were shown.
inline constexpr int kSuccess = 0;
// ERROR_INVALID_DATA: the installer carried inside the program is missing or damaged.
inline constexpr int kDamagedProgram = 13;
// ERROR_BAD_ARGUMENTS: an unknown option or a bad value; nothing was installed.
inline constexpr int kBadArguments = 160;
// ERROR_ELEVATION_REQUIRED: an unattended run could not get administrator rights.
inline constexpr int kElevationRequired = 740;
// ERROR_INSTALL_FAILURE: an unattended run could not prepare the installation
// (no usable temporary folder, the installer could not be written, an
// unexpected error); nothing was installed.
inline constexpr int kInstallFailure = 1603;
// ERROR_INSTALL_PACKAGE_OPEN_FAILED: the product installer could not be started.
inline constexpr int kInstallerNotStarted = 1619;

// Each code above with what it means to whoever reads /?, in its language.
struct Meaning {
    int code;
    const wchar_t* text;
};
inline constexpr Meaning kMeanings[] = {
    {kSuccess, L"Instalado, ou instalação cancelada pelo usuário."},
    {kDamagedProgram, L"O programa de instalação está danificado."},
    {kBadArguments, L"Opção desconhecida ou valor inválido; nada foi instalado."},
    {kElevationRequired, L"Sem direitos de administrador (modos silenciosos)."},
    {kInstallFailure, L"Não foi possível preparar a instalação (modos silenciosos)."},
    {kInstallerNotStarted, L"Não foi possível iniciar o instalador do Oru."},
};

}  // namespace oru::support::exit_codes
