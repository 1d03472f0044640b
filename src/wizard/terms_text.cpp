/*
 * Holds the Portuguese terms of service as a fixed list of lines: a heading, a version line, an
 * introduction, seven numbered sections of clauses, and final provisions, ending with lines that
 * ask the reader to agree or cancel.
 */
#include "wizard/terms_text.h"

namespace oru::wizard {

// Each element is one stored line, and empty strings are the blank lines between paragraphs and
// around section headings. Long clauses are single elements made by joining adjacent string
// literals. The version line is part of the fixed text.
std::vector<std::wstring> TermsOfServiceLines() {
    return {
        L"TERMOS DE SERVIÇO DO PROGRAMA ORU",
        L"Versão 401",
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

}  // namespace oru::wizard
