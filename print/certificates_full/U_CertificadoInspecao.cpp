#include "print/certificates_full/U_CertificadoInspecao.h"

#include "platform/rtl/strutils.h"
#include "print/certificates_common/U_CelulasCertificado.h"

void VerificaConsignatarioDestino(TDadosImpressaoCertificado& form) {
    if (MetodoC()) {
        form.consignatarioAnterior() = form.ultimoConsignatario();
        form.destinoAnterior() = form.ultimoDestino();
    }
    form.consignatarioAtual() = form.itens().AsString("CONSIGNATARIO");
    form.destinoAtual() = form.itens().AsString("DESTINO");
    if (form.consignatarioVerificado()) return;
    form.diversosConsignatarios() = form.consignatarioAnterior() != form.consignatarioAtual() &&
                                    form.destinoAnterior() != form.destinoAtual() && form.quantidadeRegistros() >= 2;
    form.consignatarioVerificado() = true;
}

std::string RemoveQuebraLinha(std::string_view texto) {
    std::u32string cps = ToCodePoints(texto);
    const int n = Length(Trim(texto));
    for (int i = 0; i < n && i < static_cast<int>(cps.size()); ++i)
        if (cps[i] == U'\r' || cps[i] == U'\n') cps[i] = U' ';
    return FromCodePoints(cps);
}
