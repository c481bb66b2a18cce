#include "framework/U_PesquisaGlobal5.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace pesquisa {

std::string NomeEntreAspas(std::string_view coluna) {
    return "\"" + StringReplace(std::string(coluna), "\"", "\"\"", rfReplaceAll) + "\"";
}

void MontaTexto(TStrings& sql, const std::string& SQL, const std::string& OrderField) {
    sql.BeginUpdate();
    try {
        sql.Clear();
        sql.Add("SELECT * FROM (");
        sql.Add(SQL);
        sql.Add(")");
        sql.Add(kMarcadorWhere);
        sql.Add(kMarcadorOrderBy);
        if (!Trim(OrderField).empty()) sql.Add("ORDER BY " + NomeEntreAspas(Trim(OrderField)));
    } catch (...) {
        sql.EndUpdate();
        throw;
    }
    sql.EndUpdate();
}

std::string Predicado(const std::string& operador, const std::string& valor, std::string& valor_ligado) {
    const std::string v = Trim(valor);
    const std::string parametro = std::string(":") + kParametroPesquisa;
    // % and _ typed by the user keep their pattern meaning in the LIKE forms.
    if (operador == "Iniciado") {
        valor_ligado = v + "%";
        return "LIKE " + parametro;
    }
    if (operador == "Finalizado") {
        valor_ligado = "%" + v;
        return "LIKE " + parametro;
    }
    if (operador == "Contendo") {
        valor_ligado = "%" + v + "%";
        return "LIKE " + parametro;
    }
    for (const char* comparacao : {"=", "<", "<=", ">", ">=", "<>"}) {
        if (operador == comparacao) {
            valor_ligado = v;
            return operador + " " + parametro;
        }
    }
    throw Exception("Operador de pesquisa desconhecido: \"" + operador + "\"");
}

std::string Condicao(const std::string& coluna, Caixa caixa, const std::string& operador, const std::string& texto,
                     std::string& valor_ligado) {
    std::string expressao = NomeEntreAspas(coluna), valor = texto;
    if (caixa == Caixa::Maiuscula) {
        expressao = "Upper(" + expressao + ")";
        valor = AnsiUpperCase(texto);
    } else if (caixa == Caixa::Minuscula) {
        expressao = "Lower(" + expressao + ")";
        valor = AnsiLowerCase(texto);
    }
    return "WHERE " + expressao + " " + Predicado(operador, valor, valor_ligado);
}

namespace {

int UltimaLinhaCom(const TStrings& sql, std::string_view marcador) {
    for (int i = sql.Count() - 1; i >= 0; --i)
        if (sql[i].find(marcador) != std::string::npos) return i;
    return -1;
}

}  // namespace

void TrocaCondicao(TStrings& sql, const std::string& condicao) {
    const int where = UltimaLinhaCom(sql, kMarcadorWhere);
    const int order_by = UltimaLinhaCom(sql, kMarcadorOrderBy);
    if (where < 0 || order_by < where) throw Exception("A consulta da pesquisa não tem as marcas de condição");
    sql.BeginUpdate();
    try {
        for (int i = where; i < order_by; ++i) sql.Delete(where);
        sql.Insert(where, kMarcadorWhere);
        if (!condicao.empty()) sql.Insert(where + 1, condicao);
    } catch (...) {
        sql.EndUpdate();
        throw;
    }
    sql.EndUpdate();
}

void TrocaOrdem(TStrings& sql, std::string_view coluna) {
    const int order_by = UltimaLinhaCom(sql, kMarcadorOrderBy);
    if (order_by < 0) throw Exception("A consulta da pesquisa não tem a marca de ordem");
    sql.BeginUpdate();
    try {
        while (sql.Count() > order_by) sql.Delete(sql.Count() - 1);
        sql.Add(kMarcadorOrderBy);
        sql.Add("ORDER BY " + NomeEntreAspas(coluna));
    } catch (...) {
        sql.EndUpdate();
        throw;
    }
    sql.EndUpdate();
}

void OcultaRowId(TDBGrid& grid) {
    for (int i = 0; i < grid.Columns.Count(); ++i) {
        TColumn* c = grid.Columns[i];
        if (UpperCase(c->FieldName) == "ROWID") c->Visible = false;
    }
}

