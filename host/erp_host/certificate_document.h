#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/erp_host/certificate_forms.h"
#include "platform/dbengine/engine.h"

// A certificate document: what the clerk chose and typed on a certificate form, as "name = value" lines.
namespace host {

// A document that cannot be read; the message names the document and the line.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CertificateDocument {
    struct Field {
        int line = 0;
        std::string name, value;
    };
    std::string source;                // the name errors give
    std::string form = "certificado";  // or "avulso"
    int empresa = 1;
    int empresa_line = 0;  // 0: not written, company 1
    std::vector<int> pedidos;
    std::vector<Field> fields;  // the form's fields in the order written
    int colunas_line = 0;
    std::vector<std::string> colunas;
    std::vector<std::pair<int, std::vector<std::optional<std::string>>>> itens;  // line, values (nullopt: null)
};

// Reads a document: `#` lines and blank lines are skipped; the value starts after the blank after "=" and
// keeps its blanks; "\n" is a line break and "\\" a backslash.
CertificateDocument ParseCertificateDocument(const std::string& source, const std::string& text);

// Leaves the document's orders as key 0 of KORVA.CLAUSULA_IN and its rows in KORVA.CERTIFICADO_ITEM_HOST;
// a company that the database does not hold is a document error.
void StoreDocumentRows(dbengine::Session& session, const CertificateDocument& doc);

// Sets the form's fields from the document, opens its queries and selects the orders in its grid. On the
// certificate form, quantidadeTotal and pesoTotal the document does not name are the sums of its rows'
// QUANTIDADE and PESO.
void ApplyDocument(const CertificateDocument& doc, TF_CertificadoInspecao& form);
void ApplyDocument(const CertificateDocument& doc, TF_CertificadoInspecaoAvulsa& form);

// The demo documents (host/demo/certificados/NAME.cert, compiled in), by name in name order.
struct DemoDocument {
    std::string Name, Text;
};
const std::vector<DemoDocument>& DemoCertificateDocuments();

}  // namespace host
