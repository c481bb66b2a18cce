/*
 * Runs the certificate command: it lists the certificate exports and demo documents, or calls one
 * export on a form filled from a document and prints what the call left behind. RunCertificate
 * settles the words, the export and the document before it hands over the connection; PrintWith
 * then does the work in one transaction. The export writes to the form's report objects, and the
 * first one holding cells goes to the printer, the file or the output stream. Delivery decides the
 * transaction: a good print commits, while a failed call or refused print rolls back.
 */
#include "host/erp_host/certificate_command.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "host/erp_host/certificate_document.h"
#include "host/erp_host/host_app.h"
#include "host/erp_host/input_file.h"
#include "platform/db/database.h"
#include "platform/hostapi/certificate_form.h"
#include "platform/rtl/exceptions.h"
#include "platform/textreport/document.h"
#include "platform/textreport/pdf.h"
#include "platform/vcl/presenter.h"

namespace host {

// A given format is returned unchecked; Print treats any word but pdf and escp as text.
std::string FileFormat(const PrintTarget& target) {
    if (!target.format.empty()) return target.format;
    const std::string ext = target.file ? std::filesystem::path(*target.file).extension().string() : "";
    return ext == ".pdf" ? "pdf" : ext == ".prn" ? "escp" : "text";
}

// The loose exports count here too, so a caller that needs to know the form must also ask
// IsLooseCertificateExport.
bool IsCertificateExport(const LibraryExport& e) {
    return IsLooseCertificateExport(e) || std::string_view(e.Form) == "certificado";
}

bool IsLooseCertificateExport(const LibraryExport& e) {
    return std::string_view(e.Form) == "avulso";
}

namespace {

// to_chars gives the shortest digits that read back to the same double, with a point whatever the
// locale: 0.1 stays "0.1". 64 characters are more than any double needs in this form.
std::string Decimal(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

const char* LppName(TTamanhoLPP v) {
    return v == Oito ? "Oito" : "Seis";
}

// The enum's value is the index into kNames, so the names must stay in the enum's order. A value
// outside 0 to 5 gives "?" instead of reading past the table.
const char* PitchName(TFonteTamanho v) {
    static const char* kNames[] = {"S05cpp", "S10cpp", "S12cpp", "S17cpp", "S20cpp", "S15cpp"};
    return v >= 0 && v <= 5 ? kNames[v] : "?";
}

std::string Geometry(const TRDprint& r) {
    return std::to_string(r.TamanhoQteLinhas()) + "x" + std::to_string(r.TamanhoQteColunas()) + " " +
           LppName(r.TamanhoQteLPP()) + " " + PitchName(r.FonteTamanhoPadrao());
}

// Keeps a memo's text on one output line. In "a\r\nb" the \r is skipped because \n follows, and
// the \n becomes a written \n, so the pair counts as one break; a lone \r or \n also gives one.
std::string Breaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\n' || text[i] == '\r' ? std::string("\\n") : std::string(1, text[i]);
    }
    return out;
}

// Apart from the two report lines, the names are those a certificado document accepts as fields,
// so a value printed here can be typed back into a document.
void WriteVariables(TF_CertificadoInspecao& f, std::ostream& out) {
    auto b = [](bool v) { return v ? "1" : "0"; };
    out << "colunaInicial=" << f.FColunaInicial << "\n"
        << "diversosConsignatarios=" << b(f.FDiversosConsignatarios) << "\n"
        << "consignatarioVerificado=" << b(f.FConsignatarioVerificado) << "\n"
        << "consignatarioAnterior=" << f.FConsignatarioAnterior << "\n"
        << "consignatarioAtual=" << f.FConsignatarioAtual << "\n"
        << "destinoAnterior=" << f.FDestinoAnterior << "\n"
        << "destinoAtual=" << f.FDestinoAtual << "\n"
        << "quantidadeTotal=" << Decimal(f.FQuantidadeTotal) << "\n"
        << "pesoTotal=" << Decimal(f.FPesoTotal) << "\n"
        << "ultimoConsignatario=" << f.FUltimoConsignatario << "\n"
        << "ultimoDestino=" << f.FUltimoDestino << "\n"
        << "quantidadeAcumulada=" << Decimal(f.FQuantidadeAcumulada) << "\n"
        << "pesoAcumulado=" << Decimal(f.FPesoAcumulado) << "\n"
        << "numeroDocumento=" << f.FNumeroDocumento << "\n"
        << "quantidadeRegistros=" << f.FQuantidadeRegistros << "\n"
        << "modeloImpressao=" << f.FModeloImpressao << "\n"
        << "observacaoCorpo=" << Breaks(f.Memo1->Text()) << "\n"
        << "relatorio1=" << Geometry(f.RDprint1) << "\n"
        << "relatorio2=" << Geometry(f.RDprint2) << std::endl;
}

void WriteVariables(TF_CertificadoInspecaoAvulsa& f, std::ostream& out) {
    out << "observacaoCorpo=" << Breaks(f.Memo1->Text()) << "\n"
        << "relatorio1=" << Geometry(f.RDprint1) << std::endl;
}

bool HoldsCells(const textreport::Document& doc) {
    for (const auto& p : doc.Paginas)
        if (!p.Celulas.empty()) return true;
    return false;
}

// The pages up to the last one holding a cell, each followed by a form-feed line but the last.
std::string PlainText(const textreport::Document& doc) {
    // Empty pages are dropped only from the end; one between filled pages stays, so later pages
    // keep their place. Pages "A", "", "B", "" give A, two form-feed lines, then B.
    auto pages = textreport::TextPages(doc);
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    std::string out;
    for (size_t i = 0; i < pages.size(); ++i) out += (i ? "\f\n" : "") + pages[i];
    return out;
}

// The pages up to the last one holding a cell.
size_t PagesHeld(const textreport::Document& doc) {
    // Counts back from the end, so an empty page in the middle is included: cells on pages 1 and 3
    // of 4 give 3.
    size_t pages = doc.Paginas.size();
    while (pages > 0 && doc.Paginas[pages - 1].Celulas.empty()) --pages;
    return pages;
}

// Prints the report that holds cells; false when the printer refused it. A print to a printer or a file
// is told as print-invoice tells it: where it went and its pages.
bool Print(textreport::TextReport& report, const PrintTarget& target, std::ostream& out) {
    const textreport::Document& doc = report.Documento();
    // Returns true so that it can close a return expression; after && it runs only when the
    // printer accepted the document.
    auto told = [&](const std::string& where) {
        out << "printed: " << where << ", pages: " << PagesHeld(doc) << std::endl;
        return true;
    };
    if (target.printer) {
        report.Configuracao.Impressora = *target.printer;
        return report.Imprime(doc) && told(*target.printer);
    }
    // With no printer and no file the target's format is not looked at, and no "printed:" line is
    // added to the text.
    if (!target.file) {
        out << PlainText(doc) << std::flush;
        return true;
    }
    const std::string format = FileFormat(target);
    if (format == "pdf") {
        textreport::WritePdf(doc, *target.file);
        return told(*target.file);
    }
    // Binary mode keeps the bytes as built; text mode could rewrite line ends, which would alter
    // an escp stream.
    std::ofstream file(*target.file, std::ios::binary);
    if (!file) throw std::runtime_error("cannot write " + *target.file);
    file << (format == "escp" ? report.Fluxo(doc) : PlainText(doc));
    // Some write errors appear only when the buffer is emptied, so the flush is checked before
    // success is told. The exception makes PrintWith roll back.
    if (!file.flush()) throw std::runtime_error("cannot write " + *target.file);
    return told(*target.file);
}

// A demo document wins over a file of the same name. source receives the label that later error
// messages put before the line number.
std::string DocumentText(const std::string& name, std::string& source) {
    for (const auto& d : DemoCertificateDocuments())
        if (d.Name == name) {
            source = "certificados/" + name + ".cert";
            return d.Text;
        }
    // With an error code exists does not throw, so a path that cannot be examined ends in the same
    // UsageError as a missing one.
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) throw UsageError("no demo document and no readable file " + name);
    source = name;
    return ReadInputFile(name);
}

// Builds the form, calls the export in a transaction and prints what it left on the reports.
template <class Form, class Fn>
int PrintWith(Form& form, std::vector<textreport::TextReport*> reports, Fn call, dbengine::Session& session,
              const CertificateDocument& doc, const PrintTarget& target, std::ostream& out, std::ostream& err) {
    for (size_t i = 0; i < reports.size(); ++i) {
        // Captured by value below, because the handler is called long after this loop's variable
        // is gone.
        const std::string name = "relatorio" + std::to_string(i + 1);
        // A cell outside the page is counted by the report and told once for the print.
        reports[i]->OnErro = [&err, name](int numero, const std::string& message) {
            if (numero != 9) err << name << ": " << message << std::endl;
        };
    }
    session.StartTransaction();
    int status = 0;
    {
        // Covers only the two steps in this block: a DocumentError from either undoes the rows
        // already stored and travels on to RunCertificate. Later failures are caught below and
        // rolled back explicitly.
        vcl::ScopeFail rollback([&] { session.Rollback(); });
        StoreDocumentRows(session, doc);
        ApplyDocument(doc, form);
    }
    for (auto* r : reports) r->ABRIR();
    bool failed = false;
    // EAbort is the silent exception of the VCL, so it fails the command without a message; its
    // handler must come before the general one, which reports the text.
    try {
        call();
    } catch (const EAbort&) {
        failed = true;
    } catch (const std::exception& e) {
        err << "erp-host: " << e.what() << std::endl;
        failed = true;
    }
    // Written before the outcome is looked at, so the variables are shown for a failed call too.
    WriteVariables(form, out);
    // The documents are still read after this call, by HoldsCells and Print.
    for (auto* r : reports) r->DESCARTAR();
    if (failed) {
        session.Rollback();
        return 1;
    }
    // The report is delivered first and the batches' stamps are committed only then, so a print that the
    // printer or the file refused leaves no stamp behind.
    bool delivered = true;
    try {
        // Only the first report with cells is printed. When none has any, delivered stays true and
        // the transaction is committed with nothing printed.
        for (auto* r : reports)
            if (HoldsCells(r->Documento())) {
                delivered = Print(*r, target, out);
                break;
            }
    } catch (const std::exception& e) {
        err << "erp-host: " << e.what() << std::endl;
        delivered = false;
    }
    if (!delivered) {
        session.Rollback();
        return 1;
    }
    session.Commit();
    int fora = 0;
    // Counted over all the reports, after the commit: status 1 from here means an incomplete print
    // whose changes are kept, unlike the two returns of 1 above.
    for (auto* r : reports) fora += r->CelulasForaDaPagina();
    if (fora > 0) {
        err << "erp-host: " << fora << " cells past the page were not printed" << std::endl;
        status = 1;
    }
    return status;
}

}  // namespace

