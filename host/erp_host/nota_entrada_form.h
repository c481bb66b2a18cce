#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/hostapi/nota_entrada.h"
#include "platform/hostapi/owner.h"
#include "platform/textreport/text_report.h"

class TDatabase;
class TQuery;
namespace dbengine {
class Session;
}

namespace host {

// The host's goods-receipt invoice form as the invoice prints see it: it owns RDprint (the text-mode
// report component as the form designs it: 66 x 80, Seis, S10cpp, print manager on, preview off),
// nota (the open invoice's row, a cached-updates query on the host's "Data_Base") and
// DadosNotaEntrada (nota and the invoice's rural property). It is the owner the print exports receive.
class TF_Nota_Entrada : public hostapi::HostComponent {
public:
    // Without the invoice context (with_context false) the form holds no DadosNotaEntrada.
    TF_Nota_Entrada(dbengine::Session& session, bool with_context);
    ~TF_Nota_Entrada();
    TF_Nota_Entrada(const TF_Nota_Entrada&) = delete;
    TF_Nota_Entrada& operator=(const TF_Nota_Entrada&) = delete;

    // Opens the invoice of that key as the form's open invoice; the property of the context is the
    // invoice's (0 when it has none).
    void Abre(double key);
    // What the form's record names: posted into the cached row and applied there (its cached updates
    // committed), not written to the database.
    void DefineCliente(double codigo_cliente);
    void DefineTransportadora(double sequencial_transportadora);
    void DefinePropriedade(double id_propriedade_rural) { FPropriedade = id_propriedade_rural; }

    textreport::TextReport RDprint;
    TQuery& nota() { return *FNota; }

    std::string Name() const override { return "F_Nota_Entrada"; }
    std::string ClassName() const override { return "TF_Nota_Entrada"; }
    hostapi::HostComponent* FindComponent(std::string_view name) override;
    TDadosNotaEntrada* NotaEntrada() override { return nullptr; }

private:
    class NotaDataSet;
    class Dados;
    class Componente;
    void DefineCampo(const char* campo, double valor);

    std::unique_ptr<TDatabase> FDatabase;
    std::unique_ptr<TQuery> FNota;
    double FPropriedade = 0;
    std::unique_ptr<NotaDataSet> FNotaDataSet;
    std::unique_ptr<Dados> FDados;
    std::unique_ptr<Componente> FRDprintComponent, FNotaComponent, FDadosComponent;
};

}  // namespace host
