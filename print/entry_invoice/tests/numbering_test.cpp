// The numbering layouts through their exports against the database: the invoice's number at its first
// print (the sequence, the invoice, its ledger rows and the host's copy), a reprint, the refusals and the
// failure path, two connections numbering at once, and the pages of the carry-over.

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "platform/hostapi/nota_entrada.h"
#include "platform/hostapi/owner.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/forms.h"
#include "print/entry_invoice/Ex_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_AtribuiNumeroNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/tests/invoice_fixture.h"

#include <gtest/gtest.h>

namespace {

using dbengine::Value;
using invoice_test::InvoicePrint;
using invoice_test::Nota;
using Export = void (*)(hostapi::HostComponent*, TRDprint*, double);

// The host's open invoice: its row in a cached-updates query on "Data_Base", as the host's form holds it.
class Copia : public TNotaEntradaDataSet, public TDadosNotaEntrada {
public:
    // The query opens no row here; Abre must run first, because the field accessors below read the
    // current row.
    Copia() {
        FQ.SetDatabaseName("Data_Base");
        // With cached updates a Post stays in the query's cache, so UpdatesPending can tell a copy
        // with unsaved changes from an unchanged one. The refusal case depends on that difference.
        FQ.SetCachedUpdates(true);
        FQ.SQL().Add("SELECT * FROM KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K");
    }
    // Reads the row again from the database. A test that changes the invoice by SQL after Prepara
    // has to call this again, or the copy keeps the values it was opened with.
    void Abre(double key) {
        FQ.Close();
        FQ.ParamByName("K")->SetAsFloat(key);
        FQ.Open();
    }
    int State() const override { return static_cast<int>(FQ.State()); }
    void Edit() override { FQ.Edit(); }
    void Post() override { FQ.Post(); }
    bool FieldIsNull(std::string_view f) const override { return FQ.FieldByName(f)->IsNull(); }
    double FieldAsFloat(std::string_view f) const override { return FQ.FieldByName(f)->AsFloat(); }
    void SetFieldAsFloat(std::string_view f, double v) override { FQ.FieldByName(f)->SetAsFloat(v); }
    bool UpdatesPending() const override { return FQ.UpdatesPending(); }
    void CommitUpdates() override { FQ.CommitUpdates(); }
    void CancelUpdates() override { FQ.CancelUpdates(); }
    TNotaEntradaDataSet& nota() override { return *this; }
    double id_propriedade_rural() const override { return propriedade; }

