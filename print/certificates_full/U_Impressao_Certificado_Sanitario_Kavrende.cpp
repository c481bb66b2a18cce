#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Kavrende.h"

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova.h"

namespace {

// Brestova's places four columns right, the product lines from line 18 and, for edible products, the date
// block on line 49 further left.
ConjuntoCertificado Conjunto(bool comestivel) {
    PosicoesRodape p = PosicoesRodapeBrestova(comestivel);
    if (comestivel) {
        p.Cidade = {.Linha = 49, .Coluna = 53};
        p.Dia = {.Linha = 49, .Coluna = 92};
        p.Mes = {.Linha = 49, .Coluna = 108};
        p.Ano = {.Linha = 49, .Coluna = 142};
    }
    ConjuntoCertificado s = ConjuntoBrestova(comestivel);
    s.PrimeiraLinha = 18;
    s.Capacidade = comestivel ? 16 : 14;
    s.ColunaBase = 4;
    s.Rodape = RodapeFormularioCompleto(p);
    // Unless the company prints its certificate data, the date block shows the day of the print.
    s.DataVariante2 = {DataRodape::Hoje, DataRodape::Hoje, DataRodape::Hoje};
    // The client's rule: the shipments of these companies carry their firm as shipper, whatever is typed.
    if (!comestivel)
        s.EmbarcadorPorEmpresa = {{2, "FRIGORIFICO BRIMVALE S/A"}, {6, "IND. COM. ALIM. NOVA OSTRELINA LTDA"}};
    return s;
}

}  // namespace

const LayoutFormularioCompleto& LayoutCertificadoSanitarioKavrende() {
    static const LayoutFormularioCompleto kLayout{.Comestivel = Conjunto(true),
                                                  .Outros = Conjunto(false),
                                                  .EtiquetaMarcacao = "/*PRG# 8159*/",
                                                  .ObservacaoAparadaInteira = true};
    return kLayout;
}

void ImprimeCertificadoSanitarioKavrende(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutCertificadoSanitarioKavrende());
}
