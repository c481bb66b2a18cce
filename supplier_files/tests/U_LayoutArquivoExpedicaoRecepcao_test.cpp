#include "supplier_files/U_LayoutArquivoExpedicaoRecepcao.h"

#include <algorithm>

#include "framework/U_Preview.h"
#include "supplier_files/LayoutArquivo.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcaoCopiar.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcaoDetalhe.h"
#include "supplier_files/tests/importacao_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kDetalhe = "F_LayoutArquivoExpedicaoRecepcaoDetalhe";
constexpr const char* kCopiar = "F_LayoutArquivoExpedicaoRecepcaoCopiar";

// Four fields on offer, in the order of their descriptions: Brancos, Código do Produto (its mask not
// editable), Peso Líquido, Zeros. Layout 20 is a comma layout for receiving, 21 an inactive semicolon one,
// 5 the internal 218-position layout.
class LayoutTest : public importacao_test::ImportacaoTest {
protected:
    void SetUp() override {
        ImportacaoTest::SetUp();
        fresh.Exec("DELETE FROM KORVA_VEN.EXP_EXPEDICAO_CAMPOS");
        for (const char* valores :
             {"'BRANCOS', 'Brancos', 'XXXXXXXXXX', 'S'", "'CODIGO_PRODUTO', 'Código do Produto', 'XXXXXX', 'N'",
              "'PESO', 'Peso Líquido', '999999,999', 'S'", "'ZEROS', 'Zeros', '0000000000', 'S'"})
            fresh.Exec(std::string("INSERT INTO KORVA_VEN.EXP_EXPEDICAO_CAMPOS (CAMPO, DESCRICAO, FORMATO_PADRAO, "
                                   "PERMITE_EDICAO) VALUES (") +
                       valores + ")");
        Layout(20, "Remessa CSV", "T", 0, 1, 1);
        Layout(21, "Antigo", "P", 1, 1, 0);
    }
    void Layout(int id, const std::string& descricao, const std::string& formato, int expedicao, int recepcao,
                int ativo, int interno = 0) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, "
            "RECEPCAO, FORMATO, ATIVO, USO_INTERNO) VALUES (" +
            std::to_string(id) + ", '" + descricao + "', " + std::to_string(expedicao) + ", " +
            std::to_string(recepcao) + ", '" + formato + "', " + std::to_string(ativo) + ", " +
            std::to_string(interno) + ")");
    }
    void Campo(int layout, const std::string& campo, const std::string& formato, int ordem) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, ID_LAYOUT_ARQUIVO_EXP_REC, "
            "CAMPO, FORMATO, ORDEM) VALUES (KORVA_VEN.SQ_LAYOUT_EXP_REC_CAMPOS.NEXTVAL, " +
            std::to_string(layout) + ", '" + campo + "', '" + formato + "', " + std::to_string(ordem) + ")");
    }
    // The layout's fields as "CODE:mask:order", in file order.
    std::string Campos(int layout) {
        return Rows(
            "SELECT CAMPO || ':' || FORMATO || ':' || ORDEM FROM KORVA_VEN.LAYOUT_EXP_REC_CAMPOS "
            "WHERE ID_LAYOUT_ARQUIVO_EXP_REC = " +
            std::to_string(layout) + " ORDER BY ORDEM");
    }
    TF_LayoutArquivoExpedicaoRecepcao* Lista() {
        auto* lista = vcl::CreateForm<TF_LayoutArquivoExpedicaoRecepcao>(Application);
        lista->Show();
        return lista;
    }
    // Opens the editor on the listed layout `id`.
    void Altera(TF_LayoutArquivoExpedicaoRecepcao* lista, int id) {
        ASSERT_TRUE(lista->MainTable->Locate("ID_LAYOUT_ARQUIVO_EXP_REC", Variant(id)));
        lista->B_AlteraClick(lista);
    }
    static TF_LayoutArquivoExpedicaoRecepcaoDetalhe& Detalhe(TCustomForm& f) {
        return static_cast<TF_LayoutArquivoExpedicaoRecepcaoDetalhe&>(f);
    }
};

// The values of a field over every row, joined by "|".
std::string Coluna(TDataSet* ds, const char* campo) {
    std::string out;
    for (ds->First(); !ds->Eof(); ds->Next()) out += (ds->RecNo() > 1 ? "|" : "") + ds->FieldByName(campo)->AsString();
    return out;
}

