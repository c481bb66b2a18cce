#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova.h"

namespace {

// Set A (edible products) and set B share the columns but for a few cells, and set B's footer sits one
// line higher except for the seal line and the copies.
TConjuntoCertificado Conjunto(bool comestivel) {
    TConjuntoCertificado s;
    const int r = comestivel ? 0 : -1;  // footer lines of set B
    s.PrimeiraLinha = comestivel ? 16 : 19;
    s.Capacidade = comestivel ? 18 : 14;
    s.Notas = {35 + r, 30};
    s.Serie = {35 + r, 60};
    s.PesoPagina = {35 + r, comestivel ? 80 : 78};
    s.QuantidadePagina = {35 + r, comestivel ? 103 : 100};
    s.Temperatura = {35 + r, comestivel ? 122 : 120};
    s.PontoEmbarque = {37 + r, 37};
    s.Remetente = {37 + r, 106};
    s.Marca = {39 + r, 37};
    s.Consignatario = {39 + r, 106};
    s.EstabelecimentoOrigem = {41 + r, 49};
    s.Embarcador = {41 + r, 106};
    s.Transporte = {43 + r, 36};
    s.Destino = {43 + r, 106};
    s.HoraLacre = {45, 49};
    s.NumeroLacre = {45, 106};
    s.Vias = {47, comestivel ? 99 : 95};
    s.Cidade = {50 + r, comestivel ? 64 : 62};
    s.Dia = {50 + r, 101};
    s.Mes = {50 + r, 115};
    s.Ano = {50 + r, 150};
    s.ColunaDescricao = 8;
    s.ColunaPeso = comestivel ? 80 : 78;
    s.ColunaQuantidade = comestivel ? 103 : 100;
    s.ColunaNatureza = comestivel ? 122 : 119;
    s.ColunaObservacao = 8;
    return s;
}

}  // namespace

const TLayoutFormularioCompleto& LayoutCertificadoSanitarioBrestova() {
    static const TLayoutFormularioCompleto kLayout = [] {
        TLayoutFormularioCompleto l;
        l.Comestivel = Conjunto(true);
        l.Outros = Conjunto(false);
        return l;
    }();
    return kLayout;
}

void ImprimeCertificadoSanitarioBrestova(TDadosImpressaoCertificado** form) {
    ImprimeFormularioCompleto(form, LayoutCertificadoSanitarioBrestova());
}
