// What /? shows of the exit codes, word for word, after the options.
#include "app/usage.h"

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/texts.h"
#include "support/exit_codes.h"

namespace oru::app {
namespace {

// The exit codes are compared word for word as the very end of the help text.
TEST(Usage, EndsWithEveryExitCodeAndWhatItMeans) {
    // The text starts with the end of the options' section, so the match also fixes that the exit
    // codes follow it after one blank line.
    const std::wstring codes =
        L"/NORESTARTAPPLICATIONS são aceitas e anotadas no registro.\n\n"
        L"Códigos de saída:\n"
        L"0\tInstalado.\n"
        L"13\tO programa de instalação está danificado.\n"
        L"15\tA unidade ou o compartilhamento da pasta não existe neste computador; nada foi instalado.\n"
        L"160\tOpção desconhecida ou valor inválido; nada foi instalado.\n"
        L"740\tSem direitos de administrador (modos silenciosos).\n"
        L"1602\tInstalação cancelada pelo usuário; nada foi instalado.\n"
        L"1603\tNão foi possível preparar a instalação, ou uma entrada do firewall não foi registrada (modos "
        L"silenciosos).\n"
        L"1605\t/uninstall: o Oru não está instalado neste computador.\n"
        L"1618\tOutra cópia do programa de instalação, ou o instalador que uma execução interrompida iniciou, está em "
        L"execução; nada foi instalado.\n"
        L"1619\tNão foi possível iniciar o instalador do Oru.\n"
        L"1638\tUma versão mais nova do Oru já está instalada; nada foi instalado (veja /allowdowngrade).\n"
        L"1641\tInstalado; o instalador do Oru reinicia o Windows.\n"
        L"3010\tInstalado; reinicie o computador para concluir a instalação.\n"
        L"outro\tCódigo de saída do próprio instalador do Oru.";
    const std::wstring usage = UsageText(L"4.0.1");
    // This stops the test before substr is given a start position beyond the text.
    ASSERT_GE(usage.size(), codes.size());
    EXPECT_EQ(usage.substr(usage.size() - codes.size()), codes);
    // The header carries the given version, and the first option, /silent, follows it after a
    // blank line.
    EXPECT_TRUE(
        usage.starts_with(L"Uso: OruSetup.exe [opções]\n"
                          L"Instalador do Oru contido neste programa: versão 4.0.1\n\n/silent\t"));
}

TEST(Usage, SaysWhereTheLogsGoAndWhenTheVersionIsUnknown) {
    // An empty version string gets the unknown-version wording instead of a number.
    const std::wstring usage = UsageText(L"");
    EXPECT_NE(usage.find(L"Instalador do Oru contido neste programa: versão desconhecida\n"), std::wstring::npos);
    EXPECT_NE(usage.find(L"Sem ela, o registro vai para um arquivo novo Oru-Setup-AAAAMMDD-HHMMSS-XXXXXXXX.log (X: "
                         L"dígitos ao acaso) na pasta temporária do usuário, ou em %windir%\\Temp com direitos de "
                         L"administrador; para lá vai também quando o arquivo dado não pode ser usado, e diz por quê."),
              std::wstring::npos);
}

// Named as a whole, not only as the start of another's name (/q of /quiet).
bool MentionsWhole(std::wstring_view text, std::wstring_view name) {
    // Letters and '+' continue a name, while digits and punctuation end it. For example, in
    // "/quiet e /q." the first "/q" is followed by 'u' and is skipped, while the second is
    // followed by '.' and counts.
    const auto word = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'+'; };
    // Searching again from at + 1 also finds matches that overlap a rejected one.
    for (std::size_t at = text.find(name); at != std::wstring_view::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        // A name at the very end of the text counts as whole.
        if (end == text.size() || !word(text[end])) return true;
    }
    return false;
}

// /? is made from the options' table: an option added there without its
// words in the texts would be missing from the help.
TEST(Usage, TellsOfEveryOptionOfTheTableInItsOrder) {
    const std::wstring usage = UsageText(L"4.0.1");
    // Starting at zero still works for the first option, because the header always comes before
    // it.
    std::size_t previous = 0;
    for (const Option& option : kOptions) {
        const std::wstring name(option.names[0]);
        SCOPED_TRACE(testing::PrintToString(name));
        switch (option.usage) {
            case InUsage::OwnLines: {
                const std::wstring lines(texts::OptionHelp(option.names[0]));
                ASSERT_TRUE(lines.starts_with(name)) << "its lines begin with its name";
                // The help lines must stand as whole lines, framed by newlines. Strictly rising
                // positions enforce the table's order.
                const std::size_t at = usage.find(L"\n" + lines + L"\n");
                ASSERT_NE(at, std::wstring::npos);
                EXPECT_GT(at, previous) << "in the table's order";
                previous = at;
                break;
            }
            case InUsage::OtherSetupPrograms:
                for (const std::wstring_view each : option.names) {
                    // Empty slots in names are skipped.
                    if (each.empty()) continue;
                    EXPECT_TRUE(MentionsWhole(texts::kOtherSetupSwitches, each))
                        << "names " << testing::PrintToString(std::wstring(each));
                }
                // Options only listed among the other setup programs' switches must not also have
                // help of their own.
                EXPECT_EQ(texts::OptionHelp(option.names[0]), L"");
                break;
            case InUsage::No:
                EXPECT_EQ(texts::OptionHelp(option.names[0]), L"");
                // These options must not appear anywhere in the help, not even as part of a word.
                EXPECT_EQ(usage.find(name), std::wstring::npos) << "the program's own business";
                break;
        }
    }
    // The switch list must stand as its own paragraph within the help.
    EXPECT_NE(usage.find(std::wstring(L"\n") + texts::kOtherSetupSwitches + L"\n\n"), std::wstring::npos);
    for (const int code : support::exit_codes::kAll) {
        EXPECT_NE(texts::ExitCodeMeaning(code), L"") << code;
    }
}

}  // namespace
}  // namespace oru::app