TEST_F(LayoutTest, TheListShowsActiveOrInactiveLayoutsWithTheirDisplayTexts) {
    auto* lista = Lista();
    EXPECT_EQ(Coluna(lista->MainTable, "ID_LAYOUT_ARQUIVO_EXP_REC"), "5|20");
    EXPECT_EQ(Coluna(lista->MainTable, "DESC_TIPO"), "Recepção|Recepção");
    EXPECT_EQ(Coluna(lista->MainTable, "DESC_FORMATO"), "Texto Fixo|Texto delimitado por vírgula");
    EXPECT_EQ(Coluna(lista->MainTable, "DESC_USO_INTERNO"), "Sim|Não");
    lista->RDG_Controle->UserSelect(1);
    EXPECT_EQ(Coluna(lista->MainTable, "ID_LAYOUT_ARQUIVO_EXP_REC") + "/" + Coluna(lista->MainTable, "DESC_TIPO") +
                  "/" + Coluna(lista->MainTable, "DESC_FORMATO"),
              "21/Expedição/Recepção/Texto delimitado por ponto e vírgula");
    lista->Free();
}

TEST_F(LayoutTest, ANewLayoutNeedsADirectionAndADescriptionAndStartsAsAnActiveCommaLayout) {
    auto* lista = Lista();
    user.In(kDetalhe).Click("B_Grava");
    user.Answer(mrOk);
    user.In(kDetalhe).Click("DBChkRecepcao").Type("DBEdtDescricao", "   ").Click("B_Grava");
    user.Answer(mrOk);
    user.In(kDetalhe).Type("DBEdtDescricao", "Novo").Click("B_Grava");
    lista->B_NovoClick(lista);
    EXPECT_EQ(user.MessageTexts(),
              (std::vector<std::string>{"Por Favor Informe a Expedição, Recepção ou Ambas Informações",
                                        "Por Favor Informe a Descrição"}));
    EXPECT_EQ(Rows("SELECT ID_LAYOUT_ARQUIVO_EXP_REC || '/' || DESCRICAO || '/' || EXPEDICAO || RECEPCAO || '/' || "
                   "FORMATO || '/' || ATIVO || USO_INTERNO FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC "
                   "WHERE DESCRICAO = 'Novo'"),
              "1/Novo/01/T/10");
    EXPECT_EQ(Coluna(lista->MainTable, "ID_LAYOUT_ARQUIVO_EXP_REC"), "1|5|20");
    lista->Free();
}

TEST_F(LayoutTest, AFieldAddedToANewLayoutWritesTheLayoutFirst) {
    auto* lista = Lista();
    user.In(kDetalhe).Click("DBChkExpedicao").Type("DBEdtDescricao", "Envio").ChooseRows("cxGridDisponiveis", "2");
    user.In(kDetalhe).Click("btnAdiciona").Click("B_Sair");
    lista->B_NovoClick(lista);
    EXPECT_EQ(Rows("SELECT DESCRICAO || '/' || EXPEDICAO || RECEPCAO FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC "
                   "WHERE ID_LAYOUT_ARQUIVO_EXP_REC = 1"),
              "Envio/10");
    EXPECT_EQ(Campos(1), "PESO:999999,999:1");
    lista->Free();
}

