// What /? shows of the exit codes, word for word, after the options.
#include "app/usage.h"
#include <gtest/gtest.h>

namespace oru::app {
namespace {

TEST(Usage, EndsWithEveryExitCodeAndWhatItMeans) {
    const std::wstring codes =
        L"/NORESTARTAPPLICATIONS são aceitas e anotadas no registro.\n\n"
        L"Códigos de saída:\n"
        L"0\tInstalado.\n"
        L"13\tO programa de instalação está danificado.\n"
        L"160\tOpção desconhecida ou valor inválido; nada foi instalado.\n"
        L"740\tSem direitos de administrador (modos silenciosos).\n"
        L"1602\tInstalação cancelada pelo usuário; nada foi instalado.\n"
        L"1603\tNão foi possível preparar a instalação, ou uma entrada do firewall não foi registrada (modos "
        L"silenciosos).\n"
        L"1618\tOutra cópia do programa de instalação está em execução; nada foi instalado.\n"
        L"1619\tNão foi possível iniciar o instalador do Oru.\n"
        L"1641\tInstalado; o instalador do Oru reinicia o Windows.\n"
        L"3010\tInstalado; reinicie o computador para concluir a instalação.\n"
        L"outro\tCódigo de saída do próprio instalador do Oru.";
    const std::wstring usage = UsageText(L"4.0.1");
    ASSERT_GE(usage.size(), codes.size());
    EXPECT_EQ(usage.substr(usage.size() - codes.size()), codes);
    EXPECT_TRUE(
        usage.starts_with(L"Uso: OruSetup.exe [opções]\n"
                          L"Instalador do Oru contido neste programa: versão 4.0.1\n\n/silent\t"));
}

TEST(Usage, SaysWhereTheLogsGoAndWhenTheVersionIsUnknown) {
    const std::wstring usage = UsageText(L"");
    EXPECT_NE(usage.find(L"Instalador do Oru contido neste programa: versão desconhecida\n"), std::wstring::npos);
    EXPECT_NE(usage.find(L"Sem ela, o registro vai para um arquivo novo Oru-Setup-AAAAMMDD-HHMMSS-XXXXXXXX.log (X: "
                         L"dígitos ao acaso) na pasta temporária do usuário, ou em %windir%\\Temp com direitos de "
                         L"administrador; para lá vai também quando o arquivo dado não pode ser usado, e diz por quê."),
              std::wstring::npos);
}

}  // namespace
}  // namespace oru::app
