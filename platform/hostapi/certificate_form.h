#pragma once

#include <string>
#include <string_view>

#include "platform/hostapi/rdprint.h"

// The host's certificate forms as the certificate and guide print routines see them. The host owns the
// forms, their datasets, memos and report components; a library receives the address of the host's
// variable that holds a form and reaches everything through these virtual accessors, so the host's
// objects do the work whichever library calls. Date-times are day counts since 30/12/1899 with the time as
// the fraction (the runtime's TDateTime value).

namespace hostapi {

// A dataset of a host form: the host's query, moved and read by name.
class FormDataset {
public:
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual bool IsEmpty() const = 0;
    // The current row's column; a column the dataset lacks raises "Field 'X' not found"; null reads as ""
    // or 0.
    virtual std::string AsString(std::string_view column) const = 0;
    virtual int AsInteger(std::string_view column) const = 0;
    virtual double AsFloat(std::string_view column) const = 0;
    virtual double AsDateTime(std::string_view column) const = 0;
    // The composition layouts close the query, give it a new statement and open it again.
    virtual void Close() = 0;
    virtual void SetSQL(std::string_view text) = 0;
    virtual void Open() = 0;

protected:
    ~FormDataset() = default;
};

// A memo of a host form: its text (lines joined by CR LF, no break after the last) and its lines as the
// memo wraps them.
class FormMemo {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual int LineCount() const = 0;
    virtual std::string Line(int index) const = 0;  // from 0
    virtual void DeleteLine(int index) = 0;         // the line and its break

protected:
    ~FormMemo() = default;
};

// A multi-select grid of a host form over one of its datasets.
class FormGrid {
public:
    virtual int SelectedCount() const = 0;
    // Moves the grid's dataset to the selected row (from 0, in the order of selection).
    virtual void GotoSelected(int index) = 0;

protected:
    ~FormGrid() = default;
};

}  // namespace hostapi

// The document kind: the item index of the host form's radio group.
enum TTipoDocumento : int {
    tdGuiaTransito = 0,
    tdCertificadoSanitario = 1,
    tdCertificadoAdicional = 2,
};

// The host's certificate form TF_CertificadoInspecao: its components in their order, then its block of
// variables, which the print routines read and write through the references given.
class TDadosImpressaoCertificado {
public:
    virtual hostapi::FormDataset& empresa() = 0;
    virtual TRDprint& relatorio1() = 0;
    virtual hostapi::FormDataset& itens() = 0;
    virtual hostapi::FormGrid& gradePedidos() = 0;
    virtual hostapi::FormDataset& pedidos() = 0;
    virtual hostapi::FormDataset& parametrosEmpresa() = 0;
    virtual hostapi::FormDataset& sifs() = 0;
    virtual TRDprint& relatorio2() = 0;
    virtual int tipoDocumento() const = 0;  // a TTipoDocumento, or -1 when no item is chosen
    virtual std::string serie() const = 0;
    virtual std::string unidadeTemperatura() const = 0;
    virtual double vias() const = 0;  // the numeric edit's value
    virtual std::string temperatura() const = 0;
    virtual std::string notas() const = 0;
    virtual std::string consignatario() const = 0;
    virtual std::string destino() const = 0;
    virtual bool imprimeDataValidade() const = 0;
    virtual double horaLacre() const = 0;  // time of day; 0 when none
    virtual std::string pontoEmbarqueTransferencia() const = 0;
    virtual std::string marcaTransferencia() const = 0;
    virtual std::string estabelecimentoOrigemTransferencia() const = 0;
    virtual std::string remetenteTransferencia() const = 0;
    virtual std::string embarcadorTransferencia() const = 0;
    virtual bool desdobramentoTransferencia() const = 0;
    virtual std::string sif() const = 0;
    virtual std::string observacaoPedido() const = 0;
    virtual hostapi::FormMemo& observacaoCorpo() = 0;
    virtual std::string observacaoGeral() const = 0;
    virtual std::string embarcador() const = 0;
    virtual std::string remetente() const = 0;
    virtual double dataEmissao() const = 0;  // 0 or less when no date was typed

    virtual int& colunaInicial() = 0;
    virtual bool& diversosConsignatarios() = 0;
    virtual bool& consignatarioVerificado() = 0;
    virtual std::string& consignatarioAnterior() = 0;
    virtual std::string& consignatarioAtual() = 0;
    virtual std::string& destinoAnterior() = 0;
    virtual std::string& destinoAtual() = 0;
    virtual double& quantidadeTotal() = 0;
    virtual double& pesoTotal() = 0;
    virtual std::string& ultimoConsignatario() = 0;
    virtual std::string& ultimoDestino() = 0;
    virtual double& quantidadeAcumulada() = 0;
    virtual double& pesoAcumulado() = 0;
    virtual int& numeroDocumento() = 0;
    virtual int& quantidadeRegistros() = 0;
    virtual int& modeloImpressao() = 0;

protected:
    ~TDadosImpressaoCertificado() = default;
};

// A certificate or guide entry point: the address of the host's variable that holds its form.
using CertificadoExportFn = void (*)(TDadosImpressaoCertificado** form);

// The host's loose certificate form TF_CertificadoInspecaoAvulsa: everything typed by hand.
class TDadosImpressaoCertificadoAvulso {
public:
    virtual hostapi::FormDataset& itens() = 0;
    virtual TRDprint& relatorio1() = 0;
    virtual hostapi::FormDataset& empresa() = 0;
    virtual std::string notas() const = 0;
    virtual std::string serie() const = 0;
    virtual std::string pontoEmbarque() const = 0;
    virtual std::string remetente() const = 0;
    virtual std::string consignatario() const = 0;
    virtual std::string estabelecimentoOrigem() const = 0;
    virtual std::string embarcador() const = 0;
    virtual std::string meioTransporte() const = 0;
    virtual std::string destino() const = 0;
    virtual std::string horaLacre() const = 0;
    virtual std::string numeroLacre() const = 0;
    virtual std::string vias() const = 0;
    virtual std::string temperatura() const = 0;
    virtual std::string unidadeTemperatura() const = 0;
    virtual hostapi::FormMemo& observacaoCorpo() = 0;

protected:
    ~TDadosImpressaoCertificadoAvulso() = default;
};

using CertificadoAvulsoExportFn = void (*)(TDadosImpressaoCertificadoAvulso** form);
