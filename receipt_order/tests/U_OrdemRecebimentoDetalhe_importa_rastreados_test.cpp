// The spreadsheet import of slaughter records and the printed description of its layout.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/U_Preview.h"
#include "platform/office/tests/biff8_writer.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/tests/ordem_fixture.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

using ordem_test::DetalheTest;

using Linha = std::vector<std::string>;

const Linha kTitulos = {"SEQUENCIA",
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

const std::string kFalha = "Falha ao realizar a Importação dos Itens Rastreados.\rErro: ";

// A cell written "num:V" is a number, "data:V" a date serial shown as dd/mm/yyyy; any other is text.
void EscreveXlsx(const std::string& caminho, const std::vector<Linha>& linhas) {
    lxw_workbook* wb = workbook_new(caminho.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yyyy");
    for (size_t r = 0; r < linhas.size(); ++r) {
        for (size_t c = 0; c < linhas[r].size(); ++c) {
            const std::string& v = linhas[r][c];
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            if (v.rfind("num:", 0) == 0)
                worksheet_write_number(ws, row, col, std::stod(v.substr(4)), nullptr);
            else if (v.rfind("data:", 0) == 0)
                worksheet_write_number(ws, row, col, std::stod(v.substr(5)), data);
            else if (!v.empty())
                worksheet_write_string(ws, row, col, v.c_str(), nullptr);
        }
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

std::string Bytes(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A slaughter-traceability order (pieces by sequence and band) of supplier 100 (SIF 1234), with the cattle
// registries, the carcass product 1005 ("CCO") and 2001 of another class.
class ImportaRastreadosTest : public DetalheTest {
protected:
    void SetUp() override {
        DetalheTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, SEXO) VALUES (1, 'BOVINO MACHO', "
                 "'M')",
                 "INSERT INTO KORVA_PEC.IDADE (ID_IDADE, CODIGO_IDADE, DESCRICAO) VALUES (7, 1, 'ATE 24 MESES')",
                 "INSERT INTO KORVA_PEC.RACA (ID_RACA, CODIGO_RACA, DESCRICAO) VALUES (8, 1, 'NELORE')",
                 "INSERT INTO KORVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, DESCRICAO, ATIVO) VALUES ('CT', 'CONTUSAO', 1)",
                 "INSERT INTO KORVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, DESCRICAO, ATIVO) VALUES ('VE', 'VELHO', 0)",
                 "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, TIPO_DESTINO, ATIVO) "
                 "VALUES (1, 'ABATE PROPRIO', 'P', 1)",
                 "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO, "
                 "TIPO_CLASSIFICACAO) VALUES (1005, 'MC1005', 'MEIA CARCACA', 'MEIA CARCACA', 'CCO')",
                 "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO) "
                 "VALUES (2001, '2001', 'CAIXA DE CORTES', 'CAIXA DE CORTES')",
             })
            fresh.Exec(sql);
    }
    int OrdemAbate(int seq_banda = 1) {
        return Ordem({{"TIPO_RASTREABILIDADE", "'A'"},
                      {"UTILIZA_RASTREABILIDADE_ABATE", "1"},
                      {"UTILIZA_SEQUENCIA_PECA_BANDA", std::to_string(seq_banda)},
                      {"ID_DESTINO_ABATE", "1"}});
    }
    std::string Arquivo(const std::string& nome) { return dir + "/" + nome; }
    std::string Planilha(const std::vector<Linha>& dados, const Linha& titulos = kTitulos) {
        const std::string caminho = Arquivo("rastreados" + std::to_string(++arquivos) + ".xlsx");
        std::vector<Linha> linhas = {titulos};
        linhas.insert(linhas.end(), dados.begin(), dados.end());
        EscreveXlsx(caminho, linhas);
        return caminho;
    }
    // Clicks the import inside the order with the user's steps; the error that reaches the application's
    // handler, "" when none (a silent stop counts as none).
    std::string Importa(TF_OrdemRecebimentoDetalhe& d) {
        try {
            d.Btn_ImportaExcel->Click();
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            return e.Message;
        }
        return "";
    }
    std::string Registros(int ordem) {
        return Rows(
            "SELECT SEQUENCIA_ABATE || '/' || NVL(TO_CHAR(BANDA), '-') || '/' || NVL(TO_CHAR(SEQUENCIAL_PRODUTO), "
            "'-') || '/' || NVL(TO_CHAR(SIF), '-') || '/' || NVL(TO_CHAR(DATA_ABATE, 'DD/MM/YYYY HH24:MI'), '-') || "
            "'/' || NVL(TO_CHAR(ID_ESPECIE), '-') || '/' || NVL(TO_CHAR(ID_IDADE), '-') || '/' || "
            "NVL(TO_CHAR(VALOR_PH), '-') || '/' || NVL(TO_CHAR(ID_RACA), '-') || '/' || NVL(SEXO, '-') || '/' || "
            "NVL(DIA, '-') || '/' || NVL(TO_CHAR(MATURACAO_SANITARIA), '-') || '/' || "
            "NVL(MOTIVO_DESCLASSIFICACAO, '-') || '/' || ORIGEM FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO "
            "WHERE ID_RECEPCAO_PRODUTO = " +
            std::to_string(ordem) + " ORDER BY SEQUENCIA_ABATE");
    }
    std::string Arquivado(int ordem) {
        return Scalar(
            "SELECT NVL(USUARIO_IMPORTACAO_RASTREADOS, '-') FROM KORVA_VEN.RECEPCAO_PRODUTO "
            "WHERE ID_RECEPCAO_PRODUTO = " +
            std::to_string(ordem));
    }
    void Importado(int id, int ordem, int sequencia) {
        fresh.Exec(
            "INSERT INTO KORVA_PCP.RECEPCAO_ITEM_RASTREADO (ID_RECEPCAO_ITEM_RASTREADO, ID_RECEPCAO_PRODUTO, "
            "SEQUENCIA_ABATE, ORIGEM) VALUES (" +
            std::to_string(id) + ", " + std::to_string(ordem) + ", " + std::to_string(sequencia) + ", 'I')");
    }

    std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "rastreados_XXXXXX").string();
        return std::string(mkdtemp(t.data()));
    }();
    int arquivos = 0;
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        DetalheTest::TearDown();
    }
};

