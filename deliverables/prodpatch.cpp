// prodpatch: the product registry and the goods-receipt invoice prints. Its entry points; their names and
// ordinals are listed in prodpatch.exports.

#include <cstdio>
#include <string>

#include "deliverables/library_life.h"
#include "deliverables/soap_call.h"
#include "deliverables/soap_describe.h"
#include "deliverables/unit_init.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Listagem.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "platform/hostapi/exports.h"
#include "platform/vcl/presenter.h"
#include "print/entry_invoice/Ex_ImpressaoNotaEntrada.h"
#include "products/U_Produtos.h"

// Defined here rather than in the start object, which is linked after the archives these reach into.
void InicializaUnidades() {
    InicializaModulosSoap();
    InstalaImpressaoListagem5();
    InstalaImpressaoListagem();
    InstalaVisualizador();
}

void FinalizaUnidades() {
    FinalizaModulosSoap();
}

#define PRODPATCH_EXPORT extern "C" __attribute__((visibility("default")))

// An exception of the hand-over itself (the query of the parameter rows failing, a foreign handle)
// propagates to the host.
PRODPATCH_EXPORT void DBSync(void*, dbengine::Session* Handle, void*) {
    deliverables::CheckStarted("prodpatch");
    DBSyncBiblioteca(Handle);
}

// The product registry. An error of its forms goes to the library's exception handler, as the forms'
// own errors do; none leaves the export.
PRODPATCH_EXPORT void Ex_F_Produtos(void*, unsigned char Modal) {
    try {
        Application->CreateForm(F_Produtos);
        ExibeFormulario(F_Produtos, Modal != 0);
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

PRODPATCH_EXPORT void LibExit() {
    deliverables::Exit("prodpatch", LibExitBiblioteca);
}

PRODPATCH_EXPORT void SetHostPresenter(hostapi::Presenter* presenter) {
    deliverables::InstallHostPresenter(presenter);
}

// An act of the host's message loop on a form shown not modal; what goes wrong stays inside.
PRODPATCH_EXPORT int PerformAct(std::uint64_t form, const hostapi::UserAct* act) {
    return deliverables::PerformAct("prodpatch", form, act);
}

PRODPATCH_EXPORT void ReceivedParameters(ReceivedParameterFn line, void* context) {
    deliverables::TellReceivedParameters(line, context);
}

PRODPATCH_EXPORT int SoapDescribe(const char* module, SoapDescribeLineFn line, void* context) {
    return deliverables::DescribeSoap(module, line, context);
}

PRODPATCH_EXPORT int SoapCall(const char* url, const char* ca_file, long timeout_ms, const char* port,
                              const char* operation, int count, const char* const* names, const char* const* values,
                              const std::size_t* value_lengths, const int* sources, SoapDescribeLineFn line,
                              void* context) {
    return deliverables::CallSoap(url, ca_file, timeout_ms, port, operation, count, names, values, value_lengths,
                                  sources, line, context);
}

// ExportTable, generated from prodpatch.exports.
#include "prodpatch_export_table.inc"
