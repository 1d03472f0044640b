#include "app/usage.h"

#include "support/exit_codes.h"

namespace oru::app {

std::wstring UsageText() {
    std::wstring text =
        L"Uso: OruSetup.exe [opções]\n\n"
        L"/silent\tInstala sem perguntas; uma pequena janela mostra o andamento.\n"
        L"/verysilent\tInstala sem mostrar janela alguma.\n"
        L"/dir=\"PASTA\"\tPasta de instalação (sem ela: a da instalação anterior, ou C:\\Oru).\n"
        L"/mode=local|server|admin\n"
        L"\tModo de instalação: só este computador, servidor da rede ou estação de administração "
        L"(sem ele: o da instalação anterior, ou local).\n"
        L"/log=\"ARQUIVO\"\tAcrescenta ao arquivo um registro de cada passo (UTF-8).\n"
        L"/? ou /help\tMostra esta ajuda.\n\n"
        L"Códigos de saída:\n";
    for (const auto& [code, meaning] : support::exit_codes::kMeanings) {
        text += std::to_wstring(code) + L"\t" + meaning + L"\n";
    }
    return text + L"outro\tCódigo de saída do próprio instalador do Oru.";
}

std::wstring BadArgumentText(const std::wstring& argument) {
    return L"A opção \"" + argument + L"\" não é válida.\n\n" + UsageText();
}

}  // namespace oru::app
