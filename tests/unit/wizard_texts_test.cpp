// The wizard's control ids, by which the end-to-end tests find controls, the
// words the wizard gives to failures the layers below report by kind, and the
// version it names.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "install/installer_file_error.h"
#include "wizard/frm_folder.h"
#include "wizard/frm_progress.h"
#include "wizard/shown_version.h"
#include "wizard/texts.h"
#include "wizard_fixture.h"

namespace oru::wizard::test {
namespace {

// Every descendant of form must carry an id of its own, above IDOK (1) and
// IDCANCEL (2): two controls with one id would let a test press the wrong one.
void ExpectDistinctIds(const ui::Form& form) {
    std::map<int, std::wstring> taken;
    std::function<void(const ui::Control&)> visit = [&](const ui::Control& control) {
        for (const ui::Control* child : control.Children()) {
            const int id = child->Id();
            EXPECT_GT(id, 2) << form.Name() << ": " << child->Name();
            const auto [at, added] = taken.emplace(id, child->Name());
            EXPECT_TRUE(added) << form.Name() << ": " << child->Name() << " has the id of " << at->second;
            visit(*child);
        }
    };
    visit(form);
    EXPECT_FALSE(taken.empty()) << form.Name();
}

TEST(ControlIds, EveryControlOfEachWindowHasItsOwn) {
    FakeServices services;
    TFrmPri wizard{services.Services()};
    TFrmFolder picker(services.dialogs, services.folders);
    TFrmProgress progress;
    for (const ui::Form* form : std::initializer_list<const ui::Form*>{&wizard, &picker, &progress}) {
        ExpectDistinctIds(*form);
    }
}

TEST(InstallerFileMessage, WordsTheInstallersFileFaultsAsTheWizardShowsThem) {
    struct Case {
        install::InstallerFileFault fault;
        const char* logged;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {install::InstallerFileFault::NotPlainFolder,
         "Cannot create file \"C:\\Temp\\Oru\". The folder is not a plain folder.",
         L"Cannot create file \"C:\\Temp\\Oru\". A pasta não é uma pasta comum."},
        {install::InstallerFileFault::ChangedAfterWriting,
         "Cannot create file \"C:\\Temp\\Oru\". The file was changed after it was written.",
         L"Cannot create file \"C:\\Temp\\Oru\". O arquivo foi alterado depois de gravado."},
    };
    for (const Case& c : cases) {
        const install::InstallerFileError error("C:\\Temp\\Oru", c.fault);
        EXPECT_STREQ(error.what(), c.logged);
        EXPECT_EQ(InstallerFileMessage(L"C:\\Temp\\Oru", c.fault), c.shown);
    }
}

TEST(FinishedText, AsksForTheRestartBetweenItsTwoSentences) {
    EXPECT_EQ(FinishedText(false),
              L"O programa de instalação terminou de instalar o Oru no seu computador.\r\n\r\n"
              L"Clique em \"Concluir\" para sair do programa de instalação.");
    EXPECT_EQ(FinishedText(true),
              L"O programa de instalação terminou de instalar o Oru no seu computador. Reinicie o computador "
              L"para concluir a instalação.\r\n\r\nClique em \"Concluir\" para sair do programa de instalação.");
}

TEST(ShownVersion, WritesTheFirstThreeNumbersTogetherElseTheDesignedOne) {
    const struct {
        const wchar_t* stated;
        const wchar_t* shown;
    } cases[] = {
        {L"4.0.1", L"401"},
        {L"4.1.0", L"410"},
        {L"4.1.0.0", L"410"},
        {L"10.2.3", L"1023"},
        {L"4.1.2.77", L"412"},
        {L"5.2", L"52"},
        {L"7", L"7"},
        {L"4.01.0", L"410"},
        {L"0.0.9", L"009"},
        {L"v4.2.0-beta", L"420"},
        {L"4.2.0 (compilação 1234)", L"420"},
        {L"65535.65535.65535.65535", L"655356553565535"},
        {L"", L"401"},
        {L"sem versão", L"401"},
        {L"..", L"401"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownVersion(c.stated), c.shown) << testing::PrintToString(std::wstring(c.stated));
    }
}

TEST(ShownVersion, IsTheOneTheWelcomeAndTheTermsName) {
    const struct {
        const wchar_t* stated;
        const wchar_t* shown;
    } cases[] = {{L"4.1.0", L"410"}, {L"", L"401"}};
    for (const auto& c : cases) {
        FakeServices services;
        TFrmPri form{services.Services(), c.stated};
        EXPECT_EQ(form.Label2.Caption(),
                  std::wstring(L"Bem-vindo ao Assistente de Instalação do ORU - versão ") + c.shown);
        ASSERT_GE(form.meTermos.Lines().size(), 2u);
        EXPECT_EQ(form.meTermos.Lines()[1], std::wstring(L"Versão ") + c.shown);
    }
}

}  // namespace
}  // namespace oru::wizard::test
