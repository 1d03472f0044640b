// The wizard's control ids, by which the end-to-end tests find controls, and
// the words the wizard gives to failures the layers below report by kind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "install/installer_file_error.h"
#include "wizard/frm_folder.h"
#include "wizard/frm_progress.h"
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

}  // namespace
}  // namespace oru::wizard::test
