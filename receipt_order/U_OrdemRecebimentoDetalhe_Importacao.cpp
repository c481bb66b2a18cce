#include "framework/U_KORVA.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcao.h"
#include "supplier_files/U_OrdemRecebimentoImportarProduto.h"

using ordem_detalhe::kDesfazer;
using ordem_detalhe::kEncerrar;
using ordem_detalhe::Vazio;

// The reading consistency page with the import and the layout buttons.
void TF_OrdemRecebimentoDetalhe::CriaConsistenciaLeitura() {
    using kit::Make, kit::On;
    TbSConsistenciaLeitura = kit::Sheet(*this, "TbSConsistenciaLeitura", PageControl1, "Consistência Leitura");
    btn_importar = Make<TSpeedButton>(*this, "btn_importar", TbSConsistenciaLeitura,
                                      {.Caption = "Importar",
                                       .Hint = "Importar dados do arquivo",
                                       .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::btn_importarClick)});
    btn_layoutExp = Make<TSpeedButton>(*this, "btn_layoutExp", TbSConsistenciaLeitura,
                                       {.Caption = "Layout",
                                        .Hint = "Imprime Modelo Padrão de Layout Arquivo Utilizado no Fornecedor",
                                        .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::btn_layoutExpClick)});
}

// The boxes expected from the supplier's file against the boxes read. A read box counts once when its product
// has any programmed item read by the reader, however many such items the product has.
void TF_OrdemRecebimentoDetalhe::CriaConsultaLeitura() {
    Q_ConsistenciaLeitura = kit::Query(
        *this, "Q_ConsistenciaLeitura",
        {"SELECT /*PRG#7813*/ X.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO,\n"
         "       SUM(X.PESO_CONS) PESO_CONS, SUM(X.QUANTIDADE_CONS) QUANTIDADE_CONS,\n"
         "       SUM(X.PESO_REC) PESO_REC, SUM(X.QUANTIDADE_REC) QUANTIDADE_REC\n"
         "  FROM (SELECT IR.SEQUENCIAL_PRODUTO, NVL(IR.PESO, 0) PESO_CONS, NVL(IR.QUANTIDADE, 1) QUANTIDADE_CONS,\n"
         "               0 PESO_REC, 0 QUANTIDADE_REC\n"
         "          FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO IR\n"
         "         WHERE IR.NUMERO_DOCUMENTO = :numero_documento\n"
         "           AND IR.SERIE = :serie\n"
         "        UNION ALL\n"
         "        SELECT I.SEQUENCIAL_PRODUTO, 0, 0, NVL(I.PESO, 0), NVL(I.QUANTIDADE, 1)\n"
         "          FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO I\n"
         "          JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = I.ID_RECEPCAO_PRODUTO\n"
         "         WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         "           AND R.TIPO_RECEPCAO <> 'D'\n"
         "           AND EXISTS (SELECT 1 FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G\n"
         "                        WHERE G.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\n"
         "                          AND G.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND G.FORMA_ENTRADA = 'L')) X\n"
         "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = X.SEQUENCIAL_PRODUTO\n"
         " GROUP BY X.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO\n"
         " ORDER BY P.DESCRICAO_FATURAMENTO"});
    DS_ConsistenciaLeitura = kit::Source(*this, "DS_ConsistenciaLeitura", Q_ConsistenciaLeitura);
}

void TF_OrdemRecebimentoDetalhe::ReabreConsistenciaLeitura() {
    ReabreDaOrdem(Q_ConsistenciaLeitura);
}

bool TF_OrdemRecebimentoDetalhe::VerificaFormaRecepcaoFornecedor() {
    TQuery* o = Ordem();
    SetformaRecepcaoFornecedor(-1);
    idLayoutArquivo = 0;
    idLayoutEtiqueta = 0;
    B_EncerrarRecepcao->SetVisible(false);
    bool travou = false;
    auto q = kit::CallQuery(
        {"SELECT /*PRG#7818*/ F.FORMA_RECEPCAO_PROD_MAT, F.ID_LAYOUT_ARQUIVO_EXP_REC, F.ID_LAYOUT_ETIQUETA_TERCEIROS\n"
         "  FROM KORVA_MAT.FORNECEDOR F\n"
         "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
         " WHERE E.CODIGO_ENTIDADE = :codigo_entidade"});
    q->ParamByName("codigo_entidade")->SetValue(o->FieldByName("CODIGO_ENTIDADE")->Value());
    q->Open();
    double forma = -1;
    if (!q->IsEmpty()) {
        idLayoutArquivo = q->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->AsFloat();
        idLayoutEtiqueta = q->FieldByName("ID_LAYOUT_ETIQUETA_TERCEIROS")->AsFloat();
        if (!q->FieldByName("FORMA_RECEPCAO_PROD_MAT")->IsNull())
            forma = q->FieldByName("FORMA_RECEPCAO_PROD_MAT")->AsFloat();
    }
    if (forma == FormaRecepcaoEtiquetaArquivo || forma == FormaRecepcaoEtiquetaCodbar ||
        forma == FormaRecepcaoArquivoFornecedor) {
        SetformaRecepcaoFornecedor(forma);
        rgFormaEntrada->SetItemIndex(0);
        rgFormaEntrada->SetEnabled(false);
        travou = true;
    } else {
        rgFormaEntrada->SetEnabled(true);
    }
    if (!o->FieldByName("ID_IMPORTACAO_PRODUTO")->IsNull()) {
        auto arquivos = kit::CallQuery(
            {"SELECT COUNT(*) QTDE FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO WHERE ID_IMPORTACAO_PRODUTO = "
             ":id_importacao_produto"});
        arquivos->ParamByName("id_importacao_produto")->SetValue(o->FieldByName("ID_IMPORTACAO_PRODUTO")->Value());
        arquivos->Open();
        if (arquivos->FieldByName("QTDE")->AsInteger() == 1)
            idLayoutArquivo = o->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->AsFloat();
    }
    bool fechada = !o->FieldByName("DATA_FECHAMENTO_NFE")->IsNull();
    B_LiberarRecepcao->SetEnabled(!fechada && formaRecepcaoFornecedor() != FormaRecepcaoArquivoFornecedor);
    B_EncerrarRecepcao->SetVisible(formaRecepcaoFornecedor() == FormaRecepcaoArquivoFornecedor);
    B_EncerrarRecepcao->SetEnabled(!fechada);
    B_EncerrarRecepcao->Caption =
        SituacaoEncerramento(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value()) == "D" ? kDesfazer : kEncerrar;
    return travou;
}

