// What /? shows, word for word: the options, then every exit code the
// program ends with.
#include "app/usage.h"
#include <gtest/gtest.h>

namespace oru::app {
namespace {

TEST(Usage, ListsTheOptionsAndEveryExitCode) {
    EXPECT_EQ(UsageText(),
              L"Uso: OruSetup.exe [opções]\n\n"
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
              L"outro\tCódigo de saída do próprio instalador do Oru.");
}

}  // namespace
}  // namespace oru::app
