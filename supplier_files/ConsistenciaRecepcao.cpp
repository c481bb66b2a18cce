#include "supplier_files/ConsistenciaRecepcao.h"

namespace {

OrdemRecebimentoAberta*& Registrada() {
    static OrdemRecebimentoAberta* ordem = nullptr;
    return ordem;
}

}  // namespace

void RegistraOrdemRecebimentoAberta(OrdemRecebimentoAberta* ordem) {
    Registrada() = ordem;
}

OrdemRecebimentoAberta* OrdemRecebimentoRegistrada() {
    return Registrada();
}

void RemoveOrdemRecebimentoAberta(OrdemRecebimentoAberta* ordem) {
    if (Registrada() == ordem) Registrada() = nullptr;
}

void ReabreConsistenciaLeituraOrdem() {
    if (OrdemRecebimentoAberta* ordem = Registrada()) ordem->ReabreConsistenciaLeitura();
}
