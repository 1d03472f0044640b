// The wizard's control ids, by which the end-to-end tests find controls, the
// words the wizard gives to failures the layers below report by kind, and the
// version it names.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
    // taken maps each id seen so far to the name of the control that first took it, so a clash can
    // report both names.
    std::map<int, std::wstring> taken;
    // visit is a std::function so the lambda can call itself; it walks the tree depth first,
    // checking each child and then that child's descendants, but never the form's own id.
    std::function<void(const ui::Control&)> visit = [&](const ui::Control& control) {
        for (const ui::Control* child : control.Children()) {
            const int id = child->Id();
            EXPECT_GT(id, 2) << form.Name() << ": " << child->Name();
            // On a duplicate, emplace keeps the first owner: added is false and at points to the
            // earlier entry.
            const auto [at, added] = taken.emplace(id, child->Name());
            EXPECT_TRUE(added) << form.Name() << ": " << child->Name() << " has the id of " << at->second;
            visit(*child);
        }
    };
    visit(form);
    // An empty map means the form had no children at all, and the loop would then have passed
    // without checking anything.
    EXPECT_FALSE(taken.empty()) << form.Name();
}

TEST(ControlIds, EveryControlOfEachWindowHasItsOwn) {
    FakeServices services;
    TFrmPri wizard{services.Services()};
    TFrmFolder picker(services.dialogs, services.folders);
    TFrmProgress progress;
    // Each window is checked on its own, since taken is rebuilt on each call; ids only need to
    // differ within one form.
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
    // Each case pairs the English text InstallerFileError logs with the Portuguese text the wizard
    // shows, for the same path and fault.
    const Case cases[] = {
        {install::InstallerFileFault::NotPlainFolder,
         "Cannot create file \"C:\\Temp\\Oru\". The folder is not a plain folder.",
         L"Não foi possível criar o arquivo \"C:\\Temp\\Oru\":\nA pasta não é uma pasta comum.\n\nTente de novo."},
        {install::InstallerFileFault::ChangedAfterWriting,
         "Cannot create file \"C:\\Temp\\Oru\". The file was changed after it was written.",
         L"Não foi possível criar o arquivo \"C:\\Temp\\Oru\":\nO arquivo foi alterado depois de gravado.\n\nTente "
         L"de novo."},
    };
    for (const Case& c : cases) {
        const install::InstallerFileError error("C:\\Temp\\Oru", c.fault);
        EXPECT_STREQ(error.what(), c.logged);
        EXPECT_EQ(InstallerFileMessage(L"C:\\Temp\\Oru", c.fault), c.shown);
    }
}

TEST(InstallerFailedMessage, SaysTheInstallersCodeAndWhatInnoSetupMeansByIt) {
    EXPECT_EQ(
        InstallerFailedMessage(5),
        L"O Oru não foi instalado.\n\nO programa de instalação terminou com o código 5: a instalação foi cancelada "
        L"ou interrompida durante a cópia dos arquivos (por exemplo, com \"Anular\" numa mensagem de erro, quando "
        L"um arquivo não pôde ser gravado).");
    EXPECT_EQ(InstallerFailedMessage(1603),
              L"O Oru não foi instalado.\n\nO programa de instalação terminou com o código 1603, que indica uma falha "
              L"sem descrição conhecida. O que aconteceu pode estar no arquivo de log.");
    std::set<std::wstring> meanings;
    // Codes 1 through 8 must each have a meaning after "código N: ", and the set rejects a meaning
    // already given to a lower code.
    for (std::int32_t code = 1; code <= 8; ++code) {
        // SCOPED_TRACE adds the code to every failure reported inside this loop.
        SCOPED_TRACE(code);
        const std::wstring text = InstallerFailedMessage(code);
        const std::wstring lead = L"terminou com o código " + std::to_wstring(code) + L": ";
        const std::size_t at = text.find(lead);
        // ASSERT ends the test when the lead is missing, because the substring below needs a real
        // position.
        ASSERT_NE(at, std::wstring::npos) << testing::PrintToString(text);
        // The substring after the lead holds only the meaning, so two codes whose texts differ
        // only in their number would still clash here.
        EXPECT_TRUE(meanings.insert(text.substr(at + lead.size())).second) << "each code has words of its own";
    }
    // Codes outside 1..8, including 0 and negatives, take the generic "que indica uma falha"
    // wording instead of a colon and a meaning.
    for (const std::int32_t code : {0, 9, -1, 1603}) {
        SCOPED_TRACE(code);
        EXPECT_NE(InstallerFailedMessage(code).find(L"código " + std::to_wstring(code) + L", que indica uma falha"),
                  std::wstring::npos);
    }
}

TEST(InstallerNotStartedMessage, SaysTheSystemsCodeAndWhatItMeans) {
    EXPECT_EQ(
        InstallerNotStartedMessage(5),
        L"Não foi possível iniciar o programa de instalação do Oru.\n\nO Windows recusou-se a iniciá-lo (erro 5): "
        L"acesso negado.");
    EXPECT_EQ(
        InstallerNotStartedMessage(87),
        L"Não foi possível iniciar o programa de instalação do Oru.\n\nO Windows recusou-se a iniciá-lo (erro 87), "
        L"sem que o motivo seja um dos conhecidos.");
    std::map<std::wstring, std::uint32_t> meanings;
    // Each of these codes must have a meaning after "(erro N): "; the 87 case above shows that
    // other codes get a wording without the colon.
    for (const std::uint32_t code : {2u, 3u, 5u, 8u, 193u, 216u, 225u, 740u, 1223u, 1260u}) {
        SCOPED_TRACE(code);
        const std::wstring text = InstallerNotStartedMessage(code);
        const std::wstring lead = L"(erro " + std::to_wstring(code) + L"): ";
        const std::size_t at = text.find(lead);
        ASSERT_NE(at, std::wstring::npos) << testing::PrintToString(text);
        const auto [other, added] = meanings.emplace(text.substr(at + lead.size()), code);
        // 193 and 216 are the one pair allowed to share words; 193 comes first and stays the owner
        // in the map, so when 216 clashes, other->second is 193.
        EXPECT_TRUE(added || (other->second == 193 && code == 216)) << "the same words as " << other->second;
    }
}

TEST(FinishedText, AsksForTheRestartBetweenItsTwoSentences) {
    EXPECT_EQ(FinishedText(false),
              L"O programa de instalação terminou de instalar o Oru no seu computador.\r\n\r\n"
              L"Clique em \"Concluir\" para sair do programa de instalação.");
    // With a restart, the restart sentence joins the first sentence before the CRLF CRLF break,
    // rather than standing after it.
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
        // The stated version goes to the form, which must show the same ShownVersion result in
        // Label2 and on the second line of meTermos; the empty case checks that the fallback
        // reaches both.
        TFrmPri form{services.Services(), c.stated};
        EXPECT_EQ(form.Label2.Caption(),
                  std::wstring(L"Bem-vindo ao Assistente de Instalação do ORU - versão ") + c.shown);
        // ASSERT stops the test before Lines()[1] is read when the terms have fewer than two
        // lines.
        ASSERT_GE(form.meTermos.Lines().size(), 2u);
        EXPECT_EQ(form.meTermos.Lines()[1], std::wstring(L"Versão ") + c.shown);
    }
}

}  // namespace
}  // namespace oru::wizard::test
