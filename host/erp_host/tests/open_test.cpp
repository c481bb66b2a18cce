// erp-host open NAME: a module's list form shown modally at the terminal, driven by a script.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/erp_host/tests/host_runner.h"
#include "host/schema/schema_loader.h"
#include "platform/dbengine/engine.h"
#include "testkit/pdf_reader.h"

#include <gtest/gtest.h>

namespace {

host_test::Outcome Open(const std::string& args, const std::string& script, const std::string& env = "") {
    const std::string path = std::filesystem::temp_directory_path() / ("erp_open_" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << script;
    host_test::Outcome r = host_test::ErpHost(env + ERP_HOST_PATH + " --script " + path + args);
    std::filesystem::remove(path);
    return r;
}

bool Has(const std::string& output, const std::string& line) {
    return output.find(line + "\n") != std::string::npos;
}

TEST(ErpHostOpen, ProductsListSearchesAndShowsItsControls) {
    host_test::Outcome r = Open(" open produtos",
                                "show b_bloquear\n"
                                "select ComboBox2   Iniciado  \n"
                                "type Word_Search alcatra\n"
                                "click btnLocalizar\n"
                                "show grdMaterial\n"
                                "show ckbFiltrosDinamicos\n"
                                "close\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "control b_bloquear: &Bloquear")) << r.output;
    EXPECT_TRUE(Has(r.output, "control ckbFiltrosDinamicos: unchecked")) << r.output;
    const std::string grid =
        "grid grdMaterial: Situação | Código | Descrição | Und. | Identificação | Família | Grupo | "
        "NCM | Depósito | Almoxarifado | Data Criação | Usuário Criação | Data Alteração | "
        "Usuário Alteração [read-only]\nrow 0: Bloqueado | 4002 | ALCATRA BOVINA CONGELADA | KG";
    EXPECT_NE(r.output.find(grid), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("row 1:"), std::string::npos) << r.output;
}

TEST(ErpHostOpen, UnknownModuleIsAUsageError) {
    host_test::Outcome r = Open(" open estoque", "");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("erp-host: unknown module estoque\n"), std::string::npos) << r.output;
}

// A product created, another changed and the new one deleted through the real library on a database folder:
// the database's triggers stamp who created and who changed a product and keep each product's material.
TEST(ErpHostOpen, ProductsAreCreatedChangedAndDeleted) {
    const auto folder = std::filesystem::temp_directory_path() / ("erp_open_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string env = "KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role ";
    ASSERT_EQ(host_test::ErpHost(env + ERP_HOST_PATH + " init --db " + folder.string()).status, 0);

    // A new product is stored by the close question's Yes, before its languages and GTIN rows exist.
    host_test::Outcome r = Open(" --db " + folder.string() + " open produtos",
                                "click B_Novo\n"
                                "type DBEdit8 COXAO MOLE BOVINO\n"
                                "type edtFamilia 10\n"
                                "type edtGrupoProduto 1\n"
                                "answer ok\n"
                                "type edtIdentificacao 1\n"
                                "type edtMarca 1\n"
                                "type edtLinha 01\n"
                                "type edtUnidadeVenda KG\n"
                                "type dbPesoBrt 1,5\n"
                                "type dbPesoLiq 1,4\n"
                                "type dbEspecie CX\n"
                                "page PageControl2 Ficha Técnica\n"
                                "type cxDBSpinEdit1 60\n"
                                "select DBLookupComboBox1 RESFRIADO\n"
                                "page PageControl2 Comercial\n"
                                "page pgProdutosComercial GTIN\n"
                                "type DBEdit2 7891000000045\n"
                                "click B_Grava\n"
                                "click B_Sair\n"
                                "answer yes\n"
                                "click B_Sair\n"
                                "select ComboBox2 Iniciado\n"
                                "type Word_Search coxao\n"
                                "click btnLocalizar\n"
                                "show grdMaterial\n"
                                "type Word_Search picanha bovina resfriada\n"
                                "click btnLocalizar\n"
                                "row grdMaterial 0\n"
                                "click B_Altera\n"
                                "type DBEdit8 PICANHA NOBRE\n"
                                "click B_Grava\n"
                                "type Word_Search coxao\n"
                                "click btnLocalizar\n"
                                "row grdMaterial 0\n"
                                "click B_Exclui\n"
                                "answer yes\n"
                                "close\n",
                                env);
    EXPECT_EQ(r.status, 0) << r.output;
    // The new product takes the first material code above the demo's materials (the technical sheet's
    // 9001 to 9004).
    const std::string created =
        "row 0: Desbloqueado | 9005 | COXAO MOLE BOVINO | KG | CARNE IN NATURA | BOVINOS | CORTES |";
    const size_t row = r.output.find(created);
    ASSERT_NE(row, std::string::npos) << r.output;
    const std::string line = r.output.substr(row, r.output.find('\n', row) - row);
    EXPECT_EQ(line.substr(line.size() - 12), "| DEMO |  | ") << "created by the user, not yet changed: " << line;

    auto db = dbengine::Database::OpenFolder(folder.string(), host::ProjectDatabaseConfig());
    auto s = db->ConnectOwner();
    auto value = [&](const std::string& sql) { return s->QueryValue(sql).ToString(); };
    EXPECT_EQ(value("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = '9005'"), "0");
    EXPECT_EQ(
        value("SELECT DESCRICAO || '|' || CODIGO_UNIDADE_MEDIDA || '|' || CODIGO_FAMILIA || '|' || USUARIO_CRIACAO "
              "|| '|' || NVL2(DATA_CRIACAO, 'dated', '-') FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 9005"),
        "COXAO MOLE BOVINO|KG|10|DEMO|dated")
        << "the new product's material stays with its creation stamp";
    EXPECT_EQ(value("SELECT DESCRICAO || '|' || USUARIO_ALTERACAO || '|' || NVL2(DATA_ALTERACAO, 'dated', '-') "
                    "FROM KORVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = '4001'"),
              "PICANHA NOBRE|DEMO|dated");
    EXPECT_EQ(value("SELECT DESCRICAO || '|' || USUARIO_ALTERACAO || '|' || NVL2(DATA_ALTERACAO, 'dated', '-') "
                    "FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = 4001"),
              "PICANHA NOBRE|DEMO|dated");
    s.reset();
    db.reset();
    std::filesystem::remove_all(folder);
}

// The stock page of product 4001 (row 9 of the demo's list, ordered by code): a row of warehouse 3 is stored through
// the addressing dialog; warehouse 2 belongs to company 6, which the user may not use, and is refused.
TEST(ErpHostOpen, ProductStockRowsKeepToTheUsersCompanies) {
    host_test::Outcome r = Open(" open produtos",
                                "row grdMaterial 9\n"
                                "click B_Altera\n"
                                "click btnAdicionaAlmoxarifado\n"
                                "type DBEdit1 3\n"
                                "key Tab\n"
                                "type DBEdit11 KG\n"
                                "click B_Grava\n"
                                "click btnAdicionaAlmoxarifado\n"
                                "type DBEdit1 2\n"
                                "type DBEdit11 KG\n"
                                "click B_Grava\n"
                                "answer ok\n"
                                "close\n"
                                "answer no\n"
                                "show cxGridEnderecamento\n"
                                "select pgEstoque Conversão Unidades\n"
                                "click btnAdicionaConversaoUnidades\n"
                                "close\n"
                                "answer no\n"
                                "select PageControl2 Ficha Técnica\n"
                                "select pgFichaTecnica Geral\n"
                                "select pgMovimentacao Movimentação\n"
                                "show rgFormaRecebimento\n"
                                "close\n"
                                "close\n");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* line : {
             "form F_ProdutosDetalheEnderecamento: Detalhes Endereçamento (modal)",
             "message error: ATENÇÃO: Almoxarifado inexistente ou a empresa não tem permissão ! [OK]",
             "row 0: 1 | CAMARA FRIA 01 | Sim | 1 |  | KG | 0,00 | 0,00",
             "row 1: 3 | EXPEDICAO 03 | Sim | 1 |  | KG | 0,00 | 0,00",
             "form F_ProdutosDetalheConversaoUnidade: Detalhes Conversão Unidade Medida (modal)",
         })
        EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output;
    EXPECT_EQ(r.output.find("row 2:"), std::string::npos) << "warehouse 2 is not stored\n" << r.output;
    EXPECT_NE(r.output.find("control rgFormaRecebimento: "), std::string::npos) << r.output;
}

// The technical sheet from the product detail's "Insumos" page: one job per ticked layout; a printer path
// holding '/' receives the PDF itself.
TEST(ErpHostOpen, TechnicalSheetPrintsTheTickedLayoutOnTheFilePrinter) {
    testkit::TempDir dir;
    const std::string printer = dir.Path("ficha.pdf");
    host_test::Outcome r = Open(" --printer " + printer + " open produtos",
                                "row grdMaterial 9\n"
                                "click B_Altera\n"
                                "page PageControl2 Ficha Técnica\n"
                                "page pgFichaTecnica Insumos\n"
                                "click B_ImprimirFichaTecnica\n"
                                "click ckbLayoutComercial\n"
                                "click ckbLayoutFabrica\n"
                                "click B_Imprime\n"
                                "print ok\n"
                                "close\n"
                                "close\n"
                                "close\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("no message is open"), std::string::npos) << r.output;
    EXPECT_TRUE(Has(r.output, "form F_RFichaTecnica: Impressão - 4001 - PICANHA BOVINA RESFRIADA (modal)")) << r.output;
    std::string text;
    for (const auto& page : testkit::ReadPdf(printer)) text += page.Text() + " ";
    for (const char* w : {"FICHA", "INFORMAÇÃO", "NUTRICIONAL", "Proteínas", "PRIMÁRIA", "SECUNDÁRIA", "CÓDIGO",
                          "Salmonella", "Elaboração:"})
        EXPECT_NE(text.find(w), std::string::npos) << w << " in: " << text;
}

// Blocking product 4001 (found by its code) from a script stores one history row and the technical sheet for both
// sectors, read back as PDFs; the button then unblocks, and the copy dialog opens from the list.
TEST(ErpHostOpen, BlockingStoresTheHistoryWithBothSheets) {
    const auto folder = std::filesystem::temp_directory_path() / ("erp_block_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    testkit::TempDir tmp;
    const std::string env = "KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role TMPDIR=" + tmp.Path("") + " ";
    ASSERT_EQ(host_test::ErpHost(env + ERP_HOST_PATH + " init --db " + folder.string()).status, 0);
    host_test::Outcome r = Open(" --db " + folder.string() + " open produtos",
                                "select ComboBox1 Código Produto\n"
                                "select ComboBox2 =\n"
                                "type Word_Search 4001\n"
                                "click btnLocalizar\n"
                                "row grdMaterial 0\n"
                                "click b_bloquear\n"
                                "type edtMotivo 1\n"
                                "click B_OK\n"
                                "show b_bloquear\n"
                                "click btnCopiar\n"
                                "close\n"
                                "close\n",
                                env);
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* line : {"form F_Motivo_Bloqueio: Informe o motivo... (modal)", "control b_bloquear: &Desbloquear",
                             "form F_ProdutosCopiar: Copiar Produtos (modal)"})
        EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output;

    auto db = dbengine::Database::OpenFolder(folder.string(), host::ProjectDatabaseConfig());
    auto s = db->ConnectOwner();
    EXPECT_EQ(s->QueryValue("SELECT LISTAGG(TIPO || '|' || MOTIVO || '|' || SITUACAO_APROVACAO || '|' || "
                            "SETOR_APROVACAO || '|' || USUARIO, ';') WITHIN GROUP (ORDER BY 1) FROM "
                            "KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE CODIGO_MATERIAL = 4001")
                  .ToString(),
              "B|PRODUTO FORA DE LINHA|A|A|DEMO");
    auto anexos = s->Prepare(
        "SELECT A.SETOR_APROVACAO, A.ARQUIVO FROM KORVA_MAT.HIST_BLOQUEIO_MATERIAL_ANEXOS A, "
        "KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H WHERE H.ID_HISTORICO_BLOQUEIO_MATERIAL = "
        "A.ID_HISTORICO_BLOQUEIO_MATERIAL AND H.CODIGO_MATERIAL = 4001 ORDER BY A.SETOR_APROVACAO DESC");
    anexos->Open();
    std::string setores;
    while (anexos->Next()) {
        setores += anexos->Get(0).ToString();
        const dbengine::Value blob = anexos->Get(1);
        const auto& bytes = blob.AsBlob();
        testkit::WriteFile(tmp.Path("anexo.pdf"), std::string(bytes.begin(), bytes.end()));
        std::string text;
        for (const auto& page : testkit::ReadPdf(tmp.Path("anexo.pdf"))) text += page.Text() + " ";
        EXPECT_NE(text.find("PICANHA BOVINA RESFRIADA"), std::string::npos) << text;
    }
    EXPECT_EQ(setores, "PF");
    anexos.reset();
    s.reset();
    db.reset();
    std::filesystem::remove_all(folder);
}

// Product 4001's demo photo and a document linked from the "Insumos" page are opened from copies in the
// user's private folder: the console names them and starts nothing.
TEST(ErpHostOpen, PhotosAndTheSheetsDocumentAreNamedForTheirProgram) {
    testkit::TempDir tmp;
    testkit::WriteFile(tmp.Path("ficha.pdf"), "%PDF-1.4 ficha");
    const std::string privada = tmp.Path("korva-" + std::to_string(geteuid())) + "/";
    host_test::Outcome r = Open(" open produtos",
                                "select ComboBox1 Código Produto\n"
                                "select ComboBox2 =\n"
                                "type Word_Search 4001\n"
                                "click btnLocalizar\n"
                                "row grdMaterial 0\n"
                                "click B_Altera\n"
                                "select PageControl2 Ficha Técnica\n"
                                "select pgFichaTecnica Características Produto\n"
                                "show grdFotos\n"
                                "click btnAbrirFotoProduto\n"
                                "select pgFichaTecnica Insumos\n"
                                "click btnAdicDocumento\n"
                                "file " +
                                    tmp.Path("ficha.pdf") +
                                    "\n"
                                    "mouseenter lblNomeDocumento\n"
                                    "show lblNomeDocumento\n"
                                    "click lblNomeDocumento\n"
                                    "close\n"
                                    "answer no\n"
                                    "close\n",
                                "TMPDIR=" + tmp.Path("") + " ");
    EXPECT_EQ(r.status, 0) << r.output;
    for (const std::string& line :
         {std::string("row 0: PICANHA EMBALADA | picanha.png"), "open with program: " + privada + "picanha.png",
          std::string("open file:  [SomentePDF|*.pdf] (answer: file PATH or file-cancel)"),
          "open with program: " + privada + "ficha.pdf"})
        EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output;
    std::ifstream foto(privada + "picanha.png", std::ios::binary);
    std::string assinatura(8, '\0');
    foto.read(assinatura.data(), 8);
    EXPECT_EQ(assinatura, std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace
