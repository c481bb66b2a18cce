/*
 * Prints the cells of a certificate from a list of descriptions, each holding a position, a source
 * for its value and the conditions under which it appears. The descriptions are built by chaining
 * calls that start at CelulaCertificado::Em. ImprimeCelulas goes through the list, asks the origin
 * whether the conditions hold and what the value is, and sends the finished text to the report.
 * CelulasCertificado answers both questions from the form, the document and the current row of
 * items. When the form is in desdobramentoTransferencia, its transfer texts take the place of the
 * usual sender, shipper, origin, mark and place of loading.
 */
#include "print/certificates_common/U_CelulasCertificado.h"

#include <cstdint>

#include "framework/U_KORVA.h"
#include "framework/U_TextoImpressao.h"
#include "framework_recv/U_TextoImpressao.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

namespace {

// Only the space counts as blank, so "   " gives false and " 12" gives true.
bool TemNaoBranco(const std::string& texto) {
    return texto.find_first_not_of(' ') != std::string::npos;
}

// The getter comes as a member pointer and is called only under a transfer, while the caller has
// already read the usual text in either case.
std::string Transferencia(TDadosImpressaoCertificado& f, std::string (TDadosImpressaoCertificado::*texto)() const,
                          const std::string& usual) {
    return f.desdobramentoTransferencia() ? (f.*texto)() : usual;
}

// Falls back to mark and number when the row names no establishment: MARCA "ABC" with SIF "123"
// gives "ABC - S.I.F 123".
std::string OrigemDoItem(hostapi::FormDataset& itens) {
    const std::string origem = itens.AsString("ESTABELECIMENTO_ORIGEM");
    return !origem.empty() ? origem : itens.AsString("MARCA") + " - S.I.F " + itens.AsString("SIF");
}

}  // namespace

// Starts a chain; fields not set here keep their defaults until a later call changes them.
CelulaCertificado CelulaCertificado::Em(int linha, int coluna, FonteCelula fonte, std::string nome) {
    CelulaCertificado c;
    c.Linha = linha;
    c.Coluna = coluna;
    c.Fonte = fonte;
    c.Nome = std::move(nome);
    return c;
}

// Like the calls below, this changes a copy and leaves the original alone, so one base cell can
// serve for several variants. It sets the width along with the format: a later Alinha(12) replaces
// the 10 of Formata("0.00", 10).
CelulaCertificado CelulaCertificado::Formata(std::string formato, int largura) const {
    CelulaCertificado c = *this;
    c.Formato = std::move(formato);
    c.Largura = largura;
    return c;
}

CelulaCertificado CelulaCertificado::Alinha(int largura) const {
    CelulaCertificado c = *this;
    c.Largura = largura;
    return c;
}

CelulaCertificado CelulaCertificado::Envolve(std::string prefixo, std::string sufixo) const {
    CelulaCertificado c = *this;
    c.Prefixo = std::move(prefixo);
    c.Sufixo = std::move(sufixo);
    return c;
}

// In CelulasCertificado::Valor only the three Consignatario sources read this length; the others
// ignore it.
CelulaCertificado CelulaCertificado::Corta(int corte) const {
    CelulaCertificado c = *this;
    c.Corte = corte;
    return c;
}

CelulaCertificado CelulaCertificado::ComEstilo(TFonteEstilo estilo) const {
    CelulaCertificado c = *this;
    c.Estilo = estilo;
    return c;
}

// Conditions add up over repeated calls, and the cell appears only when all of them hold.
CelulaCertificado CelulaCertificado::Se(unsigned condicoes) const {
    CelulaCertificado c = *this;
    c.Condicoes |= condicoes;
    return c;
}

bool MetodoC() {
    // A setting that is null counts as not being METODO_C.
    const Variant metodo = RetornaConfiguracao("calculo_faturamento");
    return !metodo.IsNull() && metodo.AsString() == "METODO_C";
}

