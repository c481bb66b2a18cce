#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova_Sardovel.h"

#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Sardovel.h"

namespace {

// The guide form has the plant's certificate places but for the right-hand column, one further right, and
// the city, where the edible certificate has it; the sets differ only in the transport's column.
ConjuntoCertificado Conjunto(bool comestivel) {
    PosicoesRodape p = PosicoesRodapeBrestovaSardovel(true);
    for (PosicaoCertificado* c : {&p.Remetente, &p.Consignatario, &p.Embarcador, &p.Destino, &p.NumeroLacre})
        c->Coluna = 107;
    if (!comestivel) p.Transporte.Coluna = 37;
    return ConjuntoBrestovaSardovel(p);
}

}  // namespace

const LayoutFormularioCompleto& LayoutGuiaTransitoBrestovaSardovel() {
    static const LayoutFormularioCompleto kLayout = LayoutGuiaTransito(Conjunto(true), Conjunto(false), true);
    return kLayout;
}

void ImprimeGuiaTransitoBrestovaSardovel(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutGuiaTransitoBrestovaSardovel());
}
