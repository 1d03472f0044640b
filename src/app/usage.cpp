#include "app/usage.h"

namespace oru::app {

std::wstring UsageText() {
    return L"Uso: OruSetup.exe [opções]\n\n"
           L"/silent\tInstala sem perguntas; uma pequena janela mostra o andamento.\n"
           L"/verysilent\tInstala sem mostrar janela alguma.\n"
           L"/dir=\"PASTA\"\tPasta de instalação (sem ela: a da instalação anterior, ou C:\\Oru).\n"
           L"/mode=local|server|admin\n"
           L"\tModo de instalação: só este computador, servidor da rede ou estação de administração "
           L"(sem ele: o da instalação anterior, ou local).\n"
           L"/log=\"ARQUIVO\"\tAcrescenta ao arquivo um registro de cada passo (UTF-8).\n"
           L"/? ou /help\tMostra esta ajuda.\n\n"
           L"Códigos de saída:\n"
           L"0\tInstalado, ou instalação cancelada pelo usuário.\n"
           L"13\tO programa de instalação está danificado.\n"
           L"160\tOpção desconhecida ou valor inválido; nada foi instalado.\n"
           L"740\tSem direitos de administrador (modos silenciosos).\n"
           L"1603\tNão foi possível preparar a instalação (modos silenciosos).\n"
           L"1619\tNão foi possível iniciar o instalador do Oru.\n"
           L"outro\tCódigo de saída do próprio instalador do Oru.";
}

std::wstring BadArgumentText(const std::wstring& argument) {
    return L"A opção \"" + argument + L"\" não é válida.\n\n" + UsageText();
}

}  // namespace oru::app