void ImprimeCelulas(TRDprint& relatorio, OrigemCelulas& origem, const std::vector<CelulaCertificado>& celulas,
                    bool final, int base_coluna, int linha_base) {
    struct Par {
        unsigned Com, Sem;
        CondicaoFormulario Condicao;
    };
    // Com asks that the condition hold, Sem that it not hold. kComTemperatura has no opposite; its
    // 0 shares no bit with any mask, so that test never applies.
    static const Par kPares[] = {{kMetodoC, kForaMetodoC, CondicaoFormulario::MetodoC},
                                 {kImprimeDados, kSemImprimeDados, CondicaoFormulario::ImprimeDados},
                                 {kDesdobramento, kSemDesdobramento, CondicaoFormulario::Desdobramento},
                                 {kComTemperatura, 0, CondicaoFormulario::ComTemperatura}};
    // The origin is asked only about conditions whose bit is set. A cell that carries both bits of
    // a pair, or both kNaQuebra and kNoFinal, is never printed.
    auto vale = [&](unsigned c) {
        for (const auto& p : kPares) {
            if ((c & p.Com) && !origem.Vale(p.Condicao)) return false;
            if ((c & p.Sem) && origem.Vale(p.Condicao)) return false;
        }
        if ((c & kNaQuebra) && final) return false;
        if ((c & kNoFinal) && !final) return false;
        return true;
    };
    for (const auto& c : celulas) {
        if (!vale(c.Condicoes)) continue;
        const std::optional<std::string> valor = origem.Valor(c);
        // No value drops the cell together with its prefix and suffix, whereas an empty value
        // still prints them: "(" and ")" around "" give "()".
        if (!valor) continue;
        std::string texto = c.Prefixo + *valor + c.Sufixo;
        // The alignment comes after the wrapping, so prefix and suffix count towards the width. A
        // width of 0 leaves the text as it is.
        if (c.Largura > 0) texto = AlinhaDireita(texto, c.Largura);
        relatorio.IMPF(linha_base + c.Linha, base_coluna + c.Coluna, texto, c.Estilo, kCorPadrao);
    }
}

// The page sums are handed over here, while the grand totals are read from the form whenever a
// cell asks for them.
CelulasCertificado::CelulasCertificado(TDadosImpressaoCertificado& form, const DocumentoCertificado& documento,
                                       double peso_pagina, double quantidade_pagina)
    : FForm(form), FDocumento(documento), FPesoPagina(peso_pagina), FQuantidadePagina(quantidade_pagina) {}

// The first two answers are looked up once and kept for the life of the object; transfer and
// temperature are read from the form each time, so a change there shows at once.
bool CelulasCertificado::Vale(CondicaoFormulario condicao) {
    switch (condicao) {
        case CondicaoFormulario::MetodoC:
            if (!FMetodoC) FMetodoC = MetodoC();
            return *FMetodoC;
        case CondicaoFormulario::ImprimeDados:
            if (!FImprimeDados) FImprimeDados = FForm.parametrosEmpresa().AsFloat("IMPRIME_DADOS_CERTIFICADO") == 1;
            return *FImprimeDados;
        case CondicaoFormulario::Desdobramento:
            return FForm.desdobramentoTransferencia();
        case CondicaoFormulario::ComTemperatura:
            // The comparison is on text: only exactly "0" counts as having no temperature.
            return FForm.temperatura() != "0";
    }
    return false;
}