const Linha kCompleta = {"num:1",   "num:1",  "mc1005", "num:4321", "data:45366", "bovino macho", "Ate 24 Meses",
                         "num:5.8", "nelore", "m",      "SEGUNDA",  "num:24",     "contusao"};

TEST_F(ImportaRastreadosTest, RowsAreConvertedLookedUpAndStoredWithTheFileUserAndTime) {
    const int ordem = OrdemAbate();
    // Titles in any mix of the letters a to z match; blank rows after the last record are none.
    Linha titulos = kTitulos;
    titulos[0] = "Sequencia";
    titulos[5] = "ESPéCIE";
    titulos[9] = "sexo";
    const std::string xlsx = Planilha({kCompleta, {"num:2", "2"}, {"", " ", ""}, {}}, titulos);
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        EXPECT_NE(d.Dlg_ImportaExcel->Filter.find("*.xlsx"), std::string::npos);
        user.Answer(mrYes).ChooseFile(xlsx);
        EXPECT_EQ(Importa(d), "");
        EXPECT_EQ(d.Q_RastreabilidadeAbate->RecordCount(), 2) << "the tab shows the imported records";
    });
    EXPECT_EQ(Registros(ordem),
              "1/1/1005/4321/15/03/2024 00:00/1/7/5,8/8/M/SEGUNDA/24/CT/I|"
              // Empty cells store no value; the SIF comes from the order's supplier.
              "2/2/-/1234/-/-/-/-/-/-/-/-/-/I");
    EXPECT_EQ(Arquivado(ordem), "TESTE");
    EXPECT_EQ(Scalar("SELECT TO_CHAR(DATA_IMPORTACAO_RASTREADOS, 'YYYYMMDD') FROM KORVA_VEN.RECEPCAO_PRODUTO "
                     "WHERE ID_RECEPCAO_PRODUTO = " +
                     std::to_string(ordem)),
              Scalar("SELECT TO_CHAR(SYSDATE, 'YYYYMMDD') FROM DUAL"));
    auto st = fresh.Session().Prepare(
        "SELECT ARQUIVO_RASTREADOS FROM KORVA_VEN.RECEPCAO_PRODUTO "
        "WHERE ID_RECEPCAO_PRODUTO = " +
        std::to_string(ordem));
    st->Open();
    ASSERT_TRUE(st->Next());
    const dbengine::Value valor = st->Get(0);
    const auto& guardado = valor.AsBlob();
    EXPECT_EQ(std::string(guardado.begin(), guardado.end()), Bytes(xlsx)) << "the file is stored as it is";
}

TEST_F(ImportaRastreadosTest, AnXlsWorkbookImportsAsAnXlsxDoes) {
    const int ordem = OrdemAbate();
    office_test::Biff8Writer w;
    for (size_t c = 0; c < kTitulos.size(); ++c) w.Text(0, static_cast<int>(c), kTitulos[c]);
    w.Number(1, 0, 7);
    w.Text(1, 1, "2");
    w.Text(1, 2, "MC1005");
    w.Date(1, 4, 45366.5);
    w.Text(1, 9, "F");
    const std::string xls = Arquivo("rastreados.xls");
    w.Save(xls);
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrYes).ChooseFile(xls);
        EXPECT_EQ(Importa(d), "");
    });
    EXPECT_EQ(Registros(ordem), "7/2/1005/1234/15/03/2024 12:00/-/-/-/-/F/-/-/-/I");
}