TEST_F(LayoutTest, FieldsMoveInAndOutKeepingTheirOrderWithoutGaps) {
    auto* lista = Lista();
    std::vector<std::string> passos;
    bool formato_aberto_com_campos = true, formato_aberto_sem_campos = false;
    auto anota = [&](const char* o_que) {
        user.In(kDetalhe).Do(o_que, [&, o_que](TCustomForm&) { passos.push_back(o_que + (": " + Campos(20))); });
    };
    user.In(kDetalhe).ChooseRows("cxGridDisponiveis", "2,0").Click("btnAdiciona");
    anota("> in the order chosen");
    user.In(kDetalhe).ChooseRow("cxGridDisponiveis", 0).DblClick("cxGridDisponiveis");
    anota("double click adds the current field again");
    user.In(kDetalhe).Do("format box",
                         [&](TCustomForm& f) { formato_aberto_com_campos = Detalhe(f).DBCbxFormato->Enabled(); });
    user.In(kDetalhe).Click("btnAdicionaTodos");
    anota(">> adds only the lacking fields");
    user.In(kDetalhe).Click("btnAdicionaTodos");
    anota(">> again adds nothing");
    user.In(kDetalhe).ChooseRows("cxGridSelecionados", "0,2").Click("btnRemove");
    anota("< renumbers what is left");
    user.In(kDetalhe).Click("btnRemoveTodos");
    anota("<< empties the layout");
    user.In(kDetalhe).Do("format box",
                         [&](TCustomForm& f) { formato_aberto_sem_campos = Detalhe(f).DBCbxFormato->Enabled(); });
    user.In(kDetalhe).Click("B_Sair");
    Altera(lista, 20);
    EXPECT_EQ(passos,
              (std::vector<std::string>{
                  "> in the order chosen: PESO:999999,999:1|BRANCOS:XXXXXXXXXX:2",
                  "double click adds the current field again: PESO:999999,999:1|BRANCOS:XXXXXXXXXX:2|"
                  "BRANCOS:XXXXXXXXXX:3",
                  ">> adds only the lacking fields: PESO:999999,999:1|BRANCOS:XXXXXXXXXX:2|BRANCOS:XXXXXXXXXX:3|"
                  "CODIGO_PRODUTO:XXXXXX:4|ZEROS:0000000000:5",
                  ">> again adds nothing: PESO:999999,999:1|BRANCOS:XXXXXXXXXX:2|BRANCOS:XXXXXXXXXX:3|"
                  "CODIGO_PRODUTO:XXXXXX:4|ZEROS:0000000000:5",
                  "< renumbers what is left: BRANCOS:XXXXXXXXXX:1|CODIGO_PRODUTO:XXXXXX:2|ZEROS:0000000000:3",
                  "<< empties the layout: ",
              }));
    EXPECT_FALSE(formato_aberto_com_campos);
    EXPECT_TRUE(formato_aberto_sem_campos);
    lista->Free();
}

TEST_F(LayoutTest, MovesSwapNeighboursChangeNothingAtTheEndsAndKeepAHiddenMask) {
    Campo(20, "CODIGO_PRODUTO", "XXXXXX", 1);
    Campo(20, "PESO", "999,99", 2);
    Campo(20, "BRANCOS", "XXX", 3);
    auto* lista = Lista();
    std::vector<std::string> passos;
    std::string mostrado;
    auto move = [&](int linha, const char* botao) {
        user.In(kDetalhe).ChooseRow("cxGridSelecionados", linha).Click(botao);
        user.In(kDetalhe).Do(botao, [&, botao](TCustomForm& f) {
            passos.push_back(std::string(botao) + " " + Campos(20) + " @" +
                             Detalhe(f).Q_CamposSelecionados->FieldByName("CAMPO")->AsString());
        });
    };
    user.In(kDetalhe).Do("masks shown",
                         [&](TCustomForm& f) { mostrado = Coluna(Detalhe(f).Q_CamposSelecionados, "FORMATO"); });
    move(0, "btnMoverAcima");
    move(2, "btnMoverAbaixo");
    move(0, "btnMoverAbaixo");
    move(2, "btnMoverAcima");
    user.In(kDetalhe).Click("B_Sair");
    Altera(lista, 20);
    // A comma layout hides the mask of a field the view does not let edit.
    EXPECT_EQ(mostrado, "|999,99|XXX");
    EXPECT_EQ(passos, (std::vector<std::string>{
                          "btnMoverAcima CODIGO_PRODUTO:XXXXXX:1|PESO:999,99:2|BRANCOS:XXX:3 @CODIGO_PRODUTO",
                          "btnMoverAbaixo CODIGO_PRODUTO:XXXXXX:1|PESO:999,99:2|BRANCOS:XXX:3 @BRANCOS",
                          "btnMoverAbaixo PESO:999,99:1|CODIGO_PRODUTO:XXXXXX:2|BRANCOS:XXX:3 @CODIGO_PRODUTO",
                          "btnMoverAcima PESO:999,99:1|BRANCOS:XXX:2|CODIGO_PRODUTO:XXXXXX:3 @BRANCOS",
                      }));
    lista->Free();
}

struct MascaraCaso {
    const char* campo;
    const char* mascara;
    bool aceita;
};
const MascaraCaso kMascaras[] = {
    {"BRANCOS", "X0X", false}, {"BRANCOS", "999", true}, {"BRANCOS", "XXXX", true},
    {"BRANCOS", "0", false},   {"ZEROS", "0X", false},   {"ZEROS", "000", true},
    {"ZEROS", "X", false},     {"ZEROS", "999", true},   {"PESO", "X0X", true},
};