CursorAmpulheta::CursorAmpulheta() : FAnterior(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }

CursorAmpulheta::~CursorAmpulheta() { Screen->SetCursor(FAnterior); }

void PreparaDialogo(TForm& form, std::string_view nome, int largura, int altura) {
    form.SetName(nome);
    form.Caption = "Pesquisa ";
    form.ClientWidth = largura;
    form.ClientHeight = altura;
    form.BorderStyle = bsDialog;
    form.Position = poScreenCenter;
}

void OfereceColunas(TComboBox& campos, const TDataSet& dados, int DefaultField, bool sem_rowid) {
    campos.Items.Clear();
    dados.GetFieldNames(campos.Items);
    campos.SetItemIndex(DefaultField - 1);
    if (!sem_rowid) return;
    const std::string escolhida = campos.Text();
    for (int i = campos.Items.Count() - 1; i >= 0; --i)
        if (UpperCase(campos.Items[i]) == "ROWID") campos.Items.Delete(i);
    campos.SetItemIndex(campos.Items.IndexOf(escolhida));
}

Caixa CaixaEscolhida(const TRadioButton& maiuscula, const TRadioButton& minuscula) {
    return maiuscula.Checked() ? Caixa::Maiuscula : minuscula.Checked() ? Caixa::Minuscula : Caixa::Identico;
}

void OrdenaPorTitulo(TDataSet& dados, TQuery& query, const std::string& coluna) {
    CursorAmpulheta ampulheta;
    dados.Close();
    TrocaOrdem(query.SQL(), coluna);
    dados.Open();
}

}  // namespace pesquisa

TF_PesquisaGlobal5::TF_PesquisaGlobal5(TComponent* AOwner) : TForm(AOwner) {
    pesquisa::PreparaDialogo(*this, "F_PesquisaGlobal5", 540, 438);
    OnShow = [this](TObject* s) { FormShow(s); };
    pesquisa::CriaBarra(*this);
    pesquisa::CriaBotaoLocaliza(*this);
    pesquisa::CriaPainelPesquisa(*this);
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    pesquisa::CriaCampoOperador(*this, pesquisa::kOperadores);

    Query = Own<TQuery>("Query");
    Query->SetDatabaseName("Data_Base");
    Query->AfterOpen = [this](TDataSet* d) { QueryAfterOpen(d); };

    pesquisa::CriaGrade(*this, Query);
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };
    pesquisa::CriaMenus(*this);
}

Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const std::string& OrderField) {
    return pesquisa::AbreDialogo(*this, *Query, *Query, SQL, ResultField, DefaultField, DefaultOperator, Style,
                                 OrderField, FWordSearch);
}

std::string TF_PesquisaGlobal5::Predicado(const std::string& operador, const std::string& valor,
                                          std::string& valor_ligado) {
    return pesquisa::Predicado(operador, valor, valor_ligado);
}

void TF_PesquisaGlobal5::FormShow(TObject*) {
    pesquisa::FocoInicial(*this, FWordSearch);
}

void TF_PesquisaGlobal5::B_OKClick(TObject*) { ModalResult = mrOk; }

void TF_PesquisaGlobal5::B_CancelaClick(TObject*) { ModalResult = mrCancel; }

void TF_PesquisaGlobal5::B_LocalizaClick(TObject*) {
    pesquisa::CursorAmpulheta ampulheta;
    pesquisa::Localiza(*this, *Query, *Query, "");
    pesquisa::EscolheLinhaUnica(*this, *Query);
}

void TF_PesquisaGlobal5::DBGrid1DblClick(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal5::DBGrid1TitleClick(TColumn* Column) {
    pesquisa::OrdenaPorTitulo(*Query, *Query, Column->FieldName);
}

void TF_PesquisaGlobal5::Pesquisar1Click(TObject*) { B_LocalizaClick(B_Localiza); }

void TF_PesquisaGlobal5::OK1Click(TObject*) { B_OK->Click(); }

void TF_PesquisaGlobal5::Cancela1Click(TObject*) { B_Cancela->Click(); }

void TF_PesquisaGlobal5::Localizar1Click(TObject*) {
    B_LocalizaClick(B_Localiza);
    DBGrid1->SetFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange(TObject*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5::QueryAfterOpen(TDataSet*) { pesquisa::OcultaRowId(*DBGrid1); }
