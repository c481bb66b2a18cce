#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Galdrin.h"

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova.h"

const LayoutFormularioCompleto& LayoutCertificadoSanitarioBrestovaGaldrin() {
    // Edible or not, the products print at the places of Brestova's edible set.
    static const LayoutFormularioCompleto kLayout{.Comestivel = ConjuntoBrestova(true),
                                                  .Outros = ConjuntoBrestova(true),
                                                  .EtiquetaMarcacao = "/*PRG# 8274*/",
                                                  .EtiquetaMarcacaoUpdate = "/*PRG# 8274*/",
                                                  .DataDeHojeSemEmissao = true};
    return kLayout;
}

void ImprimeCertificadoSanitarioBrestovaGaldrin(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutCertificadoSanitarioBrestovaGaldrin());
}
