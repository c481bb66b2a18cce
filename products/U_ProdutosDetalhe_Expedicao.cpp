#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"

using produtos_detalhe::CampoProduto;
using produtos_detalhe::EmEdicao;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Texto;

// The expedition page's settings, after the manual-order box the commercial page already holds.
void TF_ProdutosDetalhe::CriaExpedicao() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    TDataSource* p = FonteProduto();
    TWinControl* e = tabExpedicao;
    auto marca = [&](const char* nome, const char* campo, const char* caption) {
        return kit::Check(*this, nome, e, p, campo, {.Caption = caption});
    };
    auto grupo = [&](const char* nome, TWinControl* pai, const char* campo, const char* caption,
                     std::initializer_list<std::pair<const char*, const char*>> itens) {
        return kit::Field<TcxDBRadioGroup>(*this, nome, pai, p, campo, {}, [&](TcxDBRadioGroup& g) {
            g.Caption = caption;
            g.Columns = static_cast<int>(itens.size());
            for (auto [texto, valor] : itens) g.Properties.Items.Add(texto, valor);
        });
    };
    edtPercentualLimitePeso = kit::Field<TDBEdit>(
        *this, "edtPercentualLimitePeso", e, p, "PERCENTUAL_LIMITE_PESO",
        {.Hint = "Liberar a balança para uma nova pesagem ao atingir a porcentagem aqui parametrizada com relação ao "
                 "peso bruto do produto."});
    lblPercentualLimitePeso =
        kit::Label(*this, "lblPercentualLimitePeso", e, "Nova pesagem com", edtPercentualLimitePeso);
    chkEmitirEtiqueta = marca("chkEmitirEtiqueta", "EMITIR_ETIQUETA", "Emitir Etiqueta");
    chkExigeLeituraEtiquetas =
        marca("chkExigeLeituraEtiquetas", "EXIGE_EXPEDIR_TODAS_ETIQUETAS", "Exige Leitura de Todas Etiquetas");
    cxDBRadioGroupFormaPadrao = grupo("cxDBRadioGroupFormaPadrao", e, "FORMA_EXPEDICAO_PADRAO",
                                      "Forma Expedição Padrão", {{"Leitor", "L"}, {"Manual", "B"}});
    chkPermiteCarregarProducaoDia =
        marca("chkPermiteCarregarProducaoDia", "PERMITE_CARREGAR_PRODUCAO_DIA", "Permite Carregar Produção Dia ");
    rgTipoUnidadeExpedicao = grupo("rgTipoUnidadeExpedicao", e, "TIPO_UNIDADE_EXPEDICAO", "Unidade Expedição",
                                   {{"Unidade", "U"}, {"Quilos", "P"}});
    chkInformarPesoBruto =
        marca("chkInformarPesoBruto", "INF_PESO_BRUTO_FECHA_ROMANEIO", "Informar Peso Bruto no Fechamento do Romaneio");
    chkMultiplasEtiquetas =
        marca("chkMultiplasEtiquetas", "MULTIPLAS_ETQ_EXPEDICAO", "Utiliza Leitura de Múltiplas Etiquetas");
    chkMultiplasEtiquetas->OnClick = On(this, &S::chkMultiplasEtiquetasClick);
    chkMultiplasEtiquetasImrprime = marca("chkMultiplasEtiquetasImrprime", "MULTIPLAS_ETQ_EXPEDICAO_IMP",
                                          "Imprimir uma Etiqueta para cada Peça Expedida");
    chkValidarFaixaPeso = marca("chkValidarFaixaPeso", "VALIDAR_LIMITE_PESO", "Validar Faixa Peso");
    chkValidarFaixaPeso->OnClick = On(this, &S::chkValidarFaixaPesoClick);
    rdgTipoLimitePeso =
        grupo("rdgTipoLimitePeso", e, "TIPO_LIMITE_PESO", "Tipo Peso", {{"Líquido", "L"}, {"Bruto", "B"}});
    pnlMinMax = Make<TPanel>(*this, "pnlMinMax", e);
    edtPesoExpedMinimo = kit::Field<TDBEdit>(*this, "edtPesoExpedMinimo", pnlMinMax, p, "PESO_EXPED_MINIMO");
    lblPesoExpedMinimo = kit::Label(*this, "lblPesoExpedMinimo", pnlMinMax, "Minimo", edtPesoExpedMinimo);
    edtPesoExpedMaximo = kit::Field<TDBEdit>(*this, "edtPesoExpedMaximo", pnlMinMax, p, "PESO_EXPED_MAXIMO");
    lblPesoExpedMaximo = kit::Label(*this, "lblPesoExpedMaximo", pnlMinMax, "Máximo", edtPesoExpedMaximo);
    chkEtiquetaPesoPrefixo2 = marca("chkEtiquetaPesoPrefixo2", "UTILIZA_ETQ_PESO_PREFIXO2",
                                    "Utiliza etiqueta de peso (prefixo \"2\") para separar ou expedir");
}

void TF_ProdutosDetalhe::chkValidarFaixaPesoClick(TObject*) {
    const bool valida = chkValidarFaixaPeso->Checked();
    rdgTipoLimitePeso->SetEnabled(valida);
    pnlMinMax->SetEnabled(valida);
}

void TF_ProdutosDetalhe::chkMultiplasEtiquetasClick(TObject*) {
    controlaMultiplasEtiquetas();
}

void TF_ProdutosDetalhe::controlaMultiplasEtiquetas() {
    chkMultiplasEtiquetasImrprime->SetVisible(chkMultiplasEtiquetas->Checked());
}

// Without manual orders the product ships by reader; the default is fixed by the movement settings when the
// production moves automatically with bar codes or by batch.
void TF_ProdutosDetalhe::controlaFormaExpedicaoPadrao() {
    if (!DBCheckBox10->Checked() && EmEdicao()) EscreveCampo(CampoProduto("FORMA_EXPEDICAO_PADRAO"), Variant("L"));
    const std::string forma = Texto("FORMA_MOVIMENTACAO");
    cxDBRadioGroupFormaPadrao->SetEnabled(!(Texto("MOVIMENTACAO_PRODUCAO") == "A" && (forma == "C" || forma == "L")));
}
