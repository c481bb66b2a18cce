// erp-host open ordem-recebimento through the real library, driven by a script.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "testkit/pdf_reader.h"
#include "testkit/recording_printer.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

// Drives erp-host as a child process: a test writes a script of clicks, typed values and answers
// to a temporary file, runs the host with it, and checks the exit status and the captured text.
// Tests that store data first run init on a database folder of their own, give that folder to the
// host run and afterwards to erp-sql, and compare the rows as slash-joined text. The order is
// fixed: init, host run, query, removal of the folder. The process id in the names keeps parallel
// runs from sharing files.
struct Outcome {
    // Keeps -1 for a command that did not end by a normal exit, so a child killed by a signal
    // cannot pass for status 0.
    int status = -1;
    std::string output;
};

// The command's output, stderr included, and its status.
Outcome Executa(const std::string& command) {
    Outcome r;
    // The pipe carries standard output alone. Standard error gets into it because the commands
    // given to Executa end in 2>&1; a new caller has to add that too.
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), p)) r.output.append(buffer.data(), n);
    // The loop above has read to the end of the output first, so the child cannot be left blocked
    // on a full pipe. The value returned here is a wait status and not the exit code, which is why
    // the next line unpacks it.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Both password variables are removed, so values set in the calling shell cannot change the
// result. The arguments are joined straight onto the program's path and must begin with a space,
// as in " open nada".
Outcome ErpHostRun(const std::string& args) {
    return Executa("env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD " + std::string(ERP_HOST_PATH) + args + " 2>&1");
}

// The name keeps the scripts of one run apart and the process id keeps runs apart. The caller owns
// the file and removes it.
std::string Script(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("erp_host_" + name + "_" + std::to_string(getpid()) + ".txt");
    // The stream is a temporary that closes at the end of this statement, so the text is fully on
    // disk before the host opens it.
    std::ofstream(path) << text;
    return path.string();
}

// Opens the receipt orders with the script, the options before it; the script file goes afterwards.
Outcome Abre(const std::string& nome, const std::string& script, const std::string& opcoes = "") {
    const std::string path = Script(nome, script);
    Outcome r = ErpHostRun(opcoes + " --script " + path + " open ordem-recebimento");
    // Removed before the caller checks the outcome, so a failed check leaves no script behind.
    std::filesystem::remove(path);
    return r;
}

TEST(ErpHostOpenOrdemRecebimento, ListsTheDemoOrdersAndRefusesAnOrderWithoutEntity) {
    // A new order without entity is refused by the checks before post and then given up.
    Outcome r = Abre("ordem",
                     "click B_Novo\n"
                     "type DBEdt_DataRecepcao 16/12/2026\n"
                     "click B_Grava\n"
                     "answer ok\n"
                     "click B_Sair\n"
                     "answer no\n"
                     "click B_Sair\n");
    // A refused save is not a failure of the run: the script answers the message, goes on to its
    // end, and the host still exits with 0.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("form F_OrdemRecebimento: Ordem de Recebimento (modal)"), std::string::npos) << r.output;
    // The words are searched together with their column bars, so the same word in a title or a
    // message does not count as a listed order.
    for (const char* situacao : {"| Aberta |", "| Liberada |", "| Encerrada |"})
        EXPECT_NE(r.output.find(situacao), std::string::npos) << situacao;
    EXPECT_NE(r.output.find("form F_OrdemRecebimentoDetalhe: Detalhe Ordem de Recebimento (modal)"), std::string::npos);
    EXPECT_NE(r.output.find("O campo entidade é obrigatório. Por favor, verifique!"), std::string::npos) << r.output;
}

