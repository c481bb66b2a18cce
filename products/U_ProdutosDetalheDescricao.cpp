#include "products/U_ProdutosDetalheDescricao.h"

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/pesquisa_codigo.h"

TF_ProdutosDetalheDescricao* F_ProdutosDetalheDescricao = nullptr;

namespace {

// Whether the language keeps its texts as UTF-16 hexadecimal; an unknown language does not.
bool IdiomaUnicode(const Variant& id_idioma) {
    if (VarIsNull(id_idioma) || VarToStr(id_idioma).empty()) return false;
    auto q = kit::CallQuery({"SELECT /*PRG# 1737*/ I.UNICODE FROM KORVA_PCP.IDIOMA I WHERE I.ID_IDIOMA = :ID_IDIOMA"});
    q->ParamByName("ID_IDIOMA")->SetValue(id_idioma);
    q->Open();
    return !q->IsEmpty() && q->Fields()[0]->AsFloat() == 1;
}

}  // namespace

TF_ProdutosDetalheDescricao::TF_ProdutosDetalheDescricao(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    SetName("F_ProdutosDetalheDescricao");
    Caption = "Detalhe Descrição Produto";
    TDataSource* descricao = F_ProdutosDetalhe ? F_ProdutosDetalhe->DSQ_Descricao : nullptr;

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    DBEdit2 = Make<TDBEdit>(*this, "DBEdit2", Panel1,
                            {.TabStop = true,
                             .OnExit = On(this, &TF_ProdutosDetalheDescricao::DBEdit2Exit),
                             .OnKeyDown = On(this, &TF_ProdutosDetalheDescricao::DBEdit2KeyDown)},
                            [descricao](TDBEdit& e) {
                                e.SetDataSource(descricao);
                                e.SetDataField("ID_IDIOMA");
                            });
    Label1 =
        Make<TLabel>(*this, "Label1", Panel1, {.Caption = "Idioma"}, [this](TLabel& l) { l.FocusControl = DBEdit2; });
    b_idioma = Make<TSpeedButton>(
        *this, "b_idioma", Panel1,
        {.Hint = "Pesquisa Idioma", .OnClick = On(this, &TF_ProdutosDetalheDescricao::b_idiomaClick)});
    DBText1 = Make<TDBText>(*this, "DBText1", Panel1, {}, [descricao](TDBText& t) {
        t.SetDataSource(descricao);
        t.SetDataField("IDIOMA");
    });
    TntEdit1 = Make<TEdit>(*this, "TntEdit1", Panel1, {.TabStop = true}, [](TEdit& e) { e.CharCase = ecUpperCase; });
    Label2 = Make<TLabel>(*this, "Label2", Panel1, {.Caption = "Descrição"},
                          [this](TLabel& l) { l.FocusControl = TntEdit1; });
    TntEdit2 = Make<TEdit>(*this, "TntEdit2", Panel1, {.TabStop = true}, [](TEdit& e) { e.CharCase = ecUpperCase; });
    Label3 = Make<TLabel>(*this, "Label3", Panel1, {.Caption = "Descrição Ministério"},
                          [this](TLabel& l) { l.FocusControl = TntEdit2; });
}

TF_ProdutosDetalheDescricao::~TF_ProdutosDetalheDescricao() {
    if (F_ProdutosDetalheDescricao == this) F_ProdutosDetalheDescricao = nullptr;
}

void TF_ProdutosDetalheDescricao::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    OnCommit = [this](int operacao) { GravaTextos(operacao); };
}