bool TF_OrdemRecebimentoDetalhe::ImportacaoGravada(double IdImportacaoProduto) {
    auto q =
        kit::CallQuery({"SELECT COUNT(*) QTDE FROM KORVA_VEN.IMPORTACAO_PRODUTO WHERE ID_IMPORTACAO_PRODUTO = "
                        ":id_importacao_produto"});
    q->ParamByName("id_importacao_produto")->SetAsFloat(IdImportacaoProduto);
    q->Open();
    return q->FieldByName("QTDE")->AsInteger() > 0;
}

void TF_OrdemRecebimentoDetalhe::ExigeLayoutArquivo() {
    if (idLayoutArquivo > 0) return;
    MessageDlg("É Necessário configurar um layout de arquivo no cadastro do fornecedor!", mtError, mbOK);
    Abort();
}

void TF_OrdemRecebimentoDetalhe::btn_layoutExpClick(TObject*) {
    VerificaFormaRecepcaoFornecedor();
    ExigeLayoutArquivo();
    ImprimeLayoutArquivo(this, idLayoutArquivo);
}

void TF_OrdemRecebimentoDetalhe::btn_importarClick(TObject*) {
    TQuery* o = Ordem();
    if (Vazio(o->FieldByName("CHAVE_ACESSO_NFE"))) {
        MessageDlg("Para Prosseguir a importação é necessário informar a Chave de Acesso NFe", mtError, mbOK);
        if (DBEdt_ChaveAcessoNFe->CanFocus()) DBEdt_ChaveAcessoNFe->SetFocus();
        Abort();
    }
    if (Vazio(o->FieldByName("CODIGO_ALMOXARIFADO"))) {
        MessageDlg(
            "Não é permitido acessar a importação porque o Almoxarifado Padrão não foi informado! Por favor, "
            "verifique a aba \"Itens a Receber\".",
            mtError, mbOK);
        Abort();
    }
    VerificaFormaRecepcaoFornecedor();

    // The import's forms live only for this launch, whatever happens in them.
    vcl::Ref<TF_OrdemRecebimentoImportarProduto> lista(
        vcl::CreateForm<TF_OrdemRecebimentoImportarProduto>(Application));
    vcl::ScopeExit libera([&lista] {
        if (lista) lista->Free();
    });
    TDadosImportacao& dados = lista->DadosImportacao;
    dados.empresa = o->FieldByName("CODIGO_EMPRESA")->AsFloat();
    dados.fornecedor = o->FieldByName("CODIGO_ENTIDADE")->AsFloat();
    dados.id_entidade = o->FieldByName("ID_ENTIDADE")->AsFloat();
    dados.documento = o->FieldByName("NUMERO_NOTA_ENTRADA")->AsFloat();
    dados.serie = o->FieldByName("SERIE")->AsFloat();
    dados.id_layout_arquivo_exp_rec = idLayoutArquivo;
    TDadosArquivoHeader& cabecalho = lista->F_OrdemRecebimentoImportarProdutoDetalhe->DadosArquivoHeader;
    cabecalho.empresa = dados.empresa;
    cabecalho.fornecedor = dados.fornecedor;
    cabecalho.documento = dados.documento;
    cabecalho.serie = dados.serie;
    cabecalho.id_layout_arquivo_exp_rec = dados.id_layout_arquivo_exp_rec;
    lista->F_OrdemRecebimentoImportarProdutoDetalhe->montaCabecalhoArquivo();
    ExigeLayoutArquivo();

    if (o->FieldByName("ID_IMPORTACAO_PRODUTO")->IsNull()) {
        dados.origem = "R";
        dados.id_importacao_produto = 0;
        lista->B_LocalizaClick(lista.get());
        lista->Novo1Click(lista.get());
        // The import learns its key as soon as its row is inserted; an import the user left without saving
        // never reaches the order.
        const double importacao = dados.id_importacao_produto;
        if (!(importacao > 0) || !ImportacaoGravada(importacao)) return;
        if (!Editando()) o->Edit();
        o->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->SetAsFloat(idLayoutArquivo);
        o->FieldByName("ID_IMPORTACAO_PRODUTO")->SetAsFloat(importacao);
        // A new order is stored with its import at once; an order being changed keeps it for its save.
        if (o->State() == dsInsert) GravaOrdem();
    } else {
        dados.id_importacao_produto = o->FieldByName("ID_IMPORTACAO_PRODUTO")->AsFloat();
        lista->B_LocalizaClick(lista.get());
        lista->Altera1Click(lista.get());
        if (!Editando()) o->Edit();
        o->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->SetAsFloat(idLayoutArquivo);
        GravaOrdem();
    }
}
