#include "receipt_order/U_OrdemRecebimentoDetalheGerarItens.h"

#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

namespace {

const DiferencasItemRecepcao kGerarItens = {
    .nome = "F_OrdemRecebimentoDetalheGerarItens",
    .titulo = "Detalhe Ordem Recebimento - Gerar Itens",
    .produto = false,
    .paletizar = false,
    .legenda_etiqueta = "Imprime Etiqueta",
    .destino_pela_view = false,
    .categoria_nao_localizada = "Categoria não localizada ou não Cadastrado. Por favor, verifique!",
    .ordem_producao_nao_localizada = "Ordem Produção não localizada ou não Cadastrado. Por favor, verifique!",
};

// What the first line's item, the one the user edited, hands to every later line.
struct Modelo {
    Variant forma, almoxarifado, destino, categoria, ordem_producao, quantidade, programa, etiqueta, gancheira,
        quantidade_gancheira, paletizar, tipo_pallet, modelo_pallet;
};

bool Zero(const Variant& v) {
    return v.IsNull() || v.IsEmpty() || v.AsString().empty() || v.AsDouble() == 0;
}

}  // namespace

TF_OrdemRecebimentoDetalheGerarItens::TF_OrdemRecebimentoDetalheGerarItens(TF_OrdemRecebimentoDetalhe* AOwner)
    : TF_OrdemRecebimentoDetalheItemProgramado(AOwner, kGerarItens, AOwner->DS_RecepcaoItemProgramado) {
    using kit::Make, kit::On;
    // A run of its own, not a record edit: the record buttons give way to "Gerar".
    B_Novo->SetVisible(false);
    B_Grava->SetVisible(false);
    btnGerar = Make<TSpeedButton>(*this, "btnGerar", ToolBar1,
                                  {.Caption = "&Gerar",
                                   .Hint = "Gerar",
                                   .OnClick = On(this, &TF_OrdemRecebimentoDetalheGerarItens::btnGerarClick)});
    Q_Transacao = kit::Query(*this, "Q_Transacao", {"select 1 from dual"});
    // Room for the template's controls down to the hook rack's quantity.
    ClientHeight = 640;
}

void TF_OrdemRecebimentoDetalheGerarItens::FormCreate(TObject* Sender) {
    // A return is read or weighed, never entered by hand.
    if (Trim(Ordem()->FieldByName("TIPO_RECEPCAO")->AsString()) == "D" && rgFormaEntrada->Items.Count() > 2) {
        rgFormaEntrada->Items.Delete(2);
        rgFormaEntrada->Values.Delete(2);
    }
    TF_OrdemRecebimentoDetalheItemProgramado::FormCreate(Sender);
}

void TF_OrdemRecebimentoDetalheGerarItens::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    TQuery* itens = FDetalhe->Q_RecepcaoItemProgramado;
    if (IsEditState(itens->State())) itens->Cancel();
    // The template: the item's insert defaults give it its key, the order's values and date, zero flags.
    itens->Insert();
    const bool padrao = Lista()->Parametro("UTILIZA_ALMOX_PADRAO_RECEPCAO") == 1;
    DBEdt_Almoxarifado->SetEnabled(!padrao);
    ordem_detalhe::Cor(DBEdt_Almoxarifado, !padrao);
    Btn_Almoxarifado->SetEnabled(!padrao);
    HabilitaOrdemProducao(itens->FieldByName("TIPO_ESTOQUE")->AsString() == "P");
    AplicaFormaEntrada(itens->FieldByName("FORMA_ENTRADA")->AsString());
}