    // Handed out by id_propriedade_rural as the context's rural property. Tests set it just before
    // a print; 0 stands unless they do.
    double propriedade = 0;

private:
    TQuery FQ{nullptr};
};

// The host's invoice form: the owner the exports receive, holding DadosNotaEntrada.
class Form : public hostapi::HostComponent {
public:
    // Keeps the pointer without owning it, so the invoice data must outlive the form.
    explicit Form(TDadosNotaEntrada* dados) : FDados(dados) {}
    std::string Name() const override { return "F_Nota_Entrada"; }
    std::string ClassName() const override { return "TF_Nota_Entrada"; }
    // Answers to this exact name only; any other gives null.
    HostComponent* FindComponent(std::string_view name) override {
        return name == "DadosNotaEntrada" ? &FDados : nullptr;
    }
    // The form itself gives no invoice. The data can be reached only through the component that
    // FindComponent returns.
    TDadosNotaEntrada* NotaEntrada() override { return nullptr; }

private:
    struct Dados : hostapi::HostComponent {
        TDadosNotaEntrada* dados;
        explicit Dados(TDadosNotaEntrada* d) : dados(d) {}
        std::string Name() const override { return "DadosNotaEntrada"; }
        std::string ClassName() const override { return "TDadosNotaEntrada"; }
        HostComponent* FindComponent(std::string_view) override { return nullptr; }
        TDadosNotaEntrada* NotaEntrada() override { return dados; }
    };
    Dados FDados;
};

// Fixture of all the cases below: Prepara builds one invoice with its sequence and ledger rows, an
// export prints it through form, and the small readers turn the tables and pages into short
// strings to compare.
class Numeracao : public InvoicePrint {
protected:
    void SetUp() override {
        // The base goes first: the UPDATE below changes only a row that is already there, so
        // client 1 must exist by now.
        InvoicePrint::SetUp();
        fresh.Exec(
            "UPDATE KORVA_FIN.CLIENTE SET RAZAO_SOCIAL = 'Cliente Modelo', UF = 'TO', CEP = '77000-000', "
            "INSCRICAO_ESTADUAL = 'IE-9', CGC = '11222333000181', ENDERECO = 'Rua A', NUMERO = '10', "
            "BAIRRO = 'Centro', CIDADE = 'Palmas', FONE = '3333-4444' WHERE CODIGO_CLIENTE = 1");
        fresh.Exec("UPDATE KORVA_FIN.CLIENTE SET CGC = '11222333000181' WHERE CODIGO_CLIENTE = 1");
        // Stands in for the printer set-up dialog: it counts each call and answers with confirma,
        // so a test can cancel the set-up or prove that it was never reached.
        rd.SetupHook = [this](textreport::PrinterSetup&) {
            ++setups;
            return confirma;
        };
    }
    // The invoice, company 1's sequence rows and the item's stock material, with its ledger rows and a row
    // of another document of the same material.
    void Prepara(const Nota& n, std::vector<int> sequencia = {41, 40}) {
        // The invoice goes in before the copy is opened on its key at the end.
        Insere(n);
        // One row for each value, all for company 1. With the default 41 and 40 the highest is 41,
        // so the next number is 42; an empty list leaves the company without a sequence.
        for (int v : sequencia)
            fresh.Exec("INSERT INTO KORVA_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (1, :V)",
                       {{"V", Value::Integer(v)}});
        // Another company's row, which numbering must not touch: this 7 has to come back first in
        // every expected sequence string.
        fresh.Exec("INSERT INTO KORVA_MAT.NOTA_SAIDA_SEQUENCIA (CODIGO_EMPRESA, SEQUENCIA_NOTA) VALUES (4, 7)");
        fresh.Exec("UPDATE KORVA_MAT.ITEM_ENTRADA SET SEQUENCIAL_MATERIAL = 101");
        // The invoice's own ledger row starts with document 5; a first print replaces it with the
        // new number, as in "1:42".
        fresh.Exec(
            "INSERT INTO KORVA_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, DOCUMENTO, SEQUENCIAL_NOTA_ENTRADA) "
            "VALUES (101, 5, :K)",
            {{"K", Value::Integer(n.key)}});
        // Same material but no invoice. It must keep 98, which shows that the ledger update goes
        // by the invoice and not by the material alone.
        fresh.Exec(
            "INSERT INTO KORVA_MAT.CONTA_CORRENTE_ESTOQUE (SEQUENCIAL_MATERIAL, DOCUMENTO, SEQUENCIAL_NOTA_ENTRADA) "
            "VALUES (101, 98, NULL)");
        // Opened last, so the copy holds the row as just inserted. Later SQL on the invoice does
        // not show in it until Abre runs again.
        copia.Abre(n.key);
    }
    // The rows of the case before, for a table of cases on one database.
    void Limpa() {
        // Client 1 is not in the list, so the values given in SetUp hold for every case of a
        // table.
        for (const char* tabela : {"KORVA_MAT.NOTA_ENTRADA", "KORVA_MAT.ITEM_ENTRADA", "KORVA_VEN.TRANSPORTADORA",
                                   "KORVA_MAT.NOTA_SAIDA_SEQUENCIA", "KORVA_MAT.CONTA_CORRENTE_ESTOQUE"})
            fresh.Exec(std::string("DELETE FROM ") + tabela);
    }
    // All companies' values in ascending order, joined by bars: 41 and 40 with company 4's 7 read
    // "7|40|41". The order is by value, so it does not tell which row held which.
    std::string Sequencia() { return Rows("SELECT SEQUENCIA_NOTA FROM KORVA_MAT.NOTA_SAIDA_SEQUENCIA ORDER BY 1"); }
    // The internal-use mark and the number, with a dash for null: "- 123" before the first print,
    // "I 42" after it, "I -" for a marked invoice without a number.
    std::string Nota_(int key) {
        return Scalar(
            "SELECT NVL(USO_INTERNO, '-') || ' ' || NVL(TO_CHAR(NOTA_ENTRADA), '-') FROM "
            "KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
            std::to_string(key));
    }
    // Each ledger row as invoice:document, a dash standing for no invoice. The sort is on the
    // text, which puts "-:98" ahead of "1:5".
    std::string Razao() {
        return Rows(
            "SELECT NVL(TO_CHAR(SEQUENCIAL_NOTA_ENTRADA), '-') || ':' || DOCUMENTO FROM "
            "KORVA_MAT.CONTA_CORRENTE_ESTOQUE ORDER BY 1");
    }
    // A line of a page (both from 1), "" past the page's end.
    std::string Linha(int pagina, int linha) const {
        // Works on the page as finished text, where a later cell may have covered an earlier one;
        // At reads the cells themselves.
        const auto pages = Pages();
        if (pagina > static_cast<int>(pages.size())) return "";
        std::istringstream in(pages[pagina - 1]);
        std::string l;
        for (int i = 1; std::getline(in, l); ++i)
            if (i == linha) return l;
        return "";
    }
    // The text of the cell written at a page's line and column, "" when none was.
    std::string At(int pagina, int linha, int coluna) const {
        // Looks for a cell that starts exactly at this line and column and returns the first one,
        // whole, even when a neighbouring cell overlaps it on the page.
        const auto& paginas = rd.Documento().Paginas;
        if (pagina > static_cast<int>(paginas.size())) return "";
        for (const auto& c : paginas[pagina - 1].Celulas)
            if (c.Linha == linha && c.Coluna == coluna) return FromCodePoints(c.Texto);
        return "";
    }
    // The text at a column of a page's line, up to the next two blanks.
    std::string Em(int pagina, int linha, int coluna) const {
        // Copy counts from 1 and 999 simply reaches past the line's end. Single blanks stay inside
        // the text, as in "Rua A 10"; a column that starts with two blanks gives "", which is how
        // a field left empty shows.
        const std::string resto = Copy(Linha(pagina, linha), coluna, 999);
        return resto.substr(0, resto.find("  "));
    }