void TF_ProdutosDetalheDescricao::FormShow(TObject* Sender) {
    FirstTabField = DBEdit2;
    TF_DetailGrid2::FormShow(Sender);
    TntEdit1->SetText("");
    TntEdit2->SetText("");
    TQuery* linha = MainTable.get();
    auto q = kit::CallQuery({"SELECT /*PRG# 1737*/ P.DESCRICAO, P.DESCRICAO_MINISTERIO, I.UNICODE",
                             "  FROM KORVA_VEN.PRODUTO_PCP P, KORVA_PCP.IDIOMA I", " WHERE P.ID_IDIOMA = I.ID_IDIOMA",
                             "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                             "   AND P.ID_PRODUTO_PCP = :ID_PRODUTO_PCP", "   AND P.ID_IDIOMA = :ID_IDIOMA"});
    for (const char* campo : {"SEQUENCIAL_PRODUTO", "ID_PRODUTO_PCP", "ID_IDIOMA"})
        q->ParamByName(campo)->SetValue(linha->FieldByName(campo)->Value());
    q->Open();
    if (q->IsEmpty()) return;
    const bool unicode = q->FieldByName("UNICODE")->AsFloat() == 1;
    auto texto = [&](const char* campo) {
        const std::string guardado = q->FieldByName(campo)->AsString();
        return unicode ? HexParaString(guardado) : guardado;
    };
    TntEdit1->SetText(texto("DESCRICAO"));
    TntEdit2->SetText(texto("DESCRICAO_MINISTERIO"));
}

void TF_ProdutosDetalheDescricao::Grava() {
    TQuery* linha = MainTable.get();
    FUnicode = IdiomaUnicode(Variant(Trim(DBEdit2->Text())));
    // A Unicode text is kept as four hexadecimal digits per UTF-16 unit, so it holds a quarter as much.
    struct Texto {
        TEdit* edit;
        const char* coluna;
        const char* nome;
    };
    for (const Texto& t :
         {Texto{TntEdit1, "DESCRICAO", "Descrição"}, Texto{TntEdit2, "DESCRICAO_MINISTERIO", "Descrição Ministério"}}) {
        const int coluna = produtos_detalhe::TamanhoColuna("KORVA_VEN.PRODUTO_PCP", t.coluna);
        produtos_detalhe::RecusaTextoLongo(FUnicode ? StringParaHex(t.edit->Text()) : t.edit->Text(), coluna,
                                           FUnicode ? coluna / 4 : coluna, t.nome, t.edit);
    }
    if (IsEditState(linha->State())) {
        linha->FieldByName("DESCRICAO")->SetAsString(FUnicode ? "(UNICODE)" : TntEdit1->Text());
        linha->FieldByName("DESCRICAO_MINISTERIO")->SetAsString(FUnicode ? "(UNICODE)" : TntEdit2->Text());
    }
    TF_DetailGrid2::Grava();
}

void TF_ProdutosDetalheDescricao::GravaTextos(int Operacao) {
    if (Operacao != kit::kSaveOperation) return;
    TQuery* linha = MainTable.get();
    auto guarda = [this](const std::string& texto) { return FUnicode ? StringParaHex(texto) : texto; };
    auto q = kit::CallQuery({"UPDATE /*PRG# 1737*/ KORVA_VEN.PRODUTO_PCP", "   SET DESCRICAO = :DESCRICAO,",
                             "       DESCRICAO_MINISTERIO = :DESCRICAO_MINISTERIO",
                             " WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                             "   AND ID_PRODUTO_PCP = :ID_PRODUTO_PCP", "   AND ID_IDIOMA = :ID_IDIOMA"});
    q->ParamByName("DESCRICAO")->SetAsString(guarda(TntEdit1->Text()));
    q->ParamByName("DESCRICAO_MINISTERIO")->SetAsString(guarda(TntEdit2->Text()));
    for (const char* campo : {"SEQUENCIAL_PRODUTO", "ID_PRODUTO_PCP", "ID_IDIOMA"})
        q->ParamByName(campo)->SetValue(linha->FieldByName(campo)->Value());
    q->ExecSQL();
}

void TF_ProdutosDetalheDescricao::DBEdit2Exit(TObject*) {
    TQuery* linha = MainTable.get();
    if (!linha || !IsEditState(linha->State())) return;
    linha->FieldByName("IDIOMA")->SetValue(
        RetornaCampo("KORVA_PCP.IDIOMA", "descricao", "id_idioma", "", linha->FieldByName("ID_IDIOMA")->Value()));
}

void TF_ProdutosDetalheDescricao::DBEdit2KeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_F3) b_idioma->Click();
}

void TF_ProdutosDetalheDescricao::b_idiomaClick(TObject*) {
    PesquisaCodigo(DBEdit2,
                   {"SELECT /*PRG# 1737*/ descricao \"Descrição\", Id_Idioma \"Código\"", "  FROM KORVA_PCP.IDIOMA",
                    " WHERE descricao LIKE :WordSearch"},
                   2);
}
