#include "print/certificates_compact/U_Layouts_LumarisXantor.h"

#include "print/certificates_compact/U_Layouts_Comum.h"

using namespace layouts;

namespace {

TQuadroCompacto Quadro(int primeira, int linhas, int avanco_rodape) {
    TQuadroCompacto q;
    q.PrimeiraLinha = primeira;
    q.LinhasPagina = linhas;
    q.ColunaMarcador = 125;
    q.AvancoRodape = avanco_rodape;  // the marker goes on the line the footer leaves
    return q;
}

TBlocoEstrelas Observacao(const char* separador, int largura, int coluna) {
    TBlocoEstrelas b;
    b.Separador = separador;
    b.Largura = largura;
    b.Coluna = coluna;
    return b;
}

// The city of the guides: the item's city and a comma, right-aligned in 24, style 16.
TCelulaRodape Cidade(int linha, int coluna) {
    return C(linha, coluna, F::Coluna, "CIDADE").Envolve("", ",").Alinha(24).ComEstilo(S10cpi);
}

// ImprimeRodapeGuiaLumaris: body lines 15 to 23, marker line 26.
const TFormatoEstrelas& FormatoGuiaLumaris() {
    static const TFormatoEstrelas k{
        Quadro(15, 9, 2), Itens(8, 70, 90, 110), Observacao("", 128, 8),
        Junta({C(25, 25, F::Notas), C(25, 57, F::Serie), Peso(25, 70), Quantidade(25, 90), C(25, 110, F::Temperatura),
               C(27, 32, F::PontoEmbarque), C(27, 92, F::Remetente), C(28, 30, F::Marca), C(28, 97, F::Consignatario),
               C(29, 37, F::Origem), C(29, 95, F::EmbarcadorColuna), C(30, 30, F::Texto, "RODOVIARIO"),
               C(30, 55, F::Embarcador), C(30, 90, F::Destino), C(31, 39, F::HoraLacre),
               C(31, 92, F::Coluna, "NUMERO_LACRE"), C(33, 78, F::Vias), Cidade(35, 50)},
              Data(35, 95, 108, 134, "YY"))};
    return k;
}

// ImprimeRodapeGuiaLumarisAlternativo: body lines 16 to 27, marker line 30.
const TFormatoEstrelas& FormatoGuiaLumarisAlternativo() {
    static const TFormatoEstrelas k{
        Quadro(16, 12, 2), Itens(8, 70, 90, 114), Observacao("", 128, 8),
        Junta({C(29, 32, F::Notas), C(29, 63, F::Serie), Peso(29, 70), Quantidade(29, 90), C(29, 114, F::Temperatura),
               C(31, 27, F::PontoEmbarque), C(31, 98, F::Remetente), C(33, 26, F::Marca), C(33, 103, F::Consignatario),
               C(35, 35, F::Origem), C(35, 102, F::Embarcador), Rodoviario(37, 28), C(37, 97, F::Destino),
               C(39, 36, F::HoraLacre), C(39, 100, F::Coluna, "NUMERO_LACRE"), C(41, 75, F::Vias), Cidade(49, 50)},
              Data(49, 92, 103, 134, "YY"))};
    return k;
}

// ImprimeRodapeGuiaXantorAlimentos and its alternative, which print the same: body lines 12 to 23; the
// footer leaves the running line, so the marker shares line 24 with the footer's first line.
const TFormatoEstrelas& FormatoGuiaXantor() {
    static const TFormatoEstrelas k{
        Quadro(12, 12, 0), Itens(13, 75, 95, 119), Observacao("", 125, 13),
        Junta({C(24, 33, F::Notas), C(24, 64, F::Serie), Peso(24, 75), Quantidade(24, 95), C(24, 119, F::Temperatura),
               C(25, 36, F::PontoEmbarque), C(25, 100, F::Remetente), C(26, 30, F::Marca).Se(kDesdobramento),
               C(26, 34, F::Coluna, "MARCA").Se(kSemDesdobramento), C(26, 104, F::Consignatario).Corta(34),
               C(27, 44, F::Origem), C(27, 102, F::Embarcador), Rodoviario(28, 36), C(28, 97, F::Destino),
               C(29, 45, F::HoraLacre), C(29, 101, F::Coluna, "NUMERO_LACRE"), C(30, 87, F::Vias), Cidade(33, 38)},
              Data(33, 84, 95, 132, "YY"))};
    return k;
}

// ImprimeRodapeCertificadoLumaris: body lines 14 to 23, marker line 25; no city.
const TFormatoEstrelas& FormatoCertificadoLumaris() {
    static const TFormatoEstrelas k{
        Quadro(14, 10, 1), Itens(5, 78, 95, 111), Observacao(" ", 132, 5),
        Junta({C(24, 20, F::Notas), C(24, 54, F::Serie), Peso(24, 78), Quantidade(24, 95), C(24, 111, F::Temperatura),
               C(26, 25, F::PontoEmbarque), C(26, 93, F::Remetente), C(27, 24, F::Marca), C(27, 94, F::Consignatario),
               C(28, 28, F::Origem), C(28, 93, F::Embarcador), Rodoviario(29, 25), C(29, 92, F::Destino),
               C(30, 29, F::HoraLacre), C(30, 93, F::Coluna, "NUMERO_LACRE"), C(31, 61, F::Vias)},
              Data(33, 95, 105, 134, "YY"))};
    return k;
}

// ImprimeRodapeCertificadoXantorAlimentos: body lines 12 to 22, marker line 25; no city.
const TFormatoEstrelas& FormatoCertificadoXantor() {
    static const TFormatoEstrelas k{
        Quadro(12, 11, 2), Itens(7, 75, 95, 120), Observacao(" ", 130, 7),
        Junta(
            {C(24, 25, F::Notas), C(24, 55, F::Serie), Peso(24, 75), Quantidade(24, 95), C(24, 120, F::Temperatura),
             C(26, 25, F::PontoEmbarque), C(26, 87, F::Remetente), C(27, 23, F::Marca),
             C(27, 89, F::Consignatario).Corta(34), C(28, 32, F::Origem), C(28, 88, F::Embarcador), Rodoviario(29, 25),
             C(29, 84, F::Destino), C(30, 32, F::HoraLacre), C(30, 87, F::Coluna, "NUMERO_LACRE"), C(31, 64, F::Vias)},
            Data(34, 87, 95, 132, "YY"))};
    return k;
}

TLayoutEstrelas Layout(std::string etiqueta_comestivel,
                       std::function<const TFormatoEstrelas&(TDadosImpressaoCertificado&, int)> formato) {
    TLayoutEstrelas l;
    l.EtiquetaComestivel = std::move(etiqueta_comestivel);
    l.Formato = std::move(formato);
    return l;
}

}  // namespace

