// What /? shows of the exit codes, word for word, after the options.
#include "app/usage.h"
#include <gtest/gtest.h>

namespace oru::app {
namespace {

TEST(Usage, EndsWithEveryExitCodeAndWhatItMeans) {
    const std::wstring codes =
        L"/? ou /help\tMostra esta ajuda.\n\n"
        L"Códigos de saída:\n"
        L"0\tInstalado, ou instalação cancelada pelo usuário.\n"
        L"13\tO programa de instalação está danificado.\n"
        L"160\tOpção desconhecida ou valor inválido; nada foi instalado.\n"
        L"740\tSem direitos de administrador (modos silenciosos).\n"
        L"1603\tNão foi possível preparar a instalação (modos silenciosos).\n"
        L"1619\tNão foi possível iniciar o instalador do Oru.\n"
        L"outro\tCódigo de saída do próprio instalador do Oru.";
    const std::wstring usage = UsageText();
    ASSERT_GE(usage.size(), codes.size());
    EXPECT_EQ(usage.substr(usage.size() - codes.size()), codes);
    EXPECT_TRUE(usage.starts_with(L"Uso: OruSetup.exe [opções]\n\n/silent\t"));
}

}  // namespace
}  // namespace oru::app
