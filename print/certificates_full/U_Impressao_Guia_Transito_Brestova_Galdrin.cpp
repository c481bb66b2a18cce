#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova_Galdrin.h"

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova.h"

const LayoutFormularioCompleto& LayoutGuiaTransitoBrestovaGaldrin() {
    // Edible or not, the products print at the places of Brestova's edible certificate.
    static const LayoutFormularioCompleto kLayout = [] {
        LayoutFormularioCompleto l = LayoutGuiaTransito(ConjuntoBrestova(true), ConjuntoBrestova(true), true);
        l.EtiquetaComestivel = l.EtiquetaMarcacao = l.EtiquetaMarcacaoUpdate = "/*PRG# 8273*/";
        return l;
    }();
    return kLayout;
}

void ImprimeGuiaTransitoBrestovaGaldrin(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutGuiaTransitoBrestovaGaldrin());
}