TEST(LayoutArquivo, BlanksAndZerosMasksRefuseTheOtherCharacter) {
    for (const auto& c : kMascaras) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.mascara);
        EXPECT_EQ(RecusaMascaraCampo(c.campo, c.mascara).empty(), c.aceita);
    }
    EXPECT_EQ(RecusaMascaraCampo("BRANCOS", "X0X"), "Campo \"Brancos\" somente podem ser preenchidos com X.");
    EXPECT_EQ(RecusaMascaraCampo("ZEROS", "0X"), "Campo \"Zeros\" somente podem ser preenchidos com 0.");
}

TEST_F(LayoutTest, AMaskIsEditedWhereTheFormatAndTheViewAllowAndIsCheckedBeforeItIsStored) {
    Layout(22, "Fixo", "T", 0, 1, 1);
    Campo(20, "BRANCOS", "XXX", 1);
    Campo(20, "CODIGO_PRODUTO", "XXXXXX", 2);
    auto* lista = Lista();
    auto edita = [&](int linha, const char* mascara) {
        user.In(kDetalhe).Do(std::string("type ") + mascara, [=](TCustomForm& f) {
            Detalhe(f).cxGridSelecionados->UserEditCell(linha, "Formato", mascara);
        });
    };
    bool recusada = false;
    edita(0, "X0X");
    user.Answer(mrOk);
    edita(0, "XXXXX");
    user.In(kDetalhe).Do("type 999 into a mask the comma layout hides", [&](TCustomForm& f) {
        try {
            Detalhe(f).cxGridSelecionados->UserEditCell(1, "Formato", "999");
        } catch (const vcl::ScriptFailure&) {
            recusada = true;  // not editable in a comma layout: the act is refused
        }
    });
    user.In(kDetalhe).Click("btnInformacaoFormato");
    user.Answer(mrOk);
    user.In(kDetalhe).Click("B_Sair");
    Altera(lista, 20);
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[0].text, "Campo \"Brancos\" somente podem ser preenchidos com X.");
    EXPECT_EQ(user.Messages[1].text, kAjudaFormatoCampo);
    EXPECT_TRUE(recusada);
    EXPECT_EQ(Campos(20), "BRANCOS:XXXXX:1|CODIGO_PRODUTO:XXXXXX:2");

    // Switched to fixed width before it has fields, every mask shows and may be edited; typing into the
    // format box chooses nothing.
    std::string depois_de_digitar;
    user.In(kDetalhe).Type("DBCbxFormato", "JSON").Do("read the box", [&](TCustomForm& f) {
        depois_de_digitar = Detalhe(f).DBCbxFormato->Text();
    });
    user.In(kDetalhe).Select("DBCbxFormato", "Texto Fixo").ChooseRows("cxGridDisponiveis", "1").Click("btnAdiciona");
    edita(0, "XXXX");
    user.In(kDetalhe).Click("B_Grava");
    Altera(lista, 22);
    EXPECT_EQ(Scalar("SELECT FORMATO FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC WHERE ID_LAYOUT_ARQUIVO_EXP_REC = 22"), "F");
    EXPECT_EQ(Campos(22), "CODIGO_PRODUTO:XXXX:1");
    EXPECT_EQ(depois_de_digitar, "Texto delimitado por vírgula");
    EXPECT_EQ(user.Beeps, 0);
    lista->Free();
}

TEST_F(LayoutTest, AnInternalLayoutIsLockedFormatBoxIncluded) {
    auto* lista = Lista();  // without fields, which would otherwise open the format box
    std::vector<bool> habilitados;
    user.In(kDetalhe).Do("read the controls", [&](TCustomForm& f) {
        auto& d = Detalhe(f);
        for (TControl* c : std::initializer_list<TControl*>{d.B_Grava, d.DBEdtDescricao, d.DBChkExpedicao,
                                                            d.DBChkRecepcao, d.DBChkAtivo, d.DBChkUsoInterno,
                                                            d.DBCbxFormato, d.pnlTransfere, d.pnlOrdem})
            habilitados.push_back(c->Enabled());
    });
    user.In(kDetalhe).Click("B_Sair");
    Altera(lista, 5);
    EXPECT_EQ(habilitados, std::vector<bool>(9, false));
    EXPECT_EQ(Application->HintHidePause, 300000);
    lista->Free();
}

