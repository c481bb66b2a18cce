/*
 * Builds the form object that the invoice prints receive as their owner, over one cached query
 * row. The constructor ties the session, the database and the query together and wraps the row in
 * adapters the libraries can call; Abre then loads an invoice, and the Define methods change what
 * the prints will read. The adapters hold references into the form, so a change made through the
 * form shows in them at once and they must not outlive it.
 */
#include "host/erp_host/nota_entrada_form.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/rtl/strutils.h"

namespace host {

// The open invoice's row as the libraries reach it. Host failures travel as std::exception.
class TF_Nota_Entrada::NotaDataSet : public TNotaEntradaDataSet {
public:
    // Keeps a reference to the form's query, so the same adapter serves each invoice that Abre
    // opens.
    explicit NotaDataSet(TQuery& q) : FQ(q) {}
    int State() const override { return static_cast<int>(FQ.State()); }
    void Edit() override { FQ.Edit(); }
    void Post() override { FQ.Post(); }
    bool FieldIsNull(std::string_view field) const override { return FQ.FieldByName(field)->IsNull(); }
    double FieldAsFloat(std::string_view field) const override { return FQ.FieldByName(field)->AsFloat(); }
    void SetFieldAsFloat(std::string_view field, double value) override { FQ.FieldByName(field)->SetAsFloat(value); }
    bool UpdatesPending() const override { return FQ.UpdatesPending(); }
    void CommitUpdates() override { FQ.CommitUpdates(); }
    void CancelUpdates() override { FQ.CancelUpdates(); }

private:
    TQuery& FQ;
};

class TF_Nota_Entrada::Dados : public TDadosNotaEntrada {
public:
    // The property is held by reference to the form's FPropriedade: a value set by Abre or
    // DefinePropriedade after construction is the one id_propriedade_rural returns.
    Dados(NotaDataSet& nota, const double& propriedade) : FNota(nota), FPropriedade(propriedade) {}
    TNotaEntradaDataSet& nota() override { return FNota; }
    double id_propriedade_rural() const override { return FPropriedade; }

private:
    NotaDataSet& FNota;
    const double& FPropriedade;
};

// A component the form owns, as a library sees it.
class TF_Nota_Entrada::Componente : public hostapi::HostComponent {
public:
    // dados is given only for DadosNotaEntrada; the other components answer null from NotaEntrada.
    Componente(std::string name, std::string class_name, TDadosNotaEntrada* dados = nullptr)
        : FName(std::move(name)), FClassName(std::move(class_name)), FDados(dados) {}
    std::string Name() const override { return FName; }
    std::string ClassName() const override { return FClassName; }
    hostapi::HostComponent* FindComponent(std::string_view) override { return nullptr; }
    TDadosNotaEntrada* NotaEntrada() override { return FDados; }

private:
    std::string FName, FClassName;
    TDadosNotaEntrada* FDados;
};

TF_Nota_Entrada::TF_Nota_Entrada(dbengine::Session& session, bool with_context) {
    FDatabase = std::make_unique<TDatabase>(nullptr);
    FDatabase->SetDatabaseName("Data_Base");
    // The query finds this database, and through it the session, by the shared name "Data_Base".
    FDatabase->SetHandle(&session);
    FNota = std::make_unique<TQuery>(nullptr);
    FNota->SetDatabaseName("Data_Base");
    // With cached updates a Post stays in the query's own copy of the row, which DefineCampo
    // relies on to leave the database untouched.
    FNota->SetCachedUpdates(true);
    FNota->SQL().Add("SELECT * FROM KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
    FNotaDataSet = std::make_unique<NotaDataSet>(*FNota);
    FRDprintComponent = std::make_unique<Componente>("RDprint", "TRDprint");
    FNotaComponent = std::make_unique<Componente>("nota", "TQuery");
    // Without the context FDadosComponent stays null, and FindComponent passes over it.
    if (with_context) {
        FDados = std::make_unique<Dados>(*FNotaDataSet, FPropriedade);
        FDadosComponent = std::make_unique<Componente>("DadosNotaEntrada", "TDadosNotaEntrada", FDados.get());
    }
}

TF_Nota_Entrada::~TF_Nota_Entrada() {
    // The query goes before the database it works on; left to the members' reverse order, the
    // adapters would go first, but the database would still be last.
    FNota.reset();
    FDatabase.reset();
}

void TF_Nota_Entrada::Abre(double key) {
    // The query may still hold the previous invoice; it is closed so that Open runs again with the
    // new key.
    FNota->Close();
    FNota->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(key);
    FNota->Open();
    // This overwrites an earlier DefinePropriedade, so that call has to follow Abre.
    FPropriedade = FNota->FieldByName("ID_PROPRIEDADE_RURAL")->AsFloat();
}

// The record as the clerk's form holds it once the form has taken the value: applied to the form's copy
// (its cached updates committed), not written to the database, so a numbering layout finds no unsaved
// change to refuse.
void TF_Nota_Entrada::DefineCampo(const char* campo, double valor) {
    // An invoice that was not found has no row to change; it stays empty, which the caller tests
    // after the print.
    if (FNota->IsEmpty()) return;
    FNota->Edit();
    FNota->FieldByName(campo)->SetAsFloat(valor);
    FNota->Post();
    FNota->CommitUpdates();
}

void TF_Nota_Entrada::DefineCliente(double codigo_cliente) {
    DefineCampo("CODIGO_CLIENTE", codigo_cliente);
}

void TF_Nota_Entrada::DefineTransportadora(double sequencial_transportadora) {
    DefineCampo("SEQUENCIAL_TRANSPORTADORA", sequencial_transportadora);
}

hostapi::HostComponent* TF_Nota_Entrada::FindComponent(std::string_view name) {
    // The names are compared without regard to case, so "rdprint" finds RDprint.
    for (Componente* c : {FRDprintComponent.get(), FNotaComponent.get(), FDadosComponent.get()})
        if (c && SameText(c->Name(), name)) return c;
    return nullptr;
}

}  // namespace host