int RunCertificate(const std::vector<std::string>& command, const PrintTarget& target, dbengine::Session& session,
                   hostapi::Presenter& presenter, const std::function<void(Plugin&)>& hand_over, std::ostream& out,
                   std::ostream& err) {
    const bool list = command.size() == 2 && command[1] == "list";
    if (!list && command.size() != 3) throw UsageError("certificate takes list, or EXPORT DOCUMENT");
    // The list needs the library as well, since the export names and ordinals come from it.
    Plugin recv(PluginPath("librecvpatch.so"));
    recv.SetPresenter(&presenter);
    if (list) {
        for (const auto& e : recv.Exports())
            if (IsCertificateExport(e)) out << e.Ordinal << " " << e.Name << "\n";
        for (const auto& d : DemoCertificateDocuments()) out << "documento " << d.Name << "\n";
        out.flush();
        Release(recv);
        return 0;
    }
    // By name, or by the ordinal the list prints.
    const std::string& name = command[1];
    const LibraryExport* found = nullptr;
    for (const auto& e : recv.Exports())
        if (IsCertificateExport(e) && (name == e.Name || name == std::to_string(e.Ordinal))) found = &e;
    if (!found) throw UsageError("librecvpatch.so has no certificate export " + name);
    std::string source;
    const std::string text = DocumentText(command[2], source);
    CertificateDocument doc;
    try {
        doc = ParseCertificateDocument(source, text);
    } catch (const DocumentError& e) {
        // The header promises UsageError for a document the host cannot take, so the parser's own
        // error type is turned into it.
        throw UsageError(e.what());
    }
    const std::string export_name = found->Name;
    const bool avulso = IsLooseCertificateExport(*found);
    // The casts below depend on this check: each kind of export is called through its own function
    // type with its own form, and nothing later would notice a mismatch.
    if (avulso != (doc.form == "avulso"))
        throw UsageError(export_name + " prints from the " + std::string(avulso ? "avulso" : "certificado") +
                         " form, and " + source + " is a " + doc.form + " document");

    vcl::PresenterScope scope(presenter);
    int status = 0;
    // Comes after the checks of the command line and the document's form, so a refused command
    // never gives the library the connection.
    hand_over(recv);
    {
        // The block ends the life of the form and the database before the Release that closes a
        // normal run.
        TDatabase database(nullptr);
        database.SetDatabaseName("Data_Base");
        database.SetHandle(&session);
        try {
            if (avulso) {
                TF_CertificadoInspecaoAvulsa form(nullptr);
                // The export takes the address of a pointer, and a pointer to a form pointer would
                // not convert, so the form's address is first converted in this variable. It
                // outlives the call.
                TDadosImpressaoCertificadoAvulso* variable = &form;
                auto fn = reinterpret_cast<CertificadoAvulsoExportFn>(found->Address);
                status = PrintWith(
                    form, {&form.RDprint1}, [&] { fn(&variable); }, session, doc, target, out, err);
            } else {
                TF_CertificadoInspecao form(nullptr);
                TDadosImpressaoCertificado* variable = &form;
                auto fn = reinterpret_cast<CertificadoExportFn>(found->Address);
                status = PrintWith(
                    form, {&form.RDprint1, &form.RDprint2}, [&] { fn(&variable); }, session, doc, target, out, err);
            }
        } catch (const DocumentError& e) {
            // The throw skips the Release below, so the library is released here first.
            Release(recv);
            throw UsageError(e.what());
        }
    }
    Release(recv);
    return status;
}

}  // namespace host