TEST_F(LayoutTest, DeletingALayoutTakesItsFieldsAlongOnlyWhenConfirmed) {
    Campo(20, "PESO", "999", 1);
    Campo(21, "PESO", "999", 1);
    auto* lista = Lista();
    ASSERT_TRUE(lista->MainTable->Locate("ID_LAYOUT_ARQUIVO_EXP_REC", Variant(20)));
    user.Answer(mrNo);
    lista->B_ExcluiClick(lista);
    EXPECT_EQ(Campos(20), "PESO:999:1");
    ASSERT_TRUE(lista->MainTable->Locate("ID_LAYOUT_ARQUIVO_EXP_REC", Variant(20)));
    user.Answer(mrYes);
    lista->B_ExcluiClick(lista);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC WHERE ID_LAYOUT_ARQUIVO_EXP_REC = 20"),
              "0");
    EXPECT_EQ(Campos(20), "");
    EXPECT_EQ(Campos(21), "PESO:999:1");
    EXPECT_EQ(Coluna(lista->MainTable, "ID_LAYOUT_ARQUIVO_EXP_REC"), "5");
    lista->Free();
}

struct CopiaCaso {
    const char* nome;
    const char* origem;
    const char* destino;
    const char* mensagem;
};
const CopiaCaso kCopiasRecusadas[] = {
    {"no source", "0", "Destino", "Campo Layout Origem, obrigatório informar"},
    {"a source without a row", "99", "Destino", "Layout Origem 99 não existe!"},
    {"a destination of two characters", "20", "Cé",
     "Campo Descrição Layout Destino, obrigatório ter no mínimo o tamanho de 3 caracteres."},
};

TEST_F(LayoutTest, ACopyIsRefusedWithoutASourceOrADestinationAndCallsNothing) {
    auto* lista = Lista();
    for (const auto& c : kCopiasRecusadas) {
        SCOPED_TRACE(c.nome);
        user.Messages.clear();
        user.In(kCopiar)
            .Type("edtDescricaoLayoutDestino", c.destino)
            .Type("edtLayoutOrigem", c.origem)
            .Click("B_Grava");
        user.Answer(mrOk);
        user.In(kCopiar).Click("B_Sair");
        lista->B_Pesquisa_PrincipalClick(lista);
        ASSERT_EQ(user.Messages.size(), 1u);
        EXPECT_EQ(user.Messages[0].text, c.mensagem);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC"), "3");
        Application->ProcessMessages();  // the released form goes
    }
    lista->Free();
}

TEST_F(LayoutTest, ACopyStartsFromTheListedLayoutAndGivesANewLayoutWithItsFields) {
    Campo(20, "PESO", "999", 1);
    Campo(20, "BRANCOS", "XX", 2);
    auto* lista = Lista();
    ASSERT_TRUE(lista->MainTable->Locate("ID_LAYOUT_ARQUIVO_EXP_REC", Variant(20)));
    std::string inicio;
    user.In(kCopiar).Do("the form starts on the listed layout", [&](TCustomForm& f) {
        auto& c = static_cast<TF_LayoutArquivoExpedicaoRecepcaoCopiar&>(f);
        inicio = c.edtLayoutOrigem->Text() + "/" + c.lblDescricaoLayoutOrigem->Caption + "/" +
                 c.edtDescricaoLayoutDestino->Text() + "/" + c.cbxFormato->Text();
    });
    user.In(kCopiar).Type("edtDescricaoLayoutDestino", "Cópia").Select("cbxFormato", "Texto Fixo").Click("B_Grava");
    user.Answer(mrOk);
    lista->B_Pesquisa_PrincipalClick(lista);
    EXPECT_EQ(inicio, "20/Remessa CSV/Remessa CSV/Texto delimitado por vírgula");
    EXPECT_EQ(
        user.MessageTexts(),
        (std::vector<std::string>{"Procedimento de cópia do Layout Arquivo Expedição/Recepção Nº 20, Concluído com "
                                  "sucesso!"}));
    const std::string nova = Scalar(
        "SELECT ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC "
        "WHERE DESCRICAO = 'Cópia' AND FORMATO = 'F'");
    ASSERT_FALSE(nova.empty());
    EXPECT_EQ(Campos(std::stoi(nova)), "PESO:999:1|BRANCOS:XX:2");
    EXPECT_NE(Coluna(lista->MainTable, "DESCRICAO").find("Cópia"), std::string::npos);
    lista->Free();
}

