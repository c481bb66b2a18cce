#pragma once

#include <string>

class TComponent;
class TDadosNotaEntrada;
class TQuery;

// The numbering step of the layouts whose plant numbers its goods-receipt invoices itself: an invoice
// printed for the first time takes its company's next outgoing-invoice number, under an exclusive lock of
// the company sequences, in one transaction that writes the number to the sequence, to the invoice with
// its printed mark and to the stock-ledger rows of the invoice's items; the host's open copy of the invoice
// receives it too. A reprint keeps the number and writes nothing.

inline constexpr const char* kMsgNotaComAlteracoes =
    "A nota possui alterações não gravadas. Grave a nota antes de imprimir.";
// "Sequência de notas não cadastrada para a empresa N."
std::string MsgSequenciaNaoCadastrada(double empresa);

// What the three layouts differ in.
struct OpcoesNumeracao {
    // The program-number tag of the number query and of the sequence update; "" leaves them untagged.
    const char* Tag = "";
    // The rural-property query (one row or none): its row's property is written to the invoice.
    TQuery* Propriedade = nullptr;
};

// Numbers the invoice of the header row `nota` (USO_INTERNO, NOTA_ENTRADA, CODIGO_EMPRESA,
// SEQUENCIAL_NOTA_ENTRADA) and gives its number. Numbered before (USO_INTERNO set): its stored number
// (null reads 0), nothing written. Otherwise, on the host's connection ("Data_Base", joining a transaction
// the host has open and committing it): the lock, the company's largest number plus one (a number whose
// last six digits are zero is skipped), the number posted into the host's copy, the writes, the commit,
// and the copy's cached updates committed. A failure rolls back, cancels the copy's cached updates and
// passes on. Refused with nothing locked or written: a copy holding unsaved changes (they would be
// applied or dropped with the number). A company without sequence rows is refused through the failure
// path. `owner` owns the writing query.
double AtribuiNumeroNotaEntrada(TComponent* owner, TQuery& nota, TDadosNotaEntrada& dados,
                                const OpcoesNumeracao& opcoes);

// The number as the forms print it: its plain digits, only the last six when longer.
std::string NumeroImpresso(double numero);
