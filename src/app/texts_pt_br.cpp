// The program entry's texts in Brazilian Portuguese.
#include "app/texts.h"

#include "support/exit_codes.h"

namespace oru::app::texts {
namespace {

namespace codes = support::exit_codes;

// An exit code paired with the Portuguese sentence /? shows for it.
struct Entry {
    int code;
    const wchar_t* text;
};

// Each option's lines in /?, by the first of its names in the options' table.
constexpr struct {
    // Matched exactly, with case, so "/SILENT" finds no lines.
    std::wstring_view option;
    // A tab separates the option from its description; "\n\t" continues the description on a
    // second line, as /mode does.
    std::wstring_view lines;
} kOptionHelp[] = {
    {L"/silent", L"/silent\tInstala sem perguntas; uma pequena janela mostra o andamento."},
    {L"/verysilent", L"/verysilent\tInstala sem mostrar janela alguma."},
    {L"/dir",
     L"/dir=\"PASTA\"\tPasta de instalação (sem ela: a da instalação anterior, ou C:\\Oru). "
     L"Uma pasta com espaços vai entre aspas."},
    {L"/mode",
     L"/mode=local|server|admin\n"
     L"\tModo de instalação: só este computador, servidor da rede ou estação de administração "
     L"(sem ele: o da instalação anterior, ou local)."},
    {L"/log",
     L"/log=\"ARQUIVO\"\tAcrescenta ao arquivo um registro de cada passo (UTF-8). Sem ela, o registro vai "
     L"para um arquivo novo Oru-Setup-AAAAMMDD-HHMMSS-XXXXXXXX.log (X: dígitos ao acaso) na pasta "
     L"temporária do usuário, ou em %windir%\\Temp com direitos de administrador; para lá vai também "
     L"quando o arquivo dado não pode ser usado, e diz por quê."},
    {L"/?", L"/? ou /help\tMostra esta ajuda."},
    {L"/uninstall",
     L"/uninstall\tDesinstala o Oru: fecha os seus programas, executa o desinstalador dele e remove as entradas do "
     L"firewall; com /silent ou /verysilent, sem mensagem alguma."},
    {L"/allowdowngrade",
     L"/allowdowngrade\tInstala mesmo quando uma versão mais nova do Oru já está instalada (sem ela, a "
     L"instalação é recusada com o código 1638)."},
};

// ExitCodeMeaning searches this linearly and returns the first entry whose code matches; the
// values come from support/exit_codes.h.
constexpr Entry kExitCodeMeanings[] = {
    {codes::kSuccess, L"Instalado."},
    {codes::kDamagedProgram, L"O programa de instalação está danificado."},
    {codes::kDriveNotFound,
     L"A unidade ou o compartilhamento da pasta não existe neste computador; nada foi instalado."},
    {codes::kBadArguments, L"Opção desconhecida ou valor inválido; nada foi instalado."},
    {codes::kElevationRequired, L"Sem direitos de administrador (modos silenciosos)."},
    {codes::kUserExit, L"Instalação cancelada pelo usuário; nada foi instalado."},
    {codes::kInstallFailure,
     L"Não foi possível preparar a instalação, ou uma entrada do firewall não foi registrada (modos silenciosos)."},
    {codes::kAlreadyRunning,
     L"Outra cópia do programa de instalação, ou o instalador que uma execução interrompida iniciou, está em "
     L"execução; nada foi instalado."},
    {codes::kInstallerNotStarted, L"Não foi possível iniciar o instalador do Oru."},
    {codes::kRestartInitiated, L"Instalado; o instalador do Oru reinicia o Windows."},
    {codes::kRestartRequired, L"Instalado; reinicie o computador para concluir a instalação."},
    {codes::kUnknownProduct, L"/uninstall: o Oru não está instalado neste computador."},
    {codes::kAnotherVersionInstalled,
     L"Uma versão mais nova do Oru já está instalada; nada foi instalado (veja /allowdowngrade)."},
};

}  // namespace

const wchar_t* const kRefusal =
    L"O instalador do programa ORU só pode ser executado com usuário que tenha direito de Administrador no "
    L"Windows.";
const wchar_t* const kAlreadyRunning = L"O programa de instalação do Oru já está em execução.";

// Both restart codes get the same sentence, which asks for a restart. Any code not listed is shown
// in the text, e.g. 5 gives "(código 5)", and the user is pointed to the uninstall log.
std::wstring UninstallEndedText(int exitCode) {
    switch (exitCode) {
        case codes::kSuccess:
            return L"O Oru foi desinstalado.";
        case codes::kRestartRequired:
        case codes::kRestartInitiated:
            return L"O Oru foi desinstalado. Reinicie o computador para concluir a desinstalação.";
        case codes::kUnknownProduct:
            return L"O Oru não está instalado neste computador.";
        default:
            return L"Não foi possível desinstalar o Oru (código " + std::to_wstring(exitCode) +
                   L"). O registro da desinstalação diz o motivo.";
    }
}

// The ternary's common type is std::wstring, so the + chain builds one string; an empty version
// gives "versão desconhecida", then a blank line.
std::wstring UsageHeading(const std::wstring& installerVersion) {
    return L"Uso: OruSetup.exe [opções]\n"
           L"Instalador do Oru contido neste programa: versão " +
           (installerVersion.empty() ? L"desconhecida" : installerVersion) + L"\n\n";
}

// The returned view points into a static literal, so it stays valid for the program's whole life.
std::wstring_view OptionHelp(std::wstring_view option) {
    for (const auto& help : kOptionHelp) {
        if (help.option == option) return help.lines;
    }
    // An option without help lines and an unknown name both give an empty view.
    return {};
}

// This paragraph is written by hand and not built from FindOtherSetupSwitch's table, so a switch
// added there must also be added here.
const wchar_t* const kOtherSetupSwitches =
    L"As opções podem começar com / ou -. Também são aceitas as de outros instaladores: "
    L"/S, /quiet, /qn, /q e /qn+ valem /verysilent; /passive, /qb, /qb-, /qb!, /qb+ e /qr valem /silent; "
    L"/D=PASTA, por último e sem aspas, vale /dir=; /LOG=ARQUIVO, /LOG ARQUIVO e /l*v ARQUIVO (ou /l com "
    L"outras letras do Windows Installer) valem /log=; /NOICONS, /NOGROUP, /TASKS=, /MERGETASKS=, /LANG= e "
    L"/GROUP= são repassadas ao instalador do Oru (o valor, sem aspas nem caracteres de controle); "
    L"/SUPPRESSMSGBOXES, /NORESTART, /SP-, /NOCANCEL, "
    L"/CLOSEAPPLICATIONS, /FORCECLOSEAPPLICATIONS, /NOCLOSEAPPLICATIONS, /RESTARTAPPLICATIONS e "
    L"/NORESTARTAPPLICATIONS são aceitas e anotadas no registro.";
const wchar_t* const kExitCodesHeading = L"Códigos de saída:";

// The view points into a static literal. Any code not in the table gives an empty view, so the
// caller can tell listed codes from the installer's own.
std::wstring_view ExitCodeMeaning(int code) {
    for (const auto& meaning : kExitCodeMeanings) {
        if (meaning.code == code) return meaning.text;
    }
    return {};
}

// Uses the tab layout of the other exit-code lines, with "outro" where a code would be.
const wchar_t* const kOtherExitCode = L"outro\tCódigo de saída do próprio instalador do Oru.";

// The argument is quoted as given, e.g. "/foo" yields A opção "/foo" não é válida.
std::wstring BadArgument(const std::wstring& argument) {
    return L"A opção \"" + argument + L"\" não é válida.";
}

// Narrow strings, because they travel in std::exception::what(). Their accents come out as UTF-8
// only if the narrow literals are compiled as UTF-8.
const char* const kInstallerNotInProgram = "o instalador do produto não está no programa";
const char* const kInstallerUnreadable = "o instalador do produto não pode ser lido";
const char* const kRecordChecksumMismatch = "o instalador do produto não confere com a sua soma de verificação";
// Only "descompactado" sets this apart from kRecordChecksumMismatch: it is the checksum fault of
// the unpacked installer.
const char* const kInstallerChecksumMismatch =
    "o instalador do produto, descompactado, não confere com a sua soma de verificação";

}  // namespace oru::app::texts