    Copia copia;
    // Holds the address of copia, so copia has to stay declared before it: members are built in
    // order and destroyed in reverse.
    Form form{&copia};
    int setups = 0;
    bool confirma = true;
};

// One invoice before the print and what is expected after it. The last four strings are the number
// on the page and the results of Nota_, Sequencia and Razao.
struct CasoNumero {
    const char* name;
    std::vector<int> sequencia;
    const char* uso_interno;
    int numero;  // the invoice's stored number; -1 for null
    std::string impresso, nota, sequencia_depois, razao;
};
// The next number is the company's highest plus one, and every row of the company takes it:
// {1999999, 5} would give 2000000, which is skipped, so both rows become 2000001. The page shows
// six digits, hence 000001 there while the tables hold the full number.
const CasoNumero kCasosNumero[] = {
    {"never numbered: the next number everywhere", {41, 40}, "", 123, "42", "I 42", "7|42|42", "-:98|1:42"},
    {"numbered before: its own number, nothing written", {41, 40}, "I", 123, "123", "I 123", "7|40|41", "-:98|1:5"},
    {"numbered before without a number prints 0", {41}, "I", -1, "0", "I -", "7|41", "-:98|1:5"},
    {"1000000 is never given", {999999}, "", 123, "000001", "I 1000001", "7|1000001", "-:98|1:1000001"},
    {"nor 2000000", {1999999, 5}, "", 123, "000001", "I 2000001", "7|2000001|2000001", "-:98|1:2000001"},
};

TEST_F(Numeracao, NumbersTheInvoiceAtItsFirstPrintOnly) {
    for (const auto& c : kCasosNumero) {
        SCOPED_TRACE(c.name);
        // Every case uses invoice key 1 on the same database, so the rows of the case before have
        // to go first.
        Limpa();
        Nota n;
        n.uso_interno = c.uso_interno;
        n.numero = c.numero;
        Prepara(n, c.sequencia);
        // Runs after Prepara, so the host's copy still holds the earlier value. That does no harm
        // here, since the copy is compared only for invoices without the mark.
        if (c.numero < 0) fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET NOTA_ENTRADA = NULL");
        ex_imprime_nota_entrada_dorvanel(&form, &rd, 1);
        EXPECT_EQ(spooled.size(), 1u);
        // Emptied in each round, so that the count above is always that of one print.
        spooled.clear();
        EXPECT_EQ(Em(1, 3, 130), c.impresso);
        EXPECT_EQ(Em(1, 64, 124), c.impresso);
        EXPECT_EQ(Nota_(1), c.nota);
        EXPECT_EQ(Sequencia(), c.sequencia_depois);
        EXPECT_EQ(Razao(), c.razao);
        // Only a first print writes to the host's copy. substr(2) drops the mark and its blank, so
        // "I 42" is compared as "42".
        if (*c.uso_interno == 0) {
            EXPECT_EQ(FormatFloat("0", copia.FieldAsFloat("nota_entrada")), c.nota.substr(2));
        }
        // The number set in the copy must not be left as a pending change, or the next numbering
        // would be refused for unsaved changes.
        EXPECT_FALSE(copia.UpdatesPending());
    }
}

// What a refused or failed numbering leaves: the message passes on, nothing prints, the report is released,
// and the invoice, its company's sequence, its ledger rows and the host's copy are as they were.
TEST_F(Numeracao, RefusalsAndAFailedWriteLeaveEverythingAsItWas) {
    struct Caso {
        const char* name;
        std::vector<int> sequencia;
        bool editada;  // the host's copy holds an unsaved change
        bool falha;    // the ledger's update fails
        std::string mensagem, sequencia_depois;
    };
    // Without rows for company 1, Max gives null and null plus one is still null, so there is no
    // number to take. The 7 left in that case is company 4's.
    const Caso casos[] = {
        {"no sequence rows", {}, false, false, "Sequência de notas não cadastrada para a empresa 1.", "7"},
        {"unsaved changes", {41, 40}, true, false, kMsgNotaComAlteracoes, "7|40|41"},
        {"a failing write", {41, 40}, false, true, "ORA-20001: razão bloqueada", "7|40|41"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Limpa();
        Prepara(Nota{}, c.sequencia);
        // Posted into the cache only: the copy shows 99 while the table keeps 10, and
        // UpdatesPending becomes true.
        if (c.editada) {
            copia.Edit();
            copia.SetFieldAsFloat("FRETE", 99);
            copia.Post();
        }
        // The trigger is not removed afterwards, so this case has to stay last: a later one in the
        // table would fail on its ledger update too. It fires on updates only, which lets
        // Prepara's inserts and Limpa's deletes through.
        if (c.falha)
            fresh.Db().RegisterTrigger({.Name = "KORVA_MAT.TG_RAZAO_BLOQUEADA",
                                        .Table = "KORVA_MAT.CONTA_CORRENTE_ESTOQUE",
                                        .Timing = dbengine::TriggerTiming::Before,
                                        .OnUpdate = true,
                                        .Body = [](dbengine::Session&, dbengine::TriggerRow&) {
                                            // Reaches the caller as "ORA-20001: razão bloqueada",
                                            // the text the case looks for.
                                            throw dbengine::Error(20001, "razão bloqueada");
                                        }});
        try {
            ex_imprime_nota_entrada_dorvanel(&form, &rd, 1);
            // Reached only when the export returns without throwing, which is itself the failure.
            ADD_FAILURE() << "printed";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
        }
        EXPECT_TRUE(spooled.empty());
        EXPECT_FALSE(rd.Aberto()) << "the report is released";
        // With the failing ledger update these checks show that the writes stand or fall together:
        // neither the mark, the number nor the sequence may remain from a step that did not
        // finish.
        EXPECT_EQ(Nota_(1), "- 123");
        EXPECT_EQ(Sequencia(), c.sequencia_depois);
        EXPECT_EQ(Razao(), "-:98|1:5");
        EXPECT_EQ(copia.FieldAsFloat("nota_entrada"), 123) << "the copy shows its former number";
        EXPECT_EQ(copia.UpdatesPending(), c.editada) << "the clerk's change is neither applied nor dropped";
        EXPECT_EQ(copia.FieldAsFloat("FRETE"), c.editada ? 99 : 10);
    }
}

// The context's rural property, when the cooperative has it, is the invoice's and the printed address.
TEST_F(Numeracao, TheRuralPropertyFoundIsWrittenAndPrinted) {
    Nota n;
    n.propriedade = true;  // the invoice names property 3
    Prepara(n);
    fresh.Exec(
        "INSERT INTO KORVA_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO, CEP, CNPJ, INSCRICAO_PRODUTOR) "
        "VALUES (5, 'Estrada da Serra km 4', '77800123', '99888777000166', 'PR-5')");
    // Property 6 has no row, so the invoice keeps property 3 and the page falls back to the
    // address and CGC of client 1.
    copia.propriedade = 6;  // not in the cooperative's table
    ex_imprime_nota_entrada_dorvanel(&form, &rd, 1);
    EXPECT_EQ(Scalar("SELECT ID_PROPRIEDADE_RURAL FROM KORVA_MAT.NOTA_ENTRADA"), "3") << "left as it was";
    EXPECT_EQ(Em(1, 13, 24), "Rua A 10");
    EXPECT_EQ(Em(1, 11, 101), "11222333000181");

    // Clearing the mark makes the invoice count as never numbered. Without this the second print
    // would be a reprint, which writes nothing, and property 5 would not reach the invoice.
    fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET USO_INTERNO = NULL");
    copia.Abre(1);
    copia.propriedade = 5;
    ex_imprime_nota_entrada_dorvanel(&form, &rd, 1);
    EXPECT_EQ(Scalar("SELECT ID_PROPRIEDADE_RURAL FROM KORVA_MAT.NOTA_ENTRADA"), "5");
    EXPECT_EQ(Em(1, 13, 24), "Estrada da Serra km 4");
    EXPECT_EQ(Em(1, 13, 109), "77800123");
    EXPECT_EQ(Em(1, 11, 101), "99888777000166");
    EXPECT_EQ(Em(1, 15, 102), "PR-5") << "without a state registration, the producer's";
    // Client 1 does have a city, Palmas, so an empty cell shows that the client's data is not
    // mixed into the property's address.
    EXPECT_EQ(Em(1, 15, 24), "") << "a property without a city prints none";
    EXPECT_EQ(Em(1, 15, 92), "");
    EXPECT_EQ(Em(1, 13, 81), "");
}

// A second connection holds the sequences' lock (another workstation numbering): the layout waits for it
// and takes the number after the one the other wrote; past the lock wait it fails with nothing done.
TEST_F(Numeracao, WaitsForAnotherConnectionsLockAndTakesTheNextNumber) {
    Prepara(Nota{});
    auto outra = fresh.Db().ConnectOwner();
    // The lock lasts until this transaction ends, so the print below cannot take its number before
    // the commit.
    outra->StartTransaction();
    outra->Execute("LOCK TABLE KORVA_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE");
    outra->Execute("UPDATE KORVA_MAT.NOTA_SAIDA_SEQUENCIA SET SEQUENCIA_NOTA = 50 WHERE CODIGO_EMPRESA = 1");
    // Commits from a second thread because the main one is blocked inside the export. The lambda
    // holds outra by reference, so the join must come before the test ends.
    std::thread termina([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        outra->Commit();
    });
    ex_imprime_nota_entrada_dorvanel(&form, &rd, 1);
    termina.join();
    // 51 is the other connection's 50 plus one. A maximum read before the lock was granted would
    // have been 41 and given 42.
    EXPECT_EQ(Nota_(1), "I 51");
    EXPECT_EQ(Sequencia(), "7|51|51");
    EXPECT_EQ(spooled.size(), 1u);
}

TEST_F(Numeracao, PastTheLockWaitFailsWithNothingPrintedOrNumbered) {
    Prepara(Nota{});
    // The other transaction ends only after the print has failed, so the wait has to run out; this
    // limit decides how long that takes.
    fresh.Db().SetBusyTimeout(100);
    auto outra = fresh.Db().ConnectOwner();
    outra->StartTransaction();
    outra->Execute("LOCK TABLE KORVA_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE");
    try {
        ex_imprime_nota_entrada_dorvanel(&form, &rd, 1);
        ADD_FAILURE() << "printed";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-00054"), std::string::npos) << e.what();
    }
    // Releases the lock before the tables are checked. The transaction changed no row, so the
    // sequence reads as Prepara left it.
    outra->Rollback();
    EXPECT_TRUE(spooled.empty());
    EXPECT_FALSE(rd.Aberto());
    EXPECT_EQ(Nota_(1), "- 123");
    EXPECT_EQ(Sequencia(), "7|40|41");
    EXPECT_FALSE(copia.UpdatesPending());
    EXPECT_EQ(copia.FieldAsFloat("nota_entrada"), 123);
}

// A line as the page shows it: each text at its column over blanks.
std::string Colunas(std::initializer_list<std::pair<int, std::string>> textos) {
    std::string l;
    for (const auto& [coluna, texto] : textos) {
        const size_t inicio = static_cast<size_t>(coluna - 1);
        if (l.size() < inicio + texto.size()) l.resize(inicio + texto.size(), ' ');
        l.replace(inicio, texto.size(), texto);
    }
    return l;
}

// A page's line, exactly.
struct LinhaEsperada {
    int pagina, linha;
    std::string texto;
};

// One print of `itens` equal items: how many pages it takes and the lines worth checking on them.
// An empty text asserts that the line is blank or past the page's end.
struct CasoPaginas {
    const char* name;
    Export print;
    int itens, zerados;  // the first `zerados` items are of value zero
    int paginas;
    std::vector<LinhaEsperada> linhas;
};

// The fixture's item as Dorvanel prints it: 12,500 at 4,25 is 53,125, shown as 53,13. Must stay
// defined above kPaginas, which copies it while the file's constants are initialised in order.
const std::string kItemDorvanel = Colunas({{24, "    101"},
                                           {33, "Boi gordo"},
                                           {89, "000"},
                                           {93, "CB"},
                                           {95, "    12,500"},
                                           {107, "      4,25"},
                                           {122, "      53,13"},
                                           {133, "  12%"}});
// The same item on Quelmira's form, with its own columns and formats: the quantity as 012,5 and
// the price with four decimals.
const std::string kItemQuelmira = Colunas({{1, "  101"},
                                           {7, "Boi gordo"},
                                           {48, "000"},
                                           {52, "CB"},
                                           {55, " 012,5"},
                                           {65, "    4,2500"},
                                           {79, "      53,13"},
                                           {91, "   12%"}});

std::string Transporta(int coluna, const std::string& texto) {
    return Colunas({{coluna, texto}});
}

const CasoPaginas kPaginas[] = {
    {"Dorvanel: 20 items on one page",
     &ex_imprime_nota_entrada_dorvanel,
     20,
     0,
     1,
     {{1, 19, kItemDorvanel},
      {1, 38, kItemDorvanel},
      {1, 39, ""},
      {1, 41,
       Colunas({{24, "       1.062,60"},
                {41, "         127,51"},
                {72, "0,00"},
                {94, "0,00"},
                {105, "                 3,50"}})}}},
    {"Dorvanel: 21 items carry 19 to the second page",
     &ex_imprime_nota_entrada_dorvanel,
     21,
     0,
     2,
     {{1, 37, kItemDorvanel},
      {1, 38, Transporta(32, "A TRANSPORTAR....    1.009,47")},
      {1, 41, Colunas({{24, "******"}, {52, "******"}, {72, "******"}, {94, "******"}, {114, "******"}})},
      {1, 53, Transporta(78, "CODIGO DO POSTO FISCAL:")},
      {1, 64, Transporta(124, "42")},
      {2, 19, Transporta(32, "DE TRANSPORTE .....  1.009,47")},
      {2, 20, kItemDorvanel},
      {2, 21, kItemDorvanel},
      {2, 22, ""}}},
    {"Dorvanel: 37 items fill the second page, the third holds the footer",
     &ex_imprime_nota_entrada_dorvanel,
     37,
     0,
     3,
     {{2, 19, Transporta(32, "DE TRANSPORTE .....  1.009,47")},
      {2, 37, kItemDorvanel},
      {2, 38, Transporta(32, "A TRANSPORTAR....    1.965,81")},
      {3, 19, ""},
      {3, 20, ""}}},
    {"Dorvanel: 200 items never run below the item area",
     &ex_imprime_nota_entrada_dorvanel,
     200,
     0,
     12,
     {{10, 38, Transporta(32, "A TRANSPORTAR....    9.616,53")},
      {10, 39, ""},
      {11, 38, Transporta(32, "A TRANSPORTAR....    10.572,87")},
      {11, 39, ""},
      {12, 19, Transporta(32, "DE TRANSPORTE .....  10.572,87")},
      {12, 20, kItemDorvanel},
      {12, 21, ""}}},
    {"Dorvanel: a zero total brings nothing forward until an item has value",
     &ex_imprime_nota_entrada_dorvanel,
     21,
     19,
     2,
     {{1, 38, Transporta(32, "A TRANSPORTAR....    0,00")},
      {2, 19, kItemDorvanel},
      {2, 20, Transporta(32, "DE TRANSPORTE .....  53,13")},
      {2, 21, kItemDorvanel}}},
    {"Quelmira: 14 items on one page, the observations from line 28",
     &ex_imprime_nota_entrada_quelmira,
     14,
     0,
     1,
     {{1, 22, kItemQuelmira},
      {1, 28, kItemQuelmira.substr(0, 19) + "Primeira" + kItemQuelmira.substr(27)},
      {1, 35, kItemQuelmira},
      {1, 36, ""}}},
    {"Quelmira: 15 items carry 14 to the second page",
     &ex_imprime_nota_entrada_quelmira,
     15,
     0,
     2,
     {{1, 35, kItemQuelmira},
      {1, 36, Transporta(28, "A TRANSPORTAR....    743,82")},
      {1, 42, Colunas({{8, "******"}, {24, "******"}, {50, "******"}, {70, "******"}, {82, "******"}})},
      {2, 23, Transporta(1, "DE TRANSPORTE .....  743,82")},
      {2, 24, kItemQuelmira},
      {2, 25, ""},
      {2, 29, Transporta(20, "Primeira")},
      {2, 30, Transporta(20, "Segunda")}}},
    {"Quelmira: 27 items fill the second page, the third holds observations and footer",
     &ex_imprime_nota_entrada_quelmira,
     27,
     0,
     3,
     {{2, 36, kItemQuelmira},
      {2, 37, Transporta(28, "A TRANSPORTAR....    1.434,51")},
      {3, 23, ""},
      {3, 29, Transporta(20, "Primeira")}}},
    {"Quelmira: no items, the observations from line 27",
     &ex_imprime_nota_entrada_quelmira,
     0,
     0,
     1,
     {{1, 22, ""},
      {1, 27, Transporta(20, "Primeira")},
      {1, 51, Colunas({{20, "CX"}, {72, "  1.234,500"}, {85, "  1.200,000"}})}}},
    {"Quelmira: a zero total brings nothing forward",
     &ex_imprime_nota_entrada_quelmira,
     15,
     14,
     2,
     {{1, 36, Transporta(28, "A TRANSPORTAR....    0,00")}, {2, 23, kItemQuelmira}, {2, 24, ""}}},
};

TEST_F(Numeracao, PagesCarryTheItemTotalOver) {
    for (const auto& c : kPaginas) {
        SCOPED_TRACE(c.name);
        Limpa();
        Nota n;
        n.itens = c.itens;
        // The line break splits the text into two printed lines, expected one below the other at
        // column 20.
        n.observacoes = "Primeira\r\nSegunda";
        Prepara(n);
        // Item keys run from 1000, so 19 clears the values of 1000 to 1018 and 0 clears none.
        fresh.Exec("UPDATE KORVA_MAT.ITEM_ENTRADA SET VALOR_TOTAL = 0 WHERE SEQUENCIAL_ITEM_ENTRADA < :Z",
                   {{"Z", Value::Integer(1000 + c.zerados)}});
        c.print(&form, &rd, 1);
        // Stops here on a wrong page count, since comparing single lines would then only repeat
        // the same failure.
        ASSERT_EQ(Pages().size(), static_cast<size_t>(c.paginas));
        for (const auto& l : c.linhas) EXPECT_EQ(Linha(l.pagina, l.linha), l.texto) << l.pagina << ":" << l.linha;
    }
}

TEST_F(Numeracao, DorvanelNovoAddsTheIpiToItsWiderItemLine) {
    Prepara(Nota{});
    // 5% of 53,13 is 2,6565, hence the 2,66 expected at column 129.
    fresh.Exec("UPDATE KORVA_MAT.ITEM_ENTRADA SET IPI = 5, VALOR_IPI = 2.66");
    // The plant's tax-post code is a setting of the installation.
    setenv("KORVA_POSTO_FISCAL", "PF-0417", 1);
    ex_ImprimeNotaEntradaDorvanelNovo(&form, &rd, 1);
    // The environment belongs to the whole process, so the setting is taken back for the tests
    // that run after this one.
    unsetenv("KORVA_POSTO_FISCAL");
    EXPECT_EQ(At(1, 53, 78), "CODIGO DO POSTO FISCAL: PF-0417");
    // Read with At because cells overlap on this line: "CB" at column 88 runs into the quantity at
    // 89, and the quantity into the price at 96. The finished page text would not show each one
    // whole.
    for (const auto& [coluna, texto] : std::vector<std::pair<int, std::string>>{{24, "    101"},
                                                                                {33, "Boi gordo"},
                                                                                {80, "000"},
                                                                                {88, "CB"},
                                                                                {89, "    12,500"},
                                                                                {96, "      4,25"},
                                                                                {111, "      53,13"},
                                                                                {123, "12%"},
                                                                                {127, " 5%"},
                                                                                {129, "     2,66"}})
        EXPECT_EQ(At(1, 19, coluna), texto) << coluna;
    EXPECT_EQ(Nota_(1), "I 42");
}

TEST_F(Numeracao, QuelmirasSetUpCancelledNumbersNothing) {
    Prepara(Nota{});
    // Makes the set-up hook answer no, which the export turns into EAbort. The unchanged number
    // and sequence below show that the set-up comes before the numbering.
    confirma = false;
    EXPECT_THROW(ex_imprime_nota_entrada_quelmira(&form, &rd, 1), EAbort);
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(rd.Aberto()) << "the report is released";
    EXPECT_TRUE(spooled.empty());
    EXPECT_EQ(Nota_(1), "- 123");
    EXPECT_EQ(Sequencia(), "7|40|41");
}

// Quelmira's carrier is the invoice's, else the one the host's record names; with neither the header has no
// row: an empty report, no number.
TEST_F(Numeracao, QuelmiraTakesTheHostsCarrierWhenTheInvoiceHasNone) {
    Prepara(Nota{});
    fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET SEQUENCIAL_TRANSPORTADORA = NULL");
    // Opened again so that the copy has no carrier either; the one opened by Prepara would still
    // show the carrier of the inserted row.
    copia.Abre(1);
    ex_imprime_nota_entrada_quelmira(&form, &rd, 1);
    EXPECT_EQ(Pages().size(), 1u);
    EXPECT_TRUE(rd.Documento().Paginas.at(0).Celulas.empty()) << "no header row, no cell";
    EXPECT_FALSE(rd.Aberto());
    EXPECT_EQ(Nota_(1), "- 123");

    copia.Edit();
    copia.SetFieldAsFloat("sequencial_transportadora", 1);
    copia.Post();
    // In the VCL CommitUpdates only clears the cache and writes nothing to the database. The
    // invoice's row therefore still has no carrier, the copy does, and no pending change stands in
    // the way of the numbering.
    copia.CommitUpdates();
    ex_imprime_nota_entrada_quelmira(&form, &rd, 1);
    EXPECT_EQ(Em(1, 47, 4), "Transportes Rápidos Ltda");
    EXPECT_EQ(Em(1, 49, 75), "IE-1");
    EXPECT_EQ(Nota_(1), "I 42");
    EXPECT_EQ(spooled.size(), 1u) << "the empty report sent nothing";
}

TEST_F(Numeracao, WithoutTheHostsInvoiceNothingIsQueried) {
    Prepara(Nota{});
    for (Export print :
         {&ex_imprime_nota_entrada_dorvanel, &ex_ImprimeNotaEntradaDorvanelNovo, &ex_imprime_nota_entrada_quelmira}) {
        // The answer is queued before the call, one in each round, because every export shows its
        // message once and then aborts.
        user.Answer(mrOk);
        EXPECT_THROW(print(nullptr, &rd, 1), EAbort);
        EXPECT_EQ(user.Messages.back().text, kMsgNotaNaoAberta);
    }
    // No export got as far as the printer set-up: the missing invoice is noticed before it.
    EXPECT_EQ(setups, 0);
    EXPECT_EQ(Nota_(1), "- 123");
}

// The step's statements as the forms send them: Dorvanel's number query and sequence update tagged,
// Quelmira's not, and in the writing block one value for each name that occurs twice.
TEST_F(Numeracao, SendsTheStatementsOfItsForm) {
    struct Caso {
        const char* name;
        Export print;
        std::string proxima, sequencia;
    };
    const Caso casos[] = {
        {"Dorvanel", &ex_imprime_nota_entrada_dorvanel, "Select /*PRG# 1688*/ Max(sequencia_nota) + 1 proxima_nota ",
         " UPDATE /*PRG# 1688*/ KORVA_MAT.NOTA_SAIDA_SEQUENCIA "},
        {"Quelmira", &ex_imprime_nota_entrada_quelmira, "Select Max(sequencia_nota) + 1 proxima_nota ",
         " UPDATE KORVA_MAT.NOTA_SAIDA_SEQUENCIA "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        Limpa();
        Prepara(Nota{});
        // Keeps the statements sent during the print only, so those of Prepara are not searched.
        const auto statements = Recorded([&] { c.print(&form, &rd, 1); });
        // Gives the first statement containing the text, compared with case, or null. The pointer
        // leads into statements and is good only while that lives.
        auto sent = [&](const std::string& part) {
            for (const auto& st : statements)
                if (st.Text.find(part) != std::string::npos) return &st;
            // The cast gives both returns the same type, which the lambda needs to deduce its own.
            return static_cast<const dbengine::RecordedStatement*>(nullptr);
        };
        EXPECT_NE(sent("lock table korva_mat.nota_saida_sequencia in exclusive mode; "), nullptr);
        EXPECT_NE(sent(c.proxima), nullptr);
        const auto* grava = sent(c.sequencia);
        // Ends the test here when nothing was found, as the lines below dereference the pointer.
        ASSERT_NE(grava, nullptr);
        EXPECT_NE(grava->Text.find("    AND SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; "), std::string::npos);
        std::map<std::string, double> binds;
        for (const auto& b : grava->Binds) {
            // Checked before the assignment, because the map would silently merge a name bound
            // twice.
            EXPECT_FALSE(binds.count(b.Name)) << b.Name << " bound twice";
            binds[b.Name] = b.Val.AsNumber();
        }
        // The whole set is compared, so an extra or missing bind fails as well. Names come back in
        // capitals although the text writes them in lower case; 42 is the sequence's 41 plus one,
        // used for both the invoice and the ledger document.
        EXPECT_EQ(binds, (std::map<std::string, double>{
                             {"DOCUMENTO", 42}, {"EMPRESA", 1}, {"NOTA", 42}, {"SEQUENCIAL_NOTA_ENTRADA", 1}}));
    }
}

}  // namespace