TEST_F(LayoutTest, TheSourceIsLookedUpFromTheSearchOrOnLeavingItsEdit) {
    auto* lista = Lista();
    std::vector<std::string> passos;
    auto anota = [&](const char* o_que) {
        user.In(kCopiar).Do(o_que, [&, o_que](TCustomForm& f) {
            auto& c = static_cast<TF_LayoutArquivoExpedicaoRecepcaoCopiar&>(f);
            passos.push_back(std::string(o_que) + ": " + c.edtLayoutOrigem->Text() + "/" +
                             c.lblDescricaoLayoutOrigem->Caption);
        });
    };
    user.In(kCopiar).Click("btnPesquisaLayoutOrigem");
    user.In("F_PesquisaGlobal5").ChooseRow("DBGrid1", 2).DblClick("DBGrid1");  // every layout, inactive ones too
    anota("chosen in the search");
    user.In(kCopiar).Type("edtLayoutOrigem", "77").Focus("edtDescricaoLayoutDestino");
    user.Answer(mrOk);
    anota("a missing source");
    user.In(kCopiar).Click("B_Sair");
    lista->B_Pesquisa_PrincipalClick(lista);
    EXPECT_EQ(passos, (std::vector<std::string>{"chosen in the search: 21/Antigo", "a missing source: 0/"}));
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{"Layout Origem 77 não existe!"}));
    lista->Free();
}

// The texts and check marks of every page the preview shows.
struct Paginas {
    std::vector<std::string> textos;
    std::vector<bool> marcas;
    double largura = 0, altura = 0;
};
Paginas LePreview(TCustomForm& form) {
    const report::Document& d = static_cast<TF_Preview&>(form).ppViewer1->Document();
    Paginas p;
    for (int i = 0; i < d.PageCount(); ++i)
        for (const auto& item : d.Pages[i].Items) {
            if (item.ItemKind == report::DrawItem::Text) p.textos.push_back(d.ItemText(item, i));
            if (item.ItemKind == report::DrawItem::CheckBox) p.marcas.push_back(item.Checked);
        }
    if (d.PageCount() > 0) {
        p.largura = d.Pages[0].Width;
        p.altura = d.Pages[0].Height;
    }
    return p;
}

bool Contem(const std::vector<std::string>& textos, const std::string& t) {
    return std::find(textos.begin(), textos.end(), t) != textos.end();
}

TEST_F(LayoutTest, TheDescriptionPrintsTheHeaderFieldsAndMasksEvenHiddenOnes) {
    Campo(20, "CODIGO_PRODUTO", "XXXXXX", 1);
    Campo(20, "PESO", "999,99", 2);
    auto* lista = Lista();
    ASSERT_TRUE(lista->MainTable->Locate("ID_LAYOUT_ARQUIVO_EXP_REC", Variant(20)));
    Paginas p;
    user.In("F_Preview").Do("read the pages", [&](TCustomForm& f) { p = LePreview(f); }).Click("B_Sair");
    lista->Imprime1Click(lista);
    EXPECT_NEAR(p.largura, 210 / 25.4 * 72, 0.5);
    EXPECT_NEAR(p.altura, 297 / 25.4 * 72, 0.5);
    for (const char* t : {"Remessa CSV", "Tipo", "Expedição", "Recepção", "Formato", "Texto delimitado por vírgula",
                          "Campo", "Código do Produto", "XXXXXX", "Peso Líquido", "999,99", "BROLVANE - Software",
                          "Usuário:", "TESTE", "Página 1"})
        EXPECT_TRUE(Contem(p.textos, t)) << t;
    EXPECT_EQ(p.marcas, (std::vector<bool>{false, true}));
    EXPECT_EQ(lista->RelLayoutEtiqExpedRecp->Page.DocumentName, "Tabela de Preço");
    EXPECT_FALSE(lista->Q_ReatorioLayoutEtiqExpedRecp->Active());
    lista->Free();
}

TEST_F(LayoutTest, TheSuppliersLayoutPreviewsWithoutFieldsAndFreesTheListAfterwards) {
    Paginas p;
    user.In("F_Preview").Do("read the pages", [&](TCustomForm& f) { p = LePreview(f); }).Click("B_Sair");
    ImprimeLayoutArquivo(Application, 20);
    EXPECT_EQ(F_LayoutArquivoExpedicaoRecepcao, nullptr);
    EXPECT_TRUE(Contem(p.textos, "BROLVANE - Software"));
    EXPECT_FALSE(Contem(p.textos, "Remessa CSV"));  // the header comes from the field rows
    EXPECT_EQ(p.marcas, (std::vector<bool>{false, false}));
}

}  // namespace