TEST(ErpHostOpenOrdemRecebimento, ImportsTheSuppliersFileFromTheOpenOrder) {
    // The open demo order (the list's third row): its supplier's file is read, stored and imported into it,
    // the order saved with its import; opened again, the order's import comes back with the file's boxes.
    const std::string arquivo = std::string(std::getenv("ERP_SOURCE_DIR")) + "/host/demo/fornecedor_218.txt";
    // Rows count from 0, so row 2 is the third order. The steps after B_Grava open that row a
    // second time, and the two show lines print only then, so the checks below see what came back
    // with the reopened order and not what the import form held before saving.
    Outcome r = Abre("importa",
                     "row Grd_OrdemRecebimento 2\n"
                     "click B_Altera\n"
                     "page PageControl1 Consistência Leitura\n"
                     "click btn_importar\n"
                     "type edtCaminhoArquivo " +
                         arquivo +
                         "\n"
                         "click btnAdicionaArquivo\n"
                         "answer yes\n"
                         "click B_Importar\n"
                         "click B_Sair\n"
                         "click B_Grava\n"
                         "row Grd_OrdemRecebimento 2\n"
                         "click B_Altera\n"
                         "page PageControl1 Consistência Leitura\n"
                         "click btn_importar\n"
                         "show cxGridItens\n"
                         "show B_Importar\n"
                         "click B_Sair\n"
                         "click B_Sair\n"
                         "close\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("form F_OrdemRecebimentoImportarProdutoDetalhe:"), std::string::npos) << r.output;
    // The exit status alone would not show a failed import, since a script can run through a
    // message and still end with 0, as the first test does. The text therefore has to be free of
    // error messages.
    EXPECT_EQ(r.output.find("message error"), std::string::npos) << r.output;
    // The order's own import, imported, with the file's boxes under the order's document and series.
    EXPECT_NE(r.output.find("control B_Importar: &Desfaz Importação\n"), std::string::npos) << r.output;
    // The leading zeros belong to the expected text: 0000000101 and 00123 must come through as
    // written, not as the numbers 101 and 123.
    for (const char* linha : {"row 0: 0000000101 | 00123 | 901 |", "row 1: 0000000102 | 00124 | 902 |"})
        EXPECT_NE(r.output.find(linha), std::string::npos) << linha << "\n" << r.output;
    EXPECT_NE(r.output.find("| 1001 | 1 | fornecedor_218.txt\n"), std::string::npos) << r.output;
}

TEST(ErpHostOpenOrdemRecebimento, PrintsTheSuppliersLayoutOnThePrinterItIsGiven) {
    testkit::RecordingPrinter printer;
    // Zebra is singled out here while the run is given --printer Epson_LX. One job on Epson_LX and
    // none on Zebra shows that the option decides where the sheet goes.
    printer.SetQueues({"Epson_LX", "Zebra"}, "Zebra");
    Outcome r = Abre("layout",
                     "row Grd_OrdemRecebimento 2\n"
                     "click B_Altera\n"
                     "page PageControl1 Consistência Leitura\n"
                     "click btn_layoutExp\n"
                     "click B_Imprime\n"
                     "print ok\n"
                     "click B_Sair\n"
                     "click B_Sair\n"
                     "close\n",
                     " --printer Epson_LX");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("form F_Preview: Visualização (modal)"), std::string::npos) << r.output;
    EXPECT_EQ(printer.Jobs("Epson_LX").size(), 1u);
    EXPECT_TRUE(printer.Jobs("Zebra").empty());
}

