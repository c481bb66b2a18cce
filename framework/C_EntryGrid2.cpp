#include "framework/C_EntryGrid2.h"

#include <memory>

#include "framework/kit/cursor.h"
#include "framework/kit/query.h"
#include "framework/kit/rights.h"
#include "framework/kit/sort.h"
#include "platform/rtl/strutils.h"

namespace {

TQuery* QueryOf(TColumn* Column) {
    TField* field = Column ? Column->Field() : nullptr;
    return field ? dynamic_cast<TQuery*>(field->DataSet()) : nullptr;
}

// The statement before its order marker, or the whole statement wrapped once so an order can follow it.
std::string SemOrdem(const std::string& text) {
    size_t marker = text.find("/* Clausula ORDER BY */");
    if (marker != std::string::npos) return text.substr(0, marker);
    return "SELECT * FROM (" + text + ") X";
}

void Ordena(TQuery* query, const std::string& order_line) {
    query->SQL().SetText(SemOrdem(query->SQL().Text()));
    query->SQL().Add("/* Clausula ORDER BY */");
    query->SQL().Add(order_line);
    query->Open();
}

}  // namespace

void OrdenaColunaEntryGrid(TDBGrid*, TColumn* Column) {
    TQuery* query = QueryOf(Column);
    if (!query) return;
    kit::WaitCursor cursor(crSQLWait);
    std::string q = kit::QuoteName(Column->FieldName);
    Ordena(query, "ORDER BY " + q);
    if (auto* list = dynamic_cast<TF_EntryGrid2*>(query->Owner()); list && list->MainTableFiltro.get() == query)
        list->ULTIMO_ORDER_BY_Filtro = q;
}