void TF_OrdemRecebimentoDetalheGerarItens::btnGerarClick(TObject*) {
    Q_Transacao->Close();
    Q_Transacao->Open();
    const bool devolucao = Trim(Ordem()->FieldByName("TIPO_RECEPCAO")->AsString()) == "D";
    if (MessageDlg(devolucao ? "Deseja gerar os itens programados conforme o Boletim de Ocorrência?"
                             : "Deseja gerar os itens programados conforme a Nota?",
                   mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    TQuery* itens = FDetalhe->Q_RecepcaoItemProgramado;
    TQuery* linhas = FDetalhe->Q_BuscaItens;
    TDatabase* db = Q_Transacao->Database();
    auto campo = [itens](const char* nome) { return itens->FieldByName(nome); };
    Modelo m;
    try {
        linhas->First();
        for (int contador = 1; !linhas->Eof(); ++contador, linhas->Next()) {
            if (!db->InTransaction()) db->StartTransaction();
            if (!IsEditState(itens->State())) itens->Insert();
            if (contador == 1) {
                m = {campo("FORMA_ENTRADA")->Value(),
                     campo("CODIGO_ALMOXARIFADO")->Value(),
                     campo("CODIGO_DESTINO")->Value(),
                     campo("CODIGO_CATEGORIA")->Value(),
                     campo("ID_TABELA_PCP")->Value(),
                     campo("QUANTIDADE_PROGRAMADA")->Value(),
                     campo("PROGRAMA_QUANTIDADE")->Value(),
                     campo("IMPRIMIR_ETIQUETA")->Value(),
                     campo("GANCHEIRA")->Value(),
                     campo("QUANTIDADE_GANCHEIRA")->Value(),
                     Ordem()->FieldByName("PALETIZAR")->Value(),
                     Ordem()->FieldByName("TIPO_PALLET")->Value(),
                     Ordem()->FieldByName("ID_MODELO_PALLET")->Value()};
            } else {
                campo("FORMA_ENTRADA")->SetValue(m.forma);
                campo("CODIGO_ALMOXARIFADO")->SetValue(m.almoxarifado);
                DBEdt_AlmoxarifadoExit(DBEdt_Almoxarifado);
                if (!Zero(m.destino)) campo("CODIGO_DESTINO")->SetValue(m.destino);
                DBEdt_DestinoExit(DBEdt_Destino);
                if (!Zero(m.categoria)) campo("CODIGO_CATEGORIA")->SetValue(m.categoria);
                DBEdt_CategoriaPesagemExit(DBEdt_CategoriaPesagem);
                if (!Zero(m.ordem_producao)) campo("ID_TABELA_PCP")->SetValue(m.ordem_producao);
                DBEdt_OrdemProducaoExit(DBEdt_OrdemProducao);
                if (!Zero(m.quantidade)) campo("QUANTIDADE_PROGRAMADA")->SetValue(m.quantidade);
                if (!Zero(m.programa)) campo("PROGRAMA_QUANTIDADE")->SetValue(m.programa);
                campo("PALETIZAR")->SetValue(m.paletizar);
                campo("TIPO_PALLET")->SetValue(m.tipo_pallet);
                campo("ID_MODELO_PALLET")->SetValue(m.modelo_pallet);
                campo("IMPRIMIR_ETIQUETA")->SetValue(m.etiqueta);
                campo("GANCHEIRA")->SetValue(m.gancheira);
                if (!Zero(m.quantidade_gancheira)) campo("QUANTIDADE_GANCHEIRA")->SetValue(m.quantidade_gancheira);
            }
            // The line's product by key and by code, so the checks that find the product by its code apply
            // to a generated item as to a typed one.
            campo("SEQUENCIAL_PRODUTO")->SetValue(linhas->FieldByName("SEQUENCIAL_PRODUTO")->Value());
            campo("CODIGO_PRODUTO")->SetValue(linhas->FieldByName("CODIGO_PRODUTO")->Value());
            itens->Post();
            // Each item reaches the run's transaction at once; the change log is cleared so the next apply
            // sends only the next item.
            itens->ApplyUpdates();
            itens->CommitUpdates();
        }
    } catch (const std::exception& e) {
        // A refused check has shown its own message: its silent abort ends the run without another box.
        if (!dynamic_cast<const EAbort*>(&e)) MessageDlg(std::string("Erro: ") + e.what(), mtError, mbOK);
        if (db->InTransaction()) db->Rollback();
        Close();
        return;
    }
    if (db->InTransaction()) db->Commit();
    Close();
}