// A programmed item of the open demo order of supplier 100 (the list's third row), added from the script and read back
// from the database by erp-sql.
TEST(ErpHostOpenOrdemRecebimento, StoresAProgrammedItemOfTheOpenOrder) {
    const auto folder = std::filesystem::temp_directory_path() / ("ordem_item_db_" + std::to_string(getpid()));
    // Process ids are reused, so a folder of the same name may remain from an interrupted run. It
    // is cleared so that init starts from nothing and the query sees only this test's rows.
    std::filesystem::remove_all(folder);
    // Unlike ErpHostRun, which removes the passwords, this prefix sets them. Init and the later
    // run share it, and the erp-sql command below passes the same two values under its own
    // variable names.
    const std::string host = "env KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role " + std::string(ERP_HOST_PATH);
    // An assertion that stops the test, because neither the script nor the query means anything
    // without the database.
    ASSERT_EQ(Executa(host + " init --db " + folder.string() + " 2>&1").status, 0);
    // The first B_Grava saves the item in its own form and the second saves the order that holds
    // it; the show line between them prints the item as the order's grid has it. The focus lines
    // leave the field just typed, and the grid is then expected to give the names for the codes
    // 1001 and 1.
    const std::string path = Script("item",
                                    "row Grd_OrdemRecebimento 2\n"
                                    "click B_Altera\n"
                                    "click Btn_AdicionaItensProgramados\n"
                                    "type DBEdt_CodigoProduto 1001\n"
                                    "focus DBEdt_Almoxarifado\n"
                                    "type DBEdt_Destino 1\n"
                                    "focus DBEdt_CategoriaPesagem\n"
                                    "click B_Grava\n"
                                    "show View_ItensProgramados\n"
                                    "click B_Grava\n"
                                    "close\n");
    Outcome r = Executa(host + " --db " + folder.string() + " --script " + path + " open ordem-recebimento 2>&1");
    std::filesystem::remove(path);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("form F_OrdemRecebimentoDetalheItemProgramado: Detalhe Ordem de Recebimento Itens "
                            "Programados (modal)"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("| 1001 | PICANHA BOVINA | Leitor | CAMARA 01 | CAMARA 01 - RUA 1 |"), std::string::npos)
        << r.output;
    // Stricter than looking for an error message: a message of any kind would mean that a step was
    // answered differently from what the script assumes.
    EXPECT_EQ(r.output.find("message "), std::string::npos) << r.output;

    // The query tool is taken from the folder that holds erp-host, so the two programs have to be
    // placed side by side.
    const std::string sql = std::filesystem::path(ERP_HOST_PATH).parent_path() / "erp-sql";
    // The columns are joined with slashes into one text per row, which lets a single comparison
    // check the values and the number of rows. The statement sits in double quotes for the shell,
    // so its single quotes reach erp-sql unchanged.
    const std::string consulta =
        "echo \"SELECT P.CODIGO_PRODUTO || '/' || I.FORMA_ENTRADA || '/' || I.CODIGO_ALMOXARIFADO || '/' || "
        "D.DESCRICAO FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO I JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
        "I.SEQUENCIAL_PRODUTO JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D ON D.ID_DESTINO_RECEPCAO_PRODUTO = "
        "I.ID_DESTINO_RECEPCAO_PRODUTO;\" | env ERP_SQL_PASSWORD=demo KORVA_ROLE_PASSWORD=role " +
        sql + " --db " + folder.string() + " --user DEMO 2>&1";
    // L is the stored form of what the grid shows as Leitor. The script types no warehouse, yet 1
    // is expected in the third place, so the form has to fill it. An erp-sql error would also land
    // in this output and break the equality.
    EXPECT_EQ(Executa(consulta).output, "1001/L/1/CAMARA 01\n");
    std::filesystem::remove_all(folder);
}

TEST(ErpHostOpenOrdemRecebimento, AnUnknownModuleIsAUsageError) {
    Outcome r = ErpHostRun(" open nada");
    // A wrong module name has its own exit code, distinct from the 0 of a finished script and from
    // the -1 that Executa gives for a child that did not exit.
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("erp-host: unknown module nada"), std::string::npos) << r.output;
}

