#include "app/usage.h"

#include "support/exit_codes.h"

namespace oru::app {

std::wstring UsageText(const std::wstring& installerVersion) {
    std::wstring text =
        L"Uso: OruSetup.exe [opções]\n"
        L"Instalador do Oru contido neste programa: versão " +
        (installerVersion.empty() ? L"desconhecida" : installerVersion) +
        L"\n\n"
        L"/silent\tInstala sem perguntas; uma pequena janela mostra o andamento.\n"
        L"/verysilent\tInstala sem mostrar janela alguma.\n"
        L"/dir=\"PASTA\"\tPasta de instalação (sem ela: a da instalação anterior, ou C:\\Oru). "
        L"Uma pasta com espaços vai entre aspas.\n"
        L"/mode=local|server|admin\n"
        L"\tModo de instalação: só este computador, servidor da rede ou estação de administração "
        L"(sem ele: o da instalação anterior, ou local).\n"
        L"/log=\"ARQUIVO\"\tAcrescenta ao arquivo um registro de cada passo (UTF-8). Sem ela, o registro vai "
        L"para um arquivo novo Oru-Setup-AAAAMMDD-HHMMSS-XXXXXXXX.log (X: dígitos ao acaso) na pasta "
        L"temporária do usuário, ou em %windir%\\Temp com direitos de administrador; para lá vai também "
        L"quando o arquivo dado não pode ser usado, e diz por quê.\n"
        L"/? ou /help\tMostra esta ajuda.\n"
        L"As opções podem começar com / ou -. Também são aceitas as de outros instaladores: "
        L"/S, /quiet e /qn valem /verysilent; /passive vale /silent; /D=PASTA, por último e sem aspas, vale "
        L"/dir=; /LOG=ARQUIVO vale /log=; /SUPPRESSMSGBOXES, /NORESTART, /SP-, /NOCANCEL, "
        L"/CLOSEAPPLICATIONS, /FORCECLOSEAPPLICATIONS, /NOCLOSEAPPLICATIONS, /RESTARTAPPLICATIONS e "
        L"/NORESTARTAPPLICATIONS são aceitas e anotadas no registro.\n\n"
        L"Códigos de saída:\n";
    for (const auto& [code, meaning] : support::exit_codes::kMeanings) {
        text += std::to_wstring(code) + L"\t" + meaning + L"\n";
    }
    return text + L"outro\tCódigo de saída do próprio instalador do Oru.";
}

std::wstring BadArgumentText(const std::wstring& argument, const std::wstring& installerVersion) {
    return L"A opção \"" + argument + L"\" não é válida.\n\n" + UsageText(installerVersion);
}

}  // namespace oru::app