const TLayoutEstrelas& LayoutGuiaTransitoLumaris() {
    static const TLayoutEstrelas k = Layout("", [](TDadosImpressaoCertificado& form, int) -> const TFormatoEstrelas& {
        return form.modeloImpressao() == 0 ? FormatoGuiaLumaris() : FormatoGuiaLumarisAlternativo();
    });
    return k;
}

const TLayoutEstrelas& LayoutGuiaTransitoXantorAlimentos() {
    static const TLayoutEstrelas k = Layout("", Sempre(FormatoGuiaXantor()));
    return k;
}

const TLayoutEstrelas& LayoutCertificadoSanitarioLumaris() {
    static const TLayoutEstrelas k = Layout("/*PRG#8936*/", Sempre(FormatoCertificadoLumaris()));
    return k;
}

const TLayoutEstrelas& LayoutCertificadoSanitarioXantorAlimentos() {
    static const TLayoutEstrelas k = [] {
        TLayoutEstrelas l = Layout("/*PRG#8992*/", Sempre(FormatoCertificadoXantor()));
        l.CorteConsignatario = 34;
        return l;
    }();
    return k;
}

void ImprimeGuiaTransitoLumaris(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutGuiaTransitoLumaris());
}

void ImprimeGuiaTransitoXantorAlimentos(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutGuiaTransitoXantorAlimentos());
}

void ImprimeCertificadoSanitarioLumaris(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutCertificadoSanitarioLumaris());
}

void ImprimeCertificadoSanitarioXantorAlimentos(TDadosImpressaoCertificado** form) {
    ImprimeDoisNiveis(form, LayoutCertificadoSanitarioXantorAlimentos());
}