// Returning nullopt leaves the cell out, while an empty string counts as a value and is printed.
std::optional<std::string> CelulasCertificado::Valor(const CelulaCertificado& c) {
    auto& f = FForm;
    auto& itens = f.itens();
    auto numero = [&](double v) { return FormatFloat(c.Formato, v); };
    // A typed text wins, then DIVERSOS, then the usual value. Only the typed text is cut: with a
    // corte of 5, "ABCDEFGH" becomes "ABCDE" when typed but stays whole as the usual value.
    auto digitado_ou_diversos = [&](const std::string& digitado, int corte, const std::string& usual) {
        if (!digitado.empty()) return corte > 0 ? Copy(digitado, 1, corte) : digitado;
        return f.diversosConsignatarios() ? std::string("DIVERSOS") : usual;
    };
    using T = TDadosImpressaoCertificado;
    switch (c.Fonte) {
        case FonteCelula::Texto:
            return c.Nome;
        case FonteCelula::Notas:
            return !f.notas().empty() ? f.notas() : itens.AsString("NOTAS");
        case FonteCelula::Serie:
            return f.serie();
        case FonteCelula::PesoPagina:
            return numero(FPesoPagina);
        case FonteCelula::QuantidadePagina:
            return numero(FQuantidadePagina);
        case FonteCelula::PesoTotal:
            return numero(f.pesoTotal());
        case FonteCelula::QuantidadeTotal:
            return numero(f.quantidadeTotal());
        case FonteCelula::Temperatura:
            return f.temperatura() + " " + f.unidadeTemperatura();
        case FonteCelula::PontoEmbarque:
            return Transferencia(f, &T::pontoEmbarqueTransferencia, itens.AsString("PONTO_EMBARQUE"));
        // Remetente and Embarcador take the value held by the document, their Coluna twins that of
        // the items row. Under a transfer both print the same text.
        case FonteCelula::Remetente:
            return Transferencia(f, &T::remetenteTransferencia, FDocumento.Remetente);
        case FonteCelula::RemetenteColuna:
            return Transferencia(f, &T::remetenteTransferencia, itens.AsString("REMETENTE"));
        case FonteCelula::Marca:
            return Transferencia(f, &T::marcaTransferencia, itens.AsString("MARCA"));
        case FonteCelula::Consignatario:
            return digitado_ou_diversos(f.consignatario(), c.Corte, FDocumento.Consignatario);
        case FonteCelula::ConsignatarioAnterior:
            return digitado_ou_diversos(f.consignatario(), c.Corte, f.consignatarioAnterior());
        case FonteCelula::ConsignatarioCortado: {
            // Asks for the uncut text so that the cut can also cover the usual value, unlike in
            // Consignatario. The word DIVERSOS is returned first and so stays whole even with a
            // Corte of 5.
            const std::string texto = digitado_ou_diversos(f.consignatario(), 0, FDocumento.Consignatario);
            if (f.consignatario().empty() && f.diversosConsignatarios()) return texto;
            return c.Corte > 0 ? Copy(texto, 1, c.Corte) : texto;
        }
        case FonteCelula::Origem:
            return f.desdobramentoTransferencia() ? f.estabelecimentoOrigemTransferencia() : OrigemDoItem(itens);
        case FonteCelula::OrigemForaMetodoC:
            // The transfer is tested first, so its origin prints even under METODO_C; otherwise
            // that method leaves the cell out.
            if (f.desdobramentoTransferencia()) return f.estabelecimentoOrigemTransferencia();
            if (!Vale(CondicaoFormulario::MetodoC)) return OrigemDoItem(itens);
            return std::nullopt;
        case FonteCelula::OrigemSif:
        case FonteCelula::OrigemSifColuna: {
            if (f.desdobramentoTransferencia()) return f.estabelecimentoOrigemTransferencia();
            if (!itens.AsString("ESTABELECIMENTO_ORIGEM").empty()) return itens.AsString("ESTABELECIMENTO_ORIGEM");
            // The number typed on the form counts only for OrigemSif and only if it is not blank;
            // OrigemSifColuna always uses the row. An establishment named in the row has already
            // won over both.
            const bool digitado = c.Fonte == FonteCelula::OrigemSif && TemNaoBranco(f.sif());
            return "SIF - " + (digitado ? f.sif() : itens.AsString("SIF"));
        }
        case FonteCelula::Embarcador:
            return Transferencia(f, &T::embarcadorTransferencia, FDocumento.Embarcador);
        case FonteCelula::EmbarcadorColuna:
            return Transferencia(f, &T::embarcadorTransferencia, itens.AsString("EMBARCADOR"));
        case FonteCelula::Transporte:
            return itens.AsString("MEIO_TRANSPORTE");
        case FonteCelula::Destino:
            return digitado_ou_diversos(f.destino(), 0, itens.AsString("DESTINO"));
        case FonteCelula::HoraLacre:
            // Zero stands for no time given; the cell's Nome then serves as replacement text, and
            // without one the cell is left out.
            if (f.horaLacre() != 0) return TimeToStr(TDateTime(f.horaLacre()));
            if (!c.Nome.empty()) return c.Nome;
            return std::nullopt;
        case FonteCelula::Vias:
            // Vias leaves the cell out at zero, where ViasSempre prints "00"; 3 prints as "03" in
            // both.
            if (f.vias() > 0) return FormatFloat("00", f.vias());
            return std::nullopt;
        case FonteCelula::ViasSempre:
            return FormatFloat("00", f.vias());
        case FonteCelula::LacreOrigem:  // a cell of the loose form, which prints it from its own fields
            return std::nullopt;
        case FonteCelula::Coluna:
            return itens.AsString(c.Nome);
        case FonteCelula::ColunaEmpresa:
            return f.empresa().AsString(c.Nome);
        case FonteCelula::Dia:
            // Without a date the day, month and year cells are all left out, so no part of the
            // date prints alone.
            if (!FDocumento.Data) return std::nullopt;
            return FormatDateTime("DD", *FDocumento.Data);
        case FonteCelula::Mes:
            if (!FDocumento.Data) return std::nullopt;
            return NomeMes(static_cast<std::uint8_t>(DecompoeDataHora(*FDocumento.Data).Mes));
        case FonteCelula::Ano:
            if (!FDocumento.Data) return std::nullopt;
            // The year follows the cell's own Formato, so each form chooses how many digits it
            // shows.
            return FormatDateTime(c.Formato, *FDocumento.Data);
    }
    return std::nullopt;
}