// The open demo order's programmed items generated from its NF-e (two lines of PICANHA BOVINA), read back
// by erp-sql, and its pre-receipt sheet printed to a file and read back.
TEST(ErpHostOpenOrdemRecebimento, GeneratesTheOpenOrdersItemsAndPrintsItsPreReceiptSheet) {
    const auto folder = std::filesystem::temp_directory_path() / ("ordem_gera_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // The sheet goes to a directory separate from the database folder, because that folder is
    // removed before the PDF is read.
    testkit::TempDir dir;
    const std::string pdf = dir.Path("pre-recebimento.pdf");
    const std::string host = "env KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role " + std::string(ERP_HOST_PATH);
    ASSERT_EQ(Executa(host + " init --db " + folder.string() + " 2>&1").status, 0);
    const std::string path = Script("gera",
                                    "row Grd_OrdemRecebimento 2\n"
                                    "click B_Altera\n"
                                    "click btnImportarItens\n"
                                    "type DBEdt_Destino 1\n"
                                    "focus DBEdt_Almoxarifado\n"
                                    "click btnGerar\n"
                                    "answer yes\n"
                                    "show View_ItensProgramados\n"
                                    "click B_PreRecebimento\n"
                                    "click B_Imprime\n"
                                    "print ok\n"
                                    "click B_Sair\n"
                                    "click B_Grava\n"
                                    "close\n");
    // Here --printer takes the path of a PDF file, where the layout test gives the name of a
    // queue.
    Outcome r = Executa(host + " --db " + folder.string() + " --printer " + pdf + " --script " + path +
                        " open ordem-recebimento 2>&1");
    std::filesystem::remove(path);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(
        r.output.find("form F_OrdemRecebimentoDetalheGerarItens: Detalhe Ordem Recebimento - Gerar Itens (modal)"),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("form F_Preview: Visualização (modal)"), std::string::npos) << r.output;

    const std::string sql = std::filesystem::path(ERP_HOST_PATH).parent_path() / "erp-sql";
    const std::string consulta =
        "echo \"SELECT COUNT(*) || '/' || MIN(P.CODIGO_PRODUTO) || '/' || MIN(I.ID_DESTINO_RECEPCAO_PRODUTO) FROM "
        "KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO I JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = "
        "I.SEQUENCIAL_PRODUTO;\" | env ERP_SQL_PASSWORD=demo KORVA_ROLE_PASSWORD=role " +
        sql + " --db " + folder.string() + " --user DEMO 2>&1";
    // Two rows, one for each invoice line of the product. COUNT and MIN reduce them to one line: 2
    // items, lowest product code 1001, lowest destination 1, the one typed in the script.
    EXPECT_EQ(Executa(consulta).output, "2/1001/1\n");
    std::filesystem::remove_all(folder);

    const auto paginas = testkit::ReadPdf(pdf);
    // Has to stop the test on a mismatch, since the first page is indexed right after it.
    ASSERT_EQ(paginas.size(), 1u);
    const std::string texto = paginas[0].Text();
    // Labels and values are searched one by one, so the check holds whatever spacing or reading
    // order the PDF text has. It proves that they are present, not where they stand.
    for (const char* parte :
         {"Pré-Recebimento", "Remetente:", "100 - Fornecedor Modelo S.A.", "Documento:", "1001 - 1",
          "Placa:", "ABC1D23", "PICANHA BOVINA", "Temperatura", "Usuário: DEMO", "Emissão:", "Página 1 de 1"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
}

// An entry form of the demo's return order (the list's last row), added on the return sheet from the script and
// read back by erp-sql; the batch's vehicle look-up fills its plate.
TEST(ErpHostOpenOrdemRecebimento, StoresAnEntryFormOfTheReturnOrder) {
    const auto folder = std::filesystem::temp_directory_path() / ("ordem_forma_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string host = "env KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role " + std::string(ERP_HOST_PATH);
    ASSERT_EQ(Executa(host + " init --db " + folder.string() + " 2>&1").status, 0);
    // Row 4 is the fifth and last order. DBText17 is printed before the entry form is added;
    // DBText9 is printed only after the page changes to Outras Informações.
    const std::string path = Script("forma",
                                    "row Grd_OrdemRecebimento 4\n"
                                    "click B_Altera\n"
                                    "show DBText17\n"
                                    "click Btn_AdicionaItensNaoProgramadosDev\n"
                                    "type DBEdt_Destino 1\n"
                                    "focus DBEdt_Almoxarifado\n"
                                    "click B_Grava\n"
                                    "show View_ItensNaoProgramadosDev\n"
                                    "page pgDevolucao Outras Informações\n"
                                    "show DBText9\n"
                                    "click B_Grava\n"
                                    "close\n");
    Outcome r = Executa(host + " --db " + folder.string() + " --script " + path + " open ordem-recebimento 2>&1");
    std::filesystem::remove(path);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("control DBText17: Pedido: 4801 - Parcial\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("form F_OrdemRecebimentoDetalheFormaEntrada: Detalhe Ordem de Recebimento Itens não "
                            "programados (modal)"),
              std::string::npos)
        << r.output;
    // The row starts with the entry form and has no product column before it, unlike a programmed
    // item. Destination 1 appears by its name CAMARA 01, and the warehouse, which the script only
    // focuses, as CAMARA FRIA 01.
    EXPECT_NE(r.output.find("row 0: Leitor | CAMARA FRIA 01 | CAMARA 01 |"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("control DBText9: CAMINHAO BAU REFRIGERADO\n"), std::string::npos) << r.output;

    const std::string sql = std::filesystem::path(ERP_HOST_PATH).parent_path() / "erp-sql";
    const std::string consulta =
        "echo \"SELECT F.FORMA_ENTRADA || '/' || F.CODIGO_ALMOXARIFADO || '/' || F.ID_DESTINO_RECEPCAO_PRODUTO || '/' "
        "|| "
        "R.TIPO_RECEPCAO FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA F JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON "
        "R.ID_RECEPCAO_PRODUTO = F.ID_RECEPCAO_PRODUTO;\" | env ERP_SQL_PASSWORD=demo KORVA_ROLE_PASSWORD=role " +
        sql + " --db " + folder.string() + " --user DEMO 2>&1";
    // The final D is read from the order the entry form is joined to, which ties the new row to
    // the return order. The query has no WHERE, so the single line also shows that no other order
    // has an entry form.
    EXPECT_EQ(Executa(consulta).output, "L/1/1/D\n");
    std::filesystem::remove_all(folder);
}
// The open order of document 2002 becomes a slaughter order with its authorisation and pieces by sequence and
// band; a record is added with three copies, its selection ticked and its band typed in the grid, a read-only
// cell refused, its product searched from the cell's button, and the delete asked and declined.
TEST(ErpHostOpenOrdemRecebimento, AddsACarcassRecordWithCopiesAndEditsItInTheGrid) {
    const auto folder = std::filesystem::temp_directory_path() / ("ordem_rastreio_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string host = "env KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role " + std::string(ERP_HOST_PATH);
    ASSERT_EQ(Executa(host + " init --db " + folder.string() + " 2>&1").status, 0);
    // Three copies come on top of the record typed, so four rows are expected. The cell lines then
    // work on row 0 alone: the band changes from 1 to 2, the origin is refused, and the product
    // goes through the search form, where a double click chooses it. All rows are selected before
    // the delete is asked, so the answer no is what keeps them.
    const std::string path = Script("rastreio",
                                    "row Grd_OrdemRecebimento 2\n"
                                    "click B_Altera\n"
                                    "select PageControl1 Rastreabilidade\n"
                                    "click ChkUtilizaRastreabilidade\n"
                                    "select cmbTipoRastreabilidade Abate\n"
                                    "type DBEdt_Habilitacao 1\n"
                                    "click DBCkBIdentificaSeqBanda\n"
                                    "click Btn_AdicionaRastreabilidade\n"
                                    "type DBEdt_Banda 1\n"
                                    "type DBEdt_CodigoProduto 1005\n"
                                    "type DBEdt_Especie 1\n"
                                    "type DBEdt_GerarCopia 3\n"
                                    "click B_Grava\n"
                                    "cellclick ViewRastreabilidade 0 SELECIONA\n"
                                    "cell ViewRastreabilidade 0 BANDA 2\n"
                                    "cell ViewRastreabilidade 0 ORIGEM X\n"
                                    "cellbutton ViewRastreabilidade 0 CODIGO_PRODUTO\n"
                                    "dblclick DBGrid1\n"
                                    "click b_SelecionarTodos\n"
                                    "click Btn_ExcluirRastreabilidade\n"
                                    "answer no\n"
                                    "click B_Grava\n"
                                    "close\n");
    Outcome r = Executa(host + " --db " + folder.string() + " --script " + path + " open ordem-recebimento 2>&1");
    std::filesystem::remove(path);
    // The refused cell does not end the script: the host prints a line beginning with "cannot:",
    // carries on with the next command and still exits with 0.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("form F_OrdemRecebimentoDetalheRastreabilidadeAbate: Detalhe Ordem de Recebimento "
                            "Rastreabilidade de Abate (modal)"),
              std::string::npos)
        << r.output;
    // The script addresses the view and the field, ViewRastreabilidade and ORIGEM, while the
    // refusal names the grid and the column's caption, cxGridRastreabilidade and Origem.
    EXPECT_NE(r.output.find("cannot: the cell Origem of row 0 of grid cxGridRastreabilidade is read-only"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Deseja remover o(s) registro(s) selecionado(s) ?"), std::string::npos) << r.output;

    const std::string sql = std::filesystem::path(ERP_HOST_PATH).parent_path() / "erp-sql";
    const std::string consulta =
        "echo \"SELECT R.SEQUENCIA_ABATE || '/' || R.BANDA || '/' || P.CODIGO_PRODUTO || '/' || R.ID_ESPECIE || '/' || "
        "R.SEXO || '/' || R.ORIGEM FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO R JOIN KORVA_VEN.PRODUTO P ON "
        "P.SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO ORDER BY R.SEQUENCIA_ABATE;\" | env ERP_SQL_PASSWORD=demo "
        "KORVA_ROLE_PASSWORD=role " +
        sql + " --db " + folder.string() + " --user DEMO 2>&1";
    // Only sequence 1 has band 2, so the grid edit did not spread to the copies, which keep the
    // typed 1. The last column is still M and not the refused X, and four lines mean that the
    // declined delete removed nothing.
    EXPECT_EQ(Executa(consulta).output, "1/2/1005/1/M/M\n2/1/1005/1/M/M\n3/1/1005/1/M/M\n4/1/1005/1/M/M\n");
    std::filesystem::remove_all(folder);
}

TEST(ErpHostOpenOrdemRecebimento, PalletizesTheOpenOrderAndImportsItsSlaughterSpreadsheet) {
    const auto folder = std::filesystem::temp_directory_path() / ("ordem_pallet_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string host = "env KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role " + std::string(ERP_HOST_PATH);
    ASSERT_EQ(Executa(host + " init --db " + folder.string() + " 2>&1").status, 0);
    // The workbook lives inside the database folder, so it can be written only after init has
    // created that folder, and it goes away with it at the end.
    const std::string planilha = (folder / "rastreados.xlsx").string();
    {
        lxw_workbook* wb = workbook_new(planilha.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Abate");
        // The order of the titles fixes the column numbers used below: 0 is the sequence, 1 the
        // band, 2 the product, 5 the species and 9 the sex. The loop bound of 13 has to follow the
        // length of this list.
        const char* const titulos[] = {"SEQUENCIA",
                                       "BANDA",
                                       "PRODUTO",
                                       "SIF",
                                       "DATA ABATE",
                                       "Espécie",
                                       "IDADE",
                                       "PH",
                                       "Raça",
                                       "SEXO",
                                       "DIA",
                                       "Maturação",
                                       "Desclassificação Manual"};
        for (lxw_col_t c = 0; c < 13; ++c) worksheet_write_string(ws, 0, c, titulos[c], nullptr);
        // Row 0 holds the titles, so data starts at row 1 and the row number doubles as the
        // sequence. Odd rows get band 1 and even rows band 2, giving 1, 2, 1. The columns not
        // written stay empty, and the import has to accept that.
        for (lxw_row_t r = 1; r <= 3; ++r) {
            worksheet_write_number(ws, r, 0, r, nullptr);
            worksheet_write_string(ws, r, 1, r % 2 ? "1" : "2", nullptr);
            worksheet_write_string(ws, r, 2, "1005", nullptr);
            worksheet_write_string(ws, r, 5, "BOVINO MACHO", nullptr);
            worksheet_write_string(ws, r, 9, "M", nullptr);
        }
        // The file is written out by this call, so its result must be checked before the script
        // hands the path to the host.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    testkit::RecordingPrinter printer;
    printer.SetQueues({"Epson_LX", "Zebra"}, "Epson_LX");
    // The programmed item is saved first, and the pallets are generated from it while the order is
    // still open. The spreadsheet import follows on the traceability page, where the file line
    // answers the file dialog with the workbook's path. The last B_Grava then saves the order.
    const std::string path = Script("pallet",
                                    "row Grd_OrdemRecebimento 2\n"
                                    "click B_Altera\n"
                                    "click Btn_AdicionaItensProgramados\n"
                                    "type DBEdt_CodigoProduto 1001\n"
                                    "focus DBEdt_Almoxarifado\n"
                                    "type DBEdt_Destino 1\n"
                                    "focus DBEdt_CategoriaPesagem\n"
                                    "click B_Grava\n"
                                    "click btnGerarPallets\n"
                                    "select cmbImpressora Zebra\n"
                                    "cell grdProdutosPallet 0 QUANTIDADE_IMPRESSAO 2\n"
                                    "click b_SelecionarTodos\n"
                                    "click btnGerar\n"
                                    "answer yes\n"
                                    "answer ok\n"
                                    "close\n"
                                    "select PageControl1 Rastreabilidade\n"
                                    "click ChkUtilizaRastreabilidade\n"
                                    "select cmbTipoRastreabilidade Abate\n"
                                    "type DBEdt_Habilitacao 1\n"
                                    "click DBCkBIdentificaSeqBanda\n"
                                    "click Btn_ImportaExcel\n"
                                    "answer yes\n"
                                    "file " +
                                        planilha +
                                        "\n"
                                        "click B_Grava\n"
                                        "close\n");
    Outcome r = Executa(host + " --db " + folder.string() + " --script " + path + " open ordem-recebimento 2>&1");
    std::filesystem::remove(path);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("form F_OrdemRecebimentoDetalhePallet: Detalhe Ordem Recebimento - Gerar Pallets (modal)"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Pallets gerado com Sucesso!"), std::string::npos) << r.output;
    // The invoice holds two items of the product: the typed 2 pallets, then the second row's suggested 1.
    const auto jobs = printer.Jobs("Zebra");
    // Stops the test on another count, because the first job is indexed below. The jobs are
    // expected on Zebra, which the script selects in the form, although the queues were set up
    // with Epson_LX singled out.
    ASSERT_EQ(jobs.size(), 3u) << r.output;
    // The label is sent as printer commands and not as a drawn page; ^XA is the ZPL command that
    // opens a label.
    EXPECT_TRUE(jobs[0].Raw);
    EXPECT_NE(jobs[0].Data.find("^XA"), std::string::npos) << jobs[0].Data;
    EXPECT_NE(jobs[0].Data.find("1001 - PICANHA BOVINA"), std::string::npos) << jobs[0].Data;

    const std::string sql = std::filesystem::path(ERP_HOST_PATH).parent_path() / "erp-sql";
    // The statement is placed between double quotes in a shell command, so it may hold single
    // quotes but no double quote, dollar sign or backtick.
    auto consulta = [&](const std::string& select) {
        return Executa("echo \"" + select + "\" | env ERP_SQL_PASSWORD=demo KORVA_ROLE_PASSWORD=role " + sql +
                       " --db " + folder.string() + " --user DEMO 2>&1")
            .output;
    };
    // Three pallets are stored, the same number as the labels printed: 2 for the first row and 1
    // for the second.
    EXPECT_EQ(consulta("SELECT COUNT(*) || '/' || MIN(ORIGEM) || '/' || MIN(SITUACAO) FROM KORVA_PCP.PALLET;"),
              "3/E/I\n");
    EXPECT_EQ(consulta("SELECT R.SEQUENCIA_ABATE || '/' || R.BANDA || '/' || R.ID_ESPECIE || '/' || R.ORIGEM FROM "
                       "KORVA_PCP.RECEPCAO_ITEM_RASTREADO R ORDER BY R.SEQUENCIA_ABATE;"),
              "1/1/1/I\n2/2/1/I\n3/1/1/I\n");
    // One line means that exactly one order keeps a spreadsheet, and that the user who imported it
    // was stored with it.
    EXPECT_EQ(consulta("SELECT USUARIO_IMPORTACAO_RASTREADOS FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE "
                       "ARQUIVO_RASTREADOS IS NOT NULL;"),
              "DEMO\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