struct CasoLinha {
    const char* nome;
    std::vector<Linha> linhas;
    std::string causa;  // after "Erro: "; "" for a conversion's own message
};

Linha Com(size_t coluna, const std::string& valor) {
    Linha l = {"num:1"};
    l.resize(13);
    l[coluna] = valor;
    return l;
}

TEST_F(ImportaRastreadosTest, ARefusedRowRollsTheWholeFileBackAndStoresNoFile) {
    const CasoLinha casos[] = {
        {"a blank row before the last",
         {kCompleta, {}, {"num:3"}},
         "Campo Obrigatório, informe a sequência, linha do arquivo número: 3"},
        {"a sequence twice in the file",
         {{"num:1"}, {"num:1"}},
         "Campo sequencial 1 não pode ser repetido, linha do arquivo número: 3"},
        {"a sequence that is no number", {{"x1"}}, ""},
        {"a band with a blank", {Com(1, " 1")}, "Banda inválida, linha do arquivo número: 2"},
        {"band 3", {Com(1, "num:3")}, "Banda inválida, linha do arquivo número: 2"},
        {"a product with blanks", {Com(2, " MC1005")}, "Produto  MC1005 inválido ou não cadastrado no Brolvane"},
        {"a product of another class", {Com(2, "2001")}, "Produto 2001 inválido ou não cadastrado no Brolvane"},
        {"a SIF that is no number", {Com(3, "SIF-1")}, ""},
        {"a date that is none", {Com(4, "31/02/2024")}, ""},
        {"an unknown species", {Com(5, "OVINO")}, "Espécie OVINO inválida ou não cadastrada no Brolvane"},
        {"an unknown age", {Com(6, "VELHO")}, "Idade VELHO inválida ou não cadastrada no Brolvane"},
        {"a pH that is no number", {Com(7, "ácido")}, ""},
        {"an unknown breed", {Com(8, "ANGUS")}, "Raça ANGUS inválida ou não cadastrada no Brolvane"},
        {"sex X", {Com(9, "x")}, "Sexo inválido, deve ser F ou M"},
        {"a maturation that is no number", {Com(11, "dez")}, ""},
        {"an inactive disqualification",
         {Com(12, "VELHO")},
         "Desclassificação VELHO inválida ou não cadastrada no Brolvane"},
    };
    const int ordem = OrdemAbate();
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            user.Answer(mrYes).ChooseFile(Planilha(c.linhas));
            const std::string erro = Importa(d);
            ASSERT_EQ(erro.rfind(kFalha, 0), 0u) << erro;
            if (!c.causa.empty()) {
                EXPECT_EQ(erro.substr(kFalha.size()), c.causa);
            }
            EXPECT_GT(erro.size(), kFalha.size());
            EXPECT_EQ(Registros(ordem), "");
            EXPECT_EQ(Arquivado(ordem), "-");
        }
    });
}

TEST_F(ImportaRastreadosTest, TitlesOutOfLayoutADamagedFileAndNoSeqBandaStopBeforeAnyRecord) {
    const int ordem = OrdemAbate();
    Linha titulos = kTitulos;
    titulos[5] = "ESPÉCIE";
    const std::string fora = Planilha({kCompleta}, titulos);
    const std::string danificado = Arquivo("danificado.xlsx");
    std::ofstream(danificado, std::ios::binary) << Bytes(Planilha({kCompleta})).substr(0, 700);
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrYes).ChooseFile(fora).Answer(mrOk);
        EXPECT_EQ(Importa(d), "");
        EXPECT_EQ(user.Messages.back().text, "Arquivo \"" + fora + "\" está fora do padrão, verifique as colunas.");
        EXPECT_EQ(user.Messages.back().kind, mtError);

        user.Answer(mrYes).ChooseFile(danificado);
        EXPECT_EQ(Importa(d),
                  kFalha + "A planilha \"" + danificado + "\" está danificada ou não é uma planilha válida.");

        const size_t mensagens = user.Messages.size();
        user.Answer(mrNo);
        EXPECT_EQ(Importa(d), "") << "declined";
        EXPECT_EQ(user.Messages.size(), mensagens + 1);
        user.Answer(mrYes).CancelFile();
        EXPECT_EQ(Importa(d), "") << "no file chosen";
    });
    EXPECT_EQ(Registros(ordem), "");
    EXPECT_EQ(Arquivado(ordem), "-");

    const int sem_seq = OrdemAbate(0);
    NoDetalhe(sem_seq, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrOk);
        EXPECT_EQ(Importa(d), "");
        EXPECT_EQ(user.Messages.back().text,
                  "O campo Identificar peça por Seq/Banda deve estar marcado. Por favor, verifique!");
    });
}

