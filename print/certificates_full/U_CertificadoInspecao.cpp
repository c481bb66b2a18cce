/*
 * Takes the row's consignee and destination onto the form, decides once per document whether there
 * are several, and flattens line breaks in printed text.
 */
#include "print/certificates_full/U_CertificadoInspecao.h"

#include "print/certificates_common/U_CelulasCertificado.h"

void VerificaConsignatarioDestino(TDadosImpressaoCertificado& form) {
    if (MetodoC()) {
        form.consignatarioAnterior() = form.ultimoConsignatario();
        form.destinoAnterior() = form.ultimoDestino();
    }
    form.consignatarioAtual() = form.itens().AsString("CONSIGNATARIO");
    form.destinoAtual() = form.itens().AsString("DESTINO");
    if (form.consignatarioVerificado()) return;
    // Both fields must differ: rows to one consignee at two destinations do not count as several,
    // nor does a single record.
    form.diversosConsignatarios() = form.consignatarioAnterior() != form.consignatarioAtual() &&
                                    form.destinoAnterior() != form.destinoAtual() && form.quantidadeRegistros() >= 2;
    form.consignatarioVerificado() = true;
}

std::string RemoveQuebraLinha(std::string_view texto) {
    std::string out(texto);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}
