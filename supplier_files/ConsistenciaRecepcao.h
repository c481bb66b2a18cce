#pragma once

// What the import needs of the receipt order it was opened from. The order's detail form registers
// itself while it is open; after every click of the import button the import has the order reopen its
// reading consistency (Q_ConsistenciaLeitura), so the order shows the new expected boxes at once. The
// import never sees the order's form itself.
class OrdemRecebimentoAberta {
public:
    virtual ~OrdemRecebimentoAberta() = default;
    // Closes and reopens the order's reading consistency.
    virtual void ReabreConsistenciaLeitura() = 0;
};

// The open order, or nullptr when it closes. One order is open at a time: a later registration takes
// the place of an earlier one.
void RegistraOrdemRecebimentoAberta(OrdemRecebimentoAberta* ordem);
OrdemRecebimentoAberta* OrdemRecebimentoRegistrada();

// Clears the registration when it is still `ordem`'s; the detail form calls it as it goes, so a later
// order's registration is never cleared by an earlier one.
void RemoveOrdemRecebimentoAberta(OrdemRecebimentoAberta* ordem);

// Reopens the registered order's reading consistency; nothing when no order is registered.
void ReabreConsistenciaLeituraOrdem();