TEST_F(ImportaRastreadosTest, OverwritingAsksAndARefusedFileKeepsTheEarlierRecords) {
    const int ordem = OrdemAbate();
    Importado(901, ordem, 1);
    Importado(902, ordem, 2);
    const std::string boa = Planilha({{"num:1"}, {"num:5"}});
    const std::string ruim = Planilha({{"num:7"}, {"num:8", "9"}});
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrYes).ChooseFile(boa).Answer(mrNo);
        EXPECT_EQ(Importa(d), "");
        EXPECT_EQ(user.Messages.back().text, "Deseja sobrepor informações do Grid?");
        EXPECT_EQ(Registros(ordem), "1/-/-/-/-/-/-/-/-/-/-/-/-/I|2/-/-/-/-/-/-/-/-/-/-/-/-/I") << "No";

        user.Answer(mrYes).ChooseFile(ruim).Answer(mrYes);
        EXPECT_EQ(Importa(d), kFalha + "Banda inválida, linha do arquivo número: 3");
        EXPECT_EQ(Registros(ordem), "1/-/-/-/-/-/-/-/-/-/-/-/-/I|2/-/-/-/-/-/-/-/-/-/-/-/-/I")
            << "a refused file keeps them";

        user.Answer(mrYes).ChooseFile(boa).Answer(mrYes);
        EXPECT_EQ(Importa(d), "");
    });
    // The file's sequence 1 is no repetition of the records it replaces.
    EXPECT_EQ(Registros(ordem), "1/-/-/1234/-/-/-/-/-/-/-/-/-/I|5/-/-/1234/-/-/-/-/-/-/-/-/-/I");
}

// However an import run ends, declined, refused or done, nothing is added over the imported records, as
// when the clerk enters the tab: a record typed there would join the set the next import replaces.
TEST_F(ImportaRastreadosTest, AfterAnyRunNothingIsAddedOverTheImportedRecords) {
    const int ordem = OrdemAbate();
    Importado(901, ordem, 1);
    const std::string boa = Planilha({{"num:1"}});
    const std::string ruim = Planilha({{"num:7", "9"}});
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        d.PageControl1->UserSelectPage(d.TbSRastreabilidade);
        EXPECT_FALSE(d.Btn_AdicionaRastreabilidade->Enabled()) << "as the tab is entered";
        const struct {
            const char* nome;
            std::function<void()> respostas;
        } kCasos[] = {
            {"the import declined", [&] { user.Answer(mrNo); }},
            {"the overwrite declined", [&] { user.Answer(mrYes).ChooseFile(boa).Answer(mrNo); }},
            {"a refused file", [&] { user.Answer(mrYes).ChooseFile(ruim).Answer(mrYes); }},
            {"an import done", [&] { user.Answer(mrYes).ChooseFile(boa).Answer(mrYes); }},
        };
        for (const auto& c : kCasos) {
            SCOPED_TRACE(c.nome);
            c.respostas();
            Importa(d);
            EXPECT_FALSE(d.Btn_AdicionaRastreabilidade->Enabled());
            EXPECT_TRUE(d.Btn_ImportaExcel->Enabled());
        }
    });
}

TEST_F(ImportaRastreadosTest, TheLayoutButtonPreviewsTheSpreadsheetsDescription) {
    const int ordem = OrdemAbate();
    std::string texto;
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.In("F_Preview").Do("reads the page", [&](TCustomForm& f) {
            const report::Document& doc = static_cast<TF_Preview&>(f).ppViewer1->Document();
            for (int i = 0; i < doc.PageCount(); ++i)
                for (const auto& item : doc.Pages[i].Items)
                    if (item.ItemKind == report::DrawItem::Text) texto += doc.ItemText(item, i) + "\n";
            f.Close();
        });
        d.Btn_Layout->Click();
    });
    for (const char* parte :
         {"Layout Importação Itens Rastreados", "Informações gerais sobre o arquivo",
          "O arquivo deverá ser uma Planinha Excel e possuir Dados dos Itens Rastreados", "Estrutura", "Coluna", "Tipo",
          "Descrição", "Restrição", "Sequencia", "Deverá iniciar do 1, sequencial e não", "poderá ser repetido",
          "Obrigatório", "Data do Abate (dd/mm/yyyy)", "Alfa-Numérico(1)", "F ou M", "Desclassificação", "Manual",
          "(mesmo existente no Cadastro)"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
}

}  // namespace
