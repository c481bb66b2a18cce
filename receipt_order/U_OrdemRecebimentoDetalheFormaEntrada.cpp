#include "receipt_order/U_OrdemRecebimentoDetalheFormaEntrada.h"

#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

namespace {

const DiferencasItemRecepcao kFormaEntrada = {
    .nome = "F_OrdemRecebimentoDetalheFormaEntrada",
    .titulo = "Detalhe Ordem de Recebimento Itens não programados",
    .produto = false,
    .paletizar = true,
    .legenda_etiqueta = "Imprime Etiqueta",
    .destino_pela_view = false,
    .categoria_nao_localizada = "Categoria não localizada ou não Cadastrado!",
    .ordem_producao_nao_localizada = "Ordem Produção não localizada ou não Cadastrado!",
};

}  // namespace

TF_OrdemRecebimentoDetalheFormaEntrada::TF_OrdemRecebimentoDetalheFormaEntrada(TF_OrdemRecebimentoDetalhe* AOwner)
    : TF_OrdemRecebimentoDetalheItemProgramado(AOwner, kFormaEntrada, AOwner->DS_RecepcaoFormaEntrada) {}
