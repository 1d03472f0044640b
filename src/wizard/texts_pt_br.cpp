/*
 * Supplies every Brazilian Portuguese string the installer wizard shows. Fixed captions, headings
 * and messages are constants, and functions splice runtime values such as the version, a folder,
 * an error code or a fault kind into fuller messages. Some builders reuse the constants:
 * FinishedText uses kRestartSentence and InstallerNotStartedMessage uses
 * kInstallerNotStartedMessage, so editing one constant changes both places. Two private tables
 * turn Windows launch error codes and Inno Setup exit codes into phrases through one linear
 * lookup, and a code missing from its table gets a generic sentence instead. Nothing here keeps
 * state; each function only builds and returns a new string.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "install/installer_file_error.h"
#include "wizard/texts.h"

// The wizard's texts in Brazilian Portuguese, as the designed windows show them.
namespace oru::wizard {
// Because the namespace is inline, callers can name each text either as oru::wizard::kX or as
// oru::wizard::texts::kX, and the accessibility probe uses both spellings.
inline namespace texts {

const wchar_t* const kApplicationTitle = L"Oru - Programa de Instalação";

// The ampersand marks the following letter as the button's Alt accelerator; kNextCaptionLater is
// the same caption without one, so it binds no key letter.
const wchar_t* const kNextCaption = L"&Avançar >";
const wchar_t* const kNextCaptionLater = L"Avançar >";
const wchar_t* const kInstallCaption = L"Instalar!";
const wchar_t* const kFinishCaption = L"Concluir";
const wchar_t* const kBackCaption = L"< &Voltar";
const wchar_t* const kCancelCaption = L"Cancelar";

const wchar_t* const kProductHeading = L"ORU - Programa gerenciador de Lojas";
// The version is appended as given, so an empty version leaves the sentence ending in "versão ".
std::wstring WelcomeText(const std::wstring& version) {
    return L"Bem-vindo ao Assistente de Instalação do ORU - versão " + version;
}

const wchar_t* const kDestinationHeading = L"Onde instalar";
const wchar_t* const kDestinationHint =
    L"Informe o local do seu computador onde deseja instalar o Oru e o tipo de instalação que "
    L"deseja fazer.";
const wchar_t* const kFolderFieldName = L"Pasta de instalação";
const wchar_t* const kBrowseCaption = L"Procurar...";
const wchar_t* const kServerCaption = L"Essa máquina é meu servidor.";
const wchar_t* const kLocalCaption = L"Quero usar o ORU apenas nesse computador.";
const wchar_t* const kNetworkCaption = L"Quero usar o ORU em rede (em mais de um computador)";
const wchar_t* const kEmptyFolderMessage = L"Informe a pasta onde o Oru será instalado.";
// The escaped quote puts a literal double quote into the message, showing the user the very
// character that is refused.
const wchar_t* const kUnsafeFolderMessage =
    L"A pasta de instalação não pode conter aspas (\") nem caracteres de controle. Informe outra pasta.";
// Each doubled backslash in the literal is one backslash on screen, so the user reads C:\Oru and
// \\servidor\pasta\Oru.
const wchar_t* const kNotWholePathMessage =
    L"Informe o caminho completo da pasta, com a letra da unidade (C:\\Oru) ou o compartilhamento de rede "
    L"(\\\\servidor\\pasta\\Oru).";

// For example "D:\" is named "D:" and "\\srv\share\" is named "\\srv\share"; a root without the
// closing backslash is kept whole, and an empty root gives an empty name.
std::wstring RootNotFoundMessage(const std::wstring& root) {
    // Named as Windows shows it, without the closing backslash.
    const std::wstring name = root.ends_with(L'\\') ? root.substr(0, root.size() - 1) : root;
    // A root starting with two backslashes is a network share and gets the share wording; anything
    // else, an empty root included, is worded as a drive.
    if (root.starts_with(L"\\\\")) {
        return L"O compartilhamento de rede " + name +
               L" não existe ou não pode ser acessado deste computador. Informe outra pasta.";
    }
    return L"A unidade " + name + L" não existe neste computador. Informe uma pasta em outra unidade.";
}

const wchar_t* const kTermsHeading = L"Termos de Serviço";
const wchar_t* const kTermsHint = L"Por favor, leia atentamente os termos de serviço para o uso do programa ORU.";
const wchar_t* const kAgreeCaption = L"Concordo com os termos de serviço do programa ORU.";
const wchar_t* const kTermsName = L"Termos de serviço";
const wchar_t* const kMustAgreeMessage = L"É necessário estar de acordo com os termos de serviço";

const wchar_t* const kFinishedHeading = L"Instalação concluída com sucesso!";
const wchar_t* const kRestartSentence = L"Reinicie o computador para concluir a instalação.";
const wchar_t* const kOpenProductCaption = L"Abrir o Oru!";

// With restart true the text reads "...no seu computador. Reinicie o computador para concluir a
// instalação." before the blank line; with false the first sentence runs straight into it. The CR
// LF pairs make the blank line in Windows multi-line text.
std::wstring FinishedText(bool restart) {
    return std::wstring(L"O programa de instalação terminou de instalar o Oru no seu computador.") +
           (restart ? L" " + std::wstring(kRestartSentence) : L"") +
           L"\r\n\r\nClique em \"Concluir\" para sair do programa de instalação.";
}

const wchar_t* const kCheckingPhase = L"Verificando o programa de instalação...";
const wchar_t* const kClosingPhase = L"Fechando o Oru em execução...";
const wchar_t* const kPreparingPhase = L"Preparando a instalação...";
const wchar_t* const kInstallingPhase = L"Instalando o Oru...";
const wchar_t* const kProgressName = L"Progresso da instalação";
const wchar_t* const kInstallRunningMessage = L"A instalação do Oru está em andamento. Aguarde o seu término.";

const wchar_t* const kFolderTooLongMessage =
    L"O caminho da pasta de instalação é longo demais. Informe uma pasta com um caminho mais curto.";
const wchar_t* const kNoTemporaryFolderMessage =
    L"Não foi possível usar a pasta temporária do Windows (variável TEMP). Verifique-a e tente de novo.";
const wchar_t* const kEarlierInstallerRunningMessage =
    L"Uma instalação anterior do Oru, interrompida, ainda está em andamento. Aguarde o seu término e tente de novo.";
const wchar_t* const kInstallerNotStartedMessage = L"Não foi possível iniciar o programa de instalação do Oru.";

namespace {

// One row of a lookup table. The code type is a template parameter, so the same lookup serves both
// the unsigned launch errors and the signed installer exit codes.
template <typename Code>
struct Meaning {
    Code code;
    const wchar_t* words;
};

// Taking the array by reference lets n come from the table itself, so rows can be added without
// updating a count. The scan is linear and returns the first row whose code matches, so a
// duplicated code only ever shows its first wording. No match gives nullptr, which each caller
// turns into its generic sentence.
template <typename Code, std::size_t n>
const wchar_t* MeaningOf(const Meaning<Code> (&table)[n], Code code) {
    for (const Meaning<Code>& m : table) {
        if (m.code == code) return m.words;
    }
    return nullptr;
}

// The system's error codes that starting a program can give.
constexpr Meaning<std::uint32_t> kLaunchErrors[] = {
    {2, L"o arquivo do programa de instalação não foi encontrado"},
    {3, L"a pasta do programa de instalação não foi encontrada"},
    {5, L"acesso negado"},
    {8, L"não há memória suficiente"},
    {193, L"o arquivo não é um programa válido para este Windows"},
    {216, L"o arquivo não é um programa válido para este Windows"},
    {225, L"o Windows o bloqueou por conter um vírus ou um programa indesejado"},
    {740, L"ele precisa ser executado como administrador"},
    {1223, L"a operação foi cancelada"},
    {1260, L"uma política do Windows bloqueou o programa"},
};

// Inno Setup's exit codes, as its documentation gives them.
constexpr Meaning<std::int32_t> kInstallerExitCodes[] = {
    {1, L"o programa de instalação não conseguiu se iniciar"},
    {2, L"a instalação foi cancelada antes de começar"},
    {3, L"ocorreu um erro grave ao passar para a etapa seguinte da instalação"},
    {4, L"ocorreu um erro grave durante a instalação"},
    {5,
     L"a instalação foi cancelada ou interrompida durante a cópia dos arquivos (por exemplo, com \"Anular\" numa "
     L"mensagem de erro, quando um arquivo não pôde ser gravado)"},
    {6, L"o programa de instalação foi encerrado à força"},
    {7, L"a preparação da instalação encontrou um impedimento e não pôde continuar"},
    {8,
     L"a preparação da instalação encontrou um impedimento e não pôde continuar; reinicie o Windows antes de tentar "
     L"de novo"},
};

}  // namespace

// Launch error 5 yields "...(erro 5): acesso negado.", while error 4, absent from the table,
// yields "(erro 4), sem que o motivo seja um dos conhecidos.". The argument must keep the table's
// exact code type, because MeaningOf deduces Code from both the table and the code.
std::wstring InstallerNotStartedMessage(std::uint32_t launchError) {
    const wchar_t* words = MeaningOf(kLaunchErrors, launchError);
    return std::wstring(kInstallerNotStartedMessage) + L"\n\nO Windows recusou-se a iniciá-lo (erro " +
           std::to_wstring(launchError) + L")" +
           (words ? L": " + std::wstring(words) + L"." : L", sem que o motivo seja um dos conhecidos.");
}

// Exit code 4 yields "...com o código 4: ocorreu um erro grave durante a instalação.". Any code
// outside 1 to 8, including 0 and negatives such as -1, gets the sentence pointing to the log
// file.
std::wstring InstallerFailedMessage(std::int32_t exitCode) {
    const wchar_t* words = MeaningOf(kInstallerExitCodes, exitCode);
    return L"O Oru não foi instalado.\n\nO programa de instalação terminou com o código " + std::to_wstring(exitCode) +
           (words ? L": " + std::wstring(words) + L"."
                  : L", que indica uma falha sem descrição conhecida. O que aconteceu pode estar no arquivo de log.");
}

const wchar_t* const kDamagedProgramMessage =
    L"O programa de instalação está danificado e não pode continuar. Baixe-o novamente.";
// Ends with a space so that a log path can be appended directly after the colon.
const wchar_t* const kLogIsInText = L"Detalhes no arquivo de log da instalação: ";

std::wstring DestinationNotMadeMessage(const std::wstring& folder, const std::wstring& reason) {
    // The folder is quoted and the reason put on its own line, followed by a blank line before the
    // advice; an empty reason leaves an empty line after the colon.
    return L"Não foi possível criar a pasta de instalação \"" + folder + L"\":\n" + reason +
           L"\n\nEscolha outra pasta ou tente de novo.";
}

std::wstring FileNotCreatedMessage(const std::wstring& file, const std::wstring& reason) {
    return L"Não foi possível criar o arquivo \"" + file + L"\":\n" + reason + L"\n\nTente de novo.";
}

// Each known fault becomes a fixed reason inside FileNotCreatedMessage. A value outside the two
// cases reaches the final return and gets an empty reason, so the message still names the file.
std::wstring InstallerFileMessage(const std::wstring& file, install::InstallerFileFault fault) {
    switch (fault) {
        case install::InstallerFileFault::NotPlainFolder:
            return FileNotCreatedMessage(file, L"A pasta não é uma pasta comum.");
        case install::InstallerFileFault::ChangedAfterWriting:
            return FileNotCreatedMessage(file, L"O arquivo foi alterado depois de gravado.");
    }
    return FileNotCreatedMessage(file, L"");
}

std::wstring StepFailedMessage(const std::wstring& detail) {
    // The detail is inserted verbatim, between the heading sentence and the advice.
    return L"A instalação do Oru não pôde continuar. O erro, como consta no arquivo de log:\n" + detail +
           L"\n\nTente de novo.";
}

std::wstring NewerVersionMessage(const std::wstring& installed, const std::wstring& carried) {
    // The first argument is the version found installed and the second is the one this setup
    // carries; swapping them would misreport which one is newer.
    return L"Uma versão mais nova do Oru (" + installed + L") já está instalada. Este programa instala a versão " +
           carried + L"; nada foi alterado.";
}

const wchar_t* const kFolderPickerTitle = L"Selecione a pasta de instalação";
// As on the wizard's buttons, the ampersand marks the Alt accelerator letter of each folder picker
// button.
const wchar_t* const kPickerOkCaption = L"&Ok";
const wchar_t* const kPickerCancelCaption = L"&Cancelar";

std::vector<std::wstring> TermsOfServiceLines(const std::wstring& version) {
    // Each element is one line of the terms, and an empty string stands for a blank line between
    // clauses; only the second line varies, carrying the version passed in.
    return {
        L"TERMOS DE SERVIÇO DO PROGRAMA ORU",
        L"Versão " + version,
        L"",
        L"O programa ORU, gerenciador de lojas, é fornecido pela Oru Sistemas para Varejo, que presta o "
        L"serviço descrito nestes termos. Leia com atenção cada uma das cláusulas abaixo antes de "
        L"continuar a instalação: ao instalar e usar o programa, você declara que as leu, que as "
        L"entendeu e que está de acordo com elas.",
        L"",
        L"1. SUPORTE E ASSISTÊNCIA TÉCNICA",
        L"",
        L"1.1. O suporte e a assistência técnica são prestados a distância, por telefone, por mensagem "
        L"ou pelo acesso remoto ao computador em que o programa está instalado.",
        L"1.2. Para receber o atendimento, o cliente precisa manter uma conexão estável com a internet "
        L"e permitir o acesso remoto ao computador durante o atendimento.",
        L"1.3. Sem a conexão ou sem o acesso remoto, o atendimento pode ficar limitado a orientações "
        L"gerais, e o prazo de solução pode ser maior.",
        L"1.4. O atendimento acontece nos dias úteis, no horário comercial informado no site do "
        L"fornecedor.",
        L"",
        L"2. ATUALIZAÇÕES DO PROGRAMA",
        L"",
        L"2.1. O programa recebe atualizações periódicas com correções, melhorias e adequações à "
        L"legislação fiscal.",
        L"2.2. Cabe ao cliente manter o programa sempre na versão mais recente. O suporte pode pedir a "
        L"atualização antes de atender a uma solicitação.",
        L"2.3. Problemas causados pelo uso de uma versão desatualizada não são de responsabilidade do "
        L"fornecedor.",
        L"2.4. Antes de atualizar, o cliente deve fazer uma cópia de segurança dos dados da loja.",
        L"",
        L"3. TROCA DE INFORMAÇÕES COM OS SERVIDORES DO FORNECEDOR",
        L"",
        L"3.1. O programa troca informações com os servidores do fornecedor para verificar a licença, "
        L"buscar atualizações e enviar dados técnicos de funcionamento.",
        L"3.2. Esses dados servem para manter o serviço, corrigir falhas e melhorar o programa. Eles não "
        L"são vendidos nem cedidos a terceiros.",
        L"3.3. O fornecedor protege as informações recebidas com medidas técnicas adequadas e as guarda "
        L"apenas pelo tempo necessário.",
        L"3.4. Os dados de vendas, clientes e estoque da loja pertencem ao cliente e só são acessados "
        L"com a sua autorização, por exemplo durante um atendimento.",
        L"",
        L"4. FUNCIONALIDADES E SERVIÇOS",
        L"",
        L"4.1. As funcionalidades e os serviços do programa podem mudar de uma versão para outra.",
        L"4.2. Novos recursos podem ser incluídos, e recursos existentes podem ser alterados ou "
        L"retirados, sempre que necessário para a evolução do produto ou por exigência legal.",
        L"4.3. Quando possível, as mudanças importantes serão comunicadas com antecedência.",
        L"4.4. Serviços oferecidos por terceiros dentro do programa seguem também as regras desses "
        L"terceiros.",
        L"",
        L"5. INCOMPATIBILIDADE COM OUTROS PROGRAMAS",
        L"",
        L"5.1. O programa pode não funcionar corretamente junto com outros programas instalados no "
        L"mesmo computador, como antivírus, firewalls ou outros sistemas de gestão.",
        L"5.2. O fornecedor não garante a compatibilidade com programas de terceiros e pode orientar o "
        L"cliente a ajustar ou remover o que impedir o funcionamento do ORU.",
        L"5.3. Antes de instalar outros programas no computador da loja, consulte o suporte.",
        L"",
        L"6. DISTRIBUIÇÃO DIRETA",
        L"",
        L"6.1. O programa é distribuído diretamente pelo fornecedor, sem representantes de vendas.",
        L"6.2. Nenhuma pessoa ou empresa está autorizada a vender, cobrar ou prometer serviços em nome "
        L"do fornecedor. Em caso de dúvida, fale diretamente com o fornecedor.",
        L"6.3. Licenças adquiridas de terceiros não autorizados podem ser canceladas sem aviso.",
        L"",
        L"7. PUBLICIDADE NO PROGRAMA",
        L"",
        L"7.1. O programa pode exibir anúncios e mensagens promocionais do fornecedor e de parceiros.",
        L"7.2. A publicidade aparece em áreas próprias da tela e não interfere nos dados nem nas "
        L"operações da loja.",
        L"7.3. O fornecedor não se responsabiliza por produtos ou serviços anunciados por parceiros.",
        L"",
        L"DISPOSIÇÕES FINAIS",
        L"",
        L"Estes termos podem ser atualizados junto com o programa. A versão em vigor é sempre a que "
        L"acompanha a instalação mais recente.",
        L"",
        L"Se alguma cláusula destes termos for considerada inválida, as demais continuam valendo.",
        L"",
        L"Dúvidas sobre estes termos podem ser enviadas ao fornecedor pelos canais de atendimento "
        L"indicados no programa.",
        L"",
        L"O uso do programa depende de uma licença válida, concedida pelo fornecedor para cada loja.",
        L"",
        L"O programa é licenciado, e não vendido. A licença é pessoal da loja e não pode ser "
        L"transferida sem o consentimento do fornecedor.",
        L"",
        L"O fornecedor responde apenas pelos danos que causar diretamente, no limite do valor pago pela "
        L"licença nos últimos doze meses.",
        L"",
        L"Fica eleito o foro da comarca da sede do fornecedor para resolver qualquer questão sobre "
        L"estes termos.",
        L"",
        L"Caso não concorde com estes termos, cancele a instalação agora.",
        L"",
        L"Ao marcar a opção abaixo e continuar, você concorda com estes termos de serviço.",
    };
}

}  // namespace texts
}  // namespace oru::wizard