TF_EntryGrid2::TF_EntryGrid2(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_EntryGrid2");
    Caption = "F_EntryGrid2";
    Position = poScreenCenter;
    KeyPreview = true;

    kit::BuildListToolbarAndMenu(*this, "Fechar a tela");
    // The descendant enables printing itself.
    B_Print->SetEnabled(false);
    N3 = kit::MenuItem(*this, PopupMenu1, "N3", "-", "");
    Permissoes1 = kit::MenuItem(*this, PopupMenu1, "Permissoes1", "Permissões", "");

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_EntryGrid2::SetMaintableFiltro(TQuery* Query) {
    MainTableFiltro = Query;
}

void TF_EntryGrid2::FormCreate(TObject*) {}

void TF_EntryGrid2::FormShow(TObject*) {
    if (!MainTableFiltro) MainTableFiltro = MainTable.get();
    SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
    Application->ProcessMessages();
    kit::ApplyUserRights(*this);
    B_Novo->SetEnabled(!NO_Insert);
    B_Altera->Caption = NO_Update ? "&Visualiza" : "&Altera";
    B_Exclui->SetEnabled(!NO_Delete);
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(TObject*) {
    if (MainTable) MainTable->Close();
}

// Here Enter moves on from every control, grids included.
void TF_EntryGrid2::FormKeyPress(TObject*, char32_t& Key) {
    if (Key != U'\r') return;
    Key = 0;
    SelectNext(ActiveControl(), true, true);
}

void TF_EntryGrid2::B_AlteraClick(TObject*) {}

void TF_EntryGrid2::B_ExcluiClick(TObject*) {}

bool TF_EntryGrid2::Filtra(const std::string& condicao_extra, bool oculto) {
    std::string remembered = MainTableFiltro->SQL().Text();
    std::string sql;
    std::vector<TParametroFiltro> parametros;
    std::string criterio, ordem;
    {
        std::unique_ptr<TF_FiltroGlobal, vcl::FreeDeleter> dialog(vcl::CreateForm<TF_FiltroGlobal>(Application));
        dialog->SQL_MAINTABLE = SQL_INICIAL_Filtro;
        dialog->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
        dialog->CONDICAO_EXTRA = condicao_extra;
        dialog->ListFieldOrderSelect->Items.SetCommaText(ULTIMO_ORDER_BY_Filtro);
        sql = dialog->Filtro(MainTableFiltro, oculto);
        parametros = dialog->ParametersValues;
        criterio = dialog->MemoWhere->Text();
        ordem = dialog->ListFieldOrderSelect->Items.CommaText();
    }
    // The query's text carries a final line break that the dialog's statement does not.
    bool same = SameText(TrimRight(sql), TrimRight(remembered));
    for (const auto& p : parametros) {
        TParam* current = MainTableFiltro->Params().FindParam(p.Nome);
        if (!current || current->Value() != p.Valor) same = false;
    }
    if (same) return false;
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    kit::WaitCursor cursor(crSQLWait);
    MainTableFiltro->Close();
    MainTableFiltro->SQL().Clear();
    MainTableFiltro->SQL().Add(sql);
    for (const auto& p : parametros) {
        if (TParam* q = MainTableFiltro->Params().FindParam(p.Nome)) {
            q->DataType = p.Tipo;
            q->SetValue(p.Valor);
        }
    }
    MainTableFiltro->Open();
    return true;
}

void TF_EntryGrid2::B_FiltroClick(TObject*) {
    Filtra(ULTIMA_CONDICAO_EXTRA, false);
}

void TF_EntryGrid2::AplicaFiltro(const std::string& Condicao) {
    if (Filtra(Condicao, true)) ULTIMA_CONDICAO_EXTRA = Condicao;
}

void TF_EntryGrid2::AtualizaValueFields(const std::string& pChaveUnica) {
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT * FROM ( " + SQL_INICIAL_Filtro + " )");
    q->SQL().Add(" WHERE " + pChaveUnica + " = :pChaveUnica");
    for (int i = 0; i < q->ParamCount(); ++i) {
        TParam* p = q->Params()[i];
        if (SameText(p->Name, "pChaveUnica")) {
            p->AssignField(MainTable->FieldByName(pChaveUnica));
        } else if (i < MainTable->ParamCount()) {
            p->DataType = MainTable->Params()[i]->DataType;
            p->SetValue(MainTable->Params()[i]->Value());
        }
    }
    q->Open();
    if (q->IsEmpty()) return;
    TUpdateSQL* update = MainTable->UpdateObject();
    std::string modify = update->ModifySQL().Text();
    // The refreshed values only replace the cached row; nothing is written back.
    update->ModifySQL().SetText("UPDATE DUAL SET DUMMY = DUMMY");
    vcl::ScopeExit restaura([&] { update->ModifySQL().SetText(modify); });
    MainTable->Edit();
    for (int i = 0; i < MainTable->FieldCount() && i < q->FieldCount(); ++i)
        MainTable->Fields()[i]->SetValue(q->Fields()[i]->Value());
    MainTable->Post();
    MainTable->ApplyUpdates();
    MainTable->CommitUpdates();
}

void TF_EntryGrid2::B_PrintClick(TObject*) {
    kit::ListingRequest pedido;
    if (!kit::PutGrid(pedido, Grid, cxGridTV, cxGridBandTV)) return;
    // This list prints a data-aware grid with the older listing report.
    if (Grid) pedido.Report = kit::ListingReport::Listagem;
    pedido.Title = "Listagem " + Caption;
    kit::PrintListing(pedido);
}

void TF_EntryGrid2::B_SairClick(TObject*) {
    Close();
}

void TF_EntryGrid2::Novo1Click(TObject*) {
    B_Novo->Click();
}

void TF_EntryGrid2::Altera1Click(TObject*) {
    B_Altera->Click();
}

void TF_EntryGrid2::Exclui1Click(TObject*) {
    B_Exclui->Click();
}

void TF_EntryGrid2::Filtro1Click(TObject*) {
    B_Filtro->Click();
}

void TF_EntryGrid2::Imprime1Click(TObject*) {
    B_Print->Click();
}

void TF_EntryGrid2::Sair1Click(TObject*) {
    B_Sair->Click();
}

void TF_EntryGrid2::OnCliqueTitulo(TColumn* Column) {
    TQuery* query = QueryOf(Column);
    if (!query) return;
    kit::WaitCursor cursor(crSQLWait);
    std::string q = kit::QuoteName(Column->FieldName);
    std::string direction = query->SQL().Text().find("ORDER BY " + q + " ASC /* ORDER ASC */") != std::string::npos
                                ? " DESC /* ORDER DESC */"
                                : " ASC /* ORDER ASC */";
    Ordena(query, "ORDER BY " + q + direction);
    // The next filter keeps this order.
    if (auto* list = dynamic_cast<TF_EntryGrid2*>(query->Owner()); list && list->MainTableFiltro.get() == query)
        list->ULTIMO_ORDER_BY_Filtro = q;
}
