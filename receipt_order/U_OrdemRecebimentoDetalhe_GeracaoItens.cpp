#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalheGerarItens.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Vazio;

// The lines the programmed items are generated from: the entry invoice's items, one per product of the
// item's material; the return report's items per product and unit; the outgoing invoice's items.
void TF_OrdemRecebimentoDetalhe::CriaBuscaItens() {
    Q_BuscaItens = kit::Query(
        *this, "Q_BuscaItens",
        {"SELECT /*PRG#7815*/ P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, I.QUANTIDADE_UND QUANTIDADE,\n"
         "       I.UNIDADE_ENTRADA UNIDADE\n"
         "  FROM KORVA_MAT.NOTA_ENTRADA N\n"
         "  JOIN KORVA_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA\n"
         "  JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = I.CODIGO_MATERIAL\n"
         " WHERE N.CHAVE_ACESSO_NFE = :chave\n"
         "   AND :tipo = 'N'\n"
         "UNION ALL\n"
         "SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, SUM(I.QUANTIDADE) QUANTIDADE, I.UNIDADE_MEDIDA UNIDADE\n"
         "  FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV B\n"
         "  JOIN KORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I ON I.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV\n"
         "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
         " WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :chave\n"
         "   AND :tipo = 'D'\n"
         " GROUP BY I.UNIDADE_MEDIDA, I.CODIGO_MATERIAL, P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO\n"
         "UNION ALL\n"
         "SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, I.QUANTIDADE, P.CODIGO_UNIDADE_MEDIDA UNIDADE\n"
         "  FROM KORVA_MAT.NOTA_SAIDA N\n"
         "  JOIN KORVA_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA\n"
         "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
         " WHERE N.CHAVE_ACESSO_NFE = :chave\n"
         "   AND :tipo = 'N'"});
    for (TSpeedButton* b : {btnImportarItens, btnImportarItensDev}) {
        b->Hint = "Gerar os itens programados conforme Nota Fiscal";
        b->OnClick = kit::On(this, &TF_OrdemRecebimentoDetalhe::btnImportarItensClick);
    }
}

void TF_OrdemRecebimentoDetalhe::BuscaItens(const std::string& chave, const char* tipo) {
    Q_BuscaItens->Close();
    Q_BuscaItens->ParamByName("chave")->SetAsString(chave);
    Q_BuscaItens->ParamByName("tipo")->SetAsString(tipo);
    Q_BuscaItens->Open();
}

void TF_OrdemRecebimentoDetalhe::btnImportarItensClick(TObject*) {
    TQuery* o = Ordem();
    if (Trim(o->FieldByName("TIPO_RECEPCAO")->AsString()) != "D") {
        if (Vazio(o->FieldByName("CHAVE_ACESSO_NFE"))) {
            MessageDlg("Atenção! É Necessário informar a chave de acesso! ", mtWarning, mbOK);
            Abort();
        }
        BuscaItens(Trim(o->FieldByName("CHAVE_ACESSO_NFE")->AsString()), "N");
        if (Q_BuscaItens->IsEmpty()) {
            MessageDlg("Atenção! Não foi encontrado a NF para essa chave de Acesso! ", mtWarning, mbOK);
            Abort();
        }
    } else {
        TQuery* lote = Lote();
        std::string boletim = lote->Active() && !lote->IsEmpty()
                                  ? FloatToStr(lote->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->AsFloat())
                                  : "";
        BuscaItens(boletim, "D");
        if (Q_BuscaItens->IsEmpty()) {
            MessageDlg("Atenção! Não foi encontrado itens para o Boletim de Ocorrência informado! ", mtWarning, mbOK);
            Abort();
        }
    }
    if (Editando())
        GravaOrdem();
    else
        o->Edit();
    // Rereading the items afterwards, also after a failure, drops a template that was never generated.
    auto depois = [this] {
        ReabreDaOrdem(Q_RecepcaoItemProgramado);
        AtualizaBotoesItensProgramados();
    };
    vcl::Ref<TF_OrdemRecebimentoDetalheGerarItens> dialogo;
    vcl::ScopeExit restaura([&] {
        if (dialogo) dialogo->Free();
        depois();
    });
    dialogo = new TF_OrdemRecebimentoDetalheGerarItens(this);
    dialogo->AfterConstruction();
    dialogo->ShowModal();
}
