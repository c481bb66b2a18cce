// recvpatch: the receipt order, the supplier product-file import and the certificate and transit-guide
// prints. Its entry points; their names and ordinals are listed in recvpatch.exports.

#include "deliverables/library_life.h"
#include "deliverables/soap_call.h"
#include "deliverables/soap_describe.h"
#include "deliverables/unit_init.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "framework_recv/U_BibliotecaRecv.h"
#include "platform/hostapi/certificate_form.h"
#include "platform/hostapi/exports.h"
#include "platform/vcl/presenter.h"
#include "print/certificates_compact/U_ImpressaoAvulso.h"
#include "print/certificates_compact/U_Layouts_DunmarisHollvard.h"
#include "print/certificates_compact/U_Layouts_LumarisXantor.h"
#include "print/certificates_compact/U_Layouts_NuvendoZenthariSelvardoDorvanel.h"
#include "print/certificates_compact/U_Layouts_TrevannePresvane.h"
#include "print/certificates_compact/U_Layouts_VastrelOrvantoGaldrin.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Galdrin.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Sardovel.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Brestova_Ventrosa.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Kavrende.h"
#include "print/certificates_full/U_Impressao_Certificado_Sanitario_Ostrevil.h"
#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova.h"
#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova_Galdrin.h"
#include "print/certificates_full/U_Impressao_Guia_Transito_Brestova_Sardovel.h"
#include "print/certificates_full/U_Impressao_Guia_Transito_Fendari.h"
#include "receipt_order/U_OrdemRecebimento.h"

// Defined here rather than in the start object, which is linked after the archives these reach into.
void InicializaUnidades() {
    InicializaModulosSoap();
    InstalaImpressaoListagem5();
    InstalaVisualizador();
}

void FinalizaUnidades() {
    FinalizaModulosSoap();
}

#define RECVPATCH_EXPORT extern "C" __attribute__((visibility("default")))

RECVPATCH_EXPORT void DBSync(void*, dbengine::Session* Handle, void*) {
    deliverables::CheckStarted("recvpatch");
    DBSyncBiblioteca(Handle);
}

RECVPATCH_EXPORT void Ex_F_OrdemRecebimento(void*, unsigned char Modal) {
    try {
        F_OrdemRecebimento = vcl::CreateForm<TF_OrdemRecebimento>(Application);
        ExibeFormulario(F_OrdemRecebimento.get(), Modal != 0);
    } catch (...) {
        Application->HandleException(nullptr);
    }
}

RECVPATCH_EXPORT void LibExit() {
    deliverables::Exit("recvpatch", LibExitBibliotecaRecv);
}

RECVPATCH_EXPORT void SetHostPresenter(hostapi::Presenter* presenter) {
    deliverables::InstallHostPresenter(presenter);
}

// An act of the host's message loop on a form shown not modal; what goes wrong stays inside.
RECVPATCH_EXPORT int PerformAct(std::uint64_t form, const hostapi::UserAct* act) {
    return deliverables::PerformAct("recvpatch", form, act);
}

RECVPATCH_EXPORT void ReceivedParameters(ReceivedParameterFn line, void* context) {
    deliverables::TellReceivedParameters(line, context);
}

RECVPATCH_EXPORT int SoapDescribe(const char* module, SoapDescribeLineFn line, void* context) {
    return deliverables::DescribeSoap(module, line, context);
}

RECVPATCH_EXPORT int SoapCall(const char* url, const char* ca_file, long timeout_ms, const char* port,
                              const char* operation, int count, const char* const* names, const char* const* values,
                              const std::size_t* value_lengths, const int* sources, SoapDescribeLineFn line,
                              void* context) {
    return deliverables::CallSoap(url, ca_file, timeout_ms, port, operation, count, names, values, value_lengths,
                                  sources, line, context);
}

// The certificate and guide prints: each hands the address of the host's form variable to its routine;
// what the routine raises passes to the host.
RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_brestova(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioBrestova(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_brestova_sardovel(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioBrestovaSardovel(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_brestova_ventrosa(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioBrestovaVentrosa(form);
}

RECVPATCH_EXPORT void ex_ImpressaoCertificadoSanitarioBrestovaGaldrin(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioBrestovaGaldrin(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_kavrende(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioKavrende(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_ostrevil(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioOstrevil(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_fendari(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoFendari(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_brestova(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoBrestova(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_brestova_sardovel(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoBrestovaSardovel(form);
}

RECVPATCH_EXPORT void ex_ImpressaoGuiaTransitoBrestovaGaldrin(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoBrestovaGaldrin(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_lumaris(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioLumaris(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_lumaris(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoLumaris(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_xantor_alimentos(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioXantorAlimentos(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_xantor_alimentos(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoXantorAlimentos(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_trevanne(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioTrevanne(form);
}

RECVPATCH_EXPORT void ex_ImpressaoGuiaTransitoTrevanne(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoTrevanne(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_presvane(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioPresvane(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_presvane(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoPresvane(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_orvanto(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioOrvanto(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_orvanto(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoOrvanto(form);
}

RECVPATCH_EXPORT void ex_ImpressaoGuiaTransitoVastrel(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoVastrel(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_vastrel_mirvolt(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoVastrelMirvolt(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_galdrin(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoGaldrin(form);
}

// The loose pair takes the address of the host's loose certificate form variable.
RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_avulso_hollvard(TDadosImpressaoCertificadoAvulso** form) {
    ImprimeCertificadoSanitarioAvulsoHollvard(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_avulso_hollvard(TDadosImpressaoCertificadoAvulso** form) {
    ImprimeGuiaTransitoAvulsoHollvard(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_dunmaris(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioDunmaris(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_dunmaris(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoDunmaris(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_dunmarisnorte(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioDunmarisNorte(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_dunmarisnorte(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoDunmarisNorte(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_hollvard(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioHollvard(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_hollvardbeef(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoHollvard(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_nuvendo(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioNuvendo(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_nuvendo(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoNuvendo(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_nuvendo_para(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioNuvendoPara(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_nuvendo_para(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoNuvendoPara(form);
}

RECVPATCH_EXPORT void ex_impressao_certificado_sanitario_zenthari(TDadosImpressaoCertificado** form) {
    ImprimeCertificadoSanitarioZenthari(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_selvardo(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoSelvardo(form);
}

RECVPATCH_EXPORT void ex_impressao_guia_transito_dorvanel(TDadosImpressaoCertificado** form) {
    ImprimeGuiaTransitoDorvanel(form);
}

// ExportTable, generated from recvpatch.exports.
#include "recvpatch_export_table.inc"
