// The certificate command: documents, the command's output contract, statuses and what stays in the
// database.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "host/erp_host/certificate_document.h"
#include "testkit/export_list.h"
#include "testkit/recording_printer.h"

#include <gtest/gtest.h>

namespace {

const std::string kHost = ERP_HOST_PATH;
const std::string kBrestova = "ex_impressao_certificado_sanitario_brestova";
struct Outcome {
    int status = -1;
    std::string out, err;
};

Outcome Certificate(const std::string& args, const std::string& env = "") {
    const auto dir = std::filesystem::temp_directory_path() / ("cert_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string err_file = (dir / "err").string();
    const std::string command =
        "env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD " + env + " " + kHost + " " + args + " 2>" + err_file;
    Outcome r;
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), p)) r.out.append(buffer.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err_file);
    std::ostringstream text;
    text << e.rdbuf();
    r.err = text.str();
    std::filesystem::remove_all(dir);
    return r;
}

std::string Text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each command line as erp-host alone prints it, through one batch (the libraries started once).
std::vector<Outcome> Certificates(const std::vector<std::string>& lines) {
    const auto dir = std::filesystem::temp_directory_path() / ("cert_batch_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto list = dir / "list";
    {
        std::ofstream f(list);
        for (const auto& l : lines) f << l << "\n";
    }
    const Outcome run = Certificate("batch " + list.string());
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Outcome> outcomes;
    std::istringstream statuses(run.out);
    for (int n = 0, status = 0; statuses >> n >> status;) {
        const std::string output = list.string() + "." + std::to_string(n);
        outcomes.push_back({status, Text(output + ".out"), Text(output + ".err")});
    }
    EXPECT_EQ(outcomes.size(), lines.size()) << run.out << run.err;
    std::filesystem::remove_all(dir);
    return outcomes;
}

std::string Line(const std::string& text, int n) {
    std::istringstream in(text);
    std::string l;
    for (int i = 1; i <= n; ++i)
        if (!std::getline(in, l)) return "";
    return l;
}

// The list: every certificate and guide export of recvpatch's export list by ordinal, then every document of
// host/demo/certificados by name.
TEST(CertificateCommand, ListsTheCertificateExportsAndTheDemoDocuments) {
    Outcome r = Certificate("certificate list");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (const auto& e : testkit::ExportsOfForm(RECVPATCH_EXPORTS, {"certificado", "avulso"}))
        expected += e.Ordinal + " " + e.Name + "\n";
    ASSERT_EQ(expected.rfind("5 " + kBrestova + "\n", 0), 0u);
    std::vector<std::string> documents;
    const auto folder = std::filesystem::path(std::getenv("ERP_SOURCE_DIR")) / "host/demo/certificados";
    for (const auto& f : std::filesystem::directory_iterator(folder))
        if (f.path().extension() == ".cert") documents.push_back(f.path().stem().string());
    std::sort(documents.begin(), documents.end());
    for (const auto& d : documents) expected += "documento " + d + "\n";
    EXPECT_EQ(r.out, expected);
}

// The compact exports on the demo documents: no cell refused, no line reaching the report's last column
// (where a cell would be cut), the bookkeeping written.
TEST(CertificateCommand, CompactExportsPrintTheDemoDocumentsWhole) {
    const std::pair<const char*, const char*> casos[] = {
        {"ex_impressao_certificado_sanitario_lumaris", "comestivel"},
        {"ex_impressao_guia_transito_lumaris", "lumaris-guia"},
        {"ex_impressao_certificado_sanitario_xantor_alimentos", "xantor-certificado"},
        {"ex_impressao_guia_transito_xantor_alimentos", "lumaris-guia"},
        {"ex_impressao_certificado_sanitario_trevanne", "trevanne-certificado"},
        {"ex_impressao_certificado_sanitario_trevanne", "outros"},
        {"ex_ImpressaoGuiaTransitoTrevanne", "comestivel"},
        {"ex_impressao_certificado_sanitario_presvane", "presvane-guia"},
        {"ex_impressao_guia_transito_presvane", "presvane-guia"},
    };
    std::vector<std::string> comandos;
    for (const auto& [e, d] : casos) comandos.push_back(std::string("certificate ") + e + " " + d);
    const auto impressos = Certificates(comandos);
    ASSERT_EQ(impressos.size(), comandos.size());
    for (std::size_t i = 0; i < comandos.size(); ++i) {
        SCOPED_TRACE(comandos[i]);
        const Outcome& r = impressos[i];
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.find("ultimoConsignatario=\n"), std::string::npos);
        std::istringstream in(r.out.substr(r.out.find("relatorio2=")));
        int linhas = 0;
        for (std::string l; std::getline(in, l); ++linhas) EXPECT_LT(l.size(), 157u) << l;
        EXPECT_GT(linhas, 20);
    }
    // The guide of ten items breaks after nine, with the marker.
    const Outcome& r = impressos[1];
    ASSERT_EQ(comandos[1], "certificate ex_impressao_guia_transito_lumaris lumaris-guia");
    const std::string page = r.out.substr(r.out.find('\n', r.out.find("relatorio2=")) + 1);
    EXPECT_EQ(Line(page, 23).substr(7, 30), "CARNE BOVINA CONGELADA - COXAO");
    EXPECT_EQ(Line(page, 26).substr(124), "CONTINUA...");
    EXPECT_NE(page.find("\f\n"), std::string::npos);
}

// The file a full-form print of the nth case goes to.
std::filesystem::path ArquivoInteiro(std::size_t n) {
    return std::filesystem::temp_directory_path() /
           ("cert_full_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".txt");
}

// The command line that prints a full-form export's demo document to the nth case's file.
std::string ImpressaoInteira(std::size_t n, const std::string& exporta, const std::string& documento) {
    return "--out " + ArquivoInteiro(n).string() + " certificate " + exporta + " " + documento;
}

// Each full-form case printed to its file, then the export on the document without products, as one batch;
// missing outcomes are empty, after a failure.
template <class Caso, std::size_t N>
std::vector<Outcome> ImprimeInteiras(const Caso (&casos)[N], const std::string& exporta_sem_produtos) {
    std::vector<std::string> comandos;
    for (std::size_t n = 0; n < N; ++n) comandos.push_back(ImpressaoInteira(n, casos[n].exporta, casos[n].documento));
    comandos.push_back("certificate " + exporta_sem_produtos + " sem-produtos");
    auto impressos = Certificates(comandos);
    impressos.resize(N + 1);
    return impressos;
}

// A full-form export on a demo document, printed to the nth case's file: no cell refused, the page the print
// leaves, no line wider than `largura` characters, and on each page's lowest line the year (the rightmost cell)
// whole.
void ConfereImpressaoInteira(const Outcome& r, std::size_t n, const std::string& relatorio, std::size_t largura,
                             std::size_t paginas, const std::regex& ano) {
    const auto file = ArquivoInteiro(n);
    const std::string text = Text(file);
    std::filesystem::remove(file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("relatorio1=" + relatorio + "\n"), std::string::npos) << r.out;
    std::istringstream lines(text);
    std::vector<std::string> ultimas(1);
    for (std::string l; std::getline(lines, l);) {
        std::size_t caracteres = 0;
        for (unsigned char ch : l) caracteres += (ch & 0xC0) != 0x80;
        EXPECT_LE(caracteres, largura) << l;
        if (l.find('\f') != std::string::npos)
            ultimas.emplace_back();
        else if (l.find_first_not_of(' ') != std::string::npos)
            ultimas.back() = l;
    }
    ASSERT_EQ(ultimas.size(), paginas);
    for (const auto& l : ultimas) EXPECT_TRUE(std::regex_search(l, ano)) << l;
}

// The plants' full-form certificates on their two-page demo documents: no line past the page, the year
// whole on both pages.
TEST(CertificateCommand, FullFormExportsPrintTheirDemoDocumentsWhole) {
    struct Caso {
        const char* exporta;
        const char* documento;
        const char* relatorio;  // the page the print leaves
        std::size_t colunas;
    };
    const Caso casos[] = {
        {"ex_impressao_certificado_sanitario_brestova_sardovel", "sardovel-comestivel", "53x157 Seis S17cpp", 157},
        {"ex_impressao_certificado_sanitario_brestova_sardovel", "sardovel-outros", "53x157 Seis S17cpp", 157},
        {"ex_impressao_certificado_sanitario_brestova_ventrosa", "ventrosa-comestivel", "53x157 Seis S17cpp", 157},
        {"ex_impressao_certificado_sanitario_brestova_ventrosa", "ventrosa-outros", "53x157 Seis S17cpp", 157},
        {"ex_ImpressaoCertificadoSanitarioBrestovaGaldrin", "brestova-galdrin-comestivel", "53x157 Seis S17cpp", 157},
        {"ex_ImpressaoCertificadoSanitarioBrestovaGaldrin", "brestova-galdrin-outros", "53x157 Seis S17cpp", 157},
        {"ex_impressao_certificado_sanitario_kavrende", "kavrende-comestivel", "53x157 Seis S17cpp", 157},
        {"ex_impressao_certificado_sanitario_kavrende", "kavrende-outros", "53x157 Seis S17cpp", 157},
        {"ex_impressao_certificado_sanitario_ostrevil", "ostrevil-comestivel", "57x155 Oito S20cpp", 155},
        {"ex_impressao_certificado_sanitario_ostrevil", "ostrevil-outros", "57x155 Oito S20cpp", 155},
    };
    // Ostrevil keeps the host's page when there is nothing to print (the last print).
    const auto impressos = ImprimeInteiras(casos, "ex_impressao_certificado_sanitario_ostrevil");
    for (std::size_t n = 0; n < std::size(casos); ++n) {
        const auto& c = casos[n];
        SCOPED_TRACE(std::string(c.exporta) + " " + c.documento);
        // The year may end on the last column (Kavrende's other products): it is whole.
        const std::regex ano(std::string(c.exporta).find("ventrosa") != std::string::npos ? " \\d\\d$"
                                                                                          : " \\d\\d\\d\\d$");
        ConfereImpressaoInteira(impressos[n], n, c.relatorio, c.colunas, 2, ano);
    }
    const Outcome& r = impressos.back();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("relatorio1=53x157 Seis S17cpp\n"), std::string::npos);
}

TEST(CertificateCommand, PrintsTheEdibleDemoAndTellsTheFormsVariables) {
    Outcome r = Certificate("certificate " + kBrestova + " comestivel");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");  // no cell refused
    const std::string variables =
        "colunaInicial=0\ndiversosConsignatarios=0\nconsignatarioVerificado=1\n"
        "consignatarioAnterior=MERCADO CENTRAL LTDA\nconsignatarioAtual=MERCADO CENTRAL LTDA\n"
        "destinoAnterior=SAO PAULO - SP\ndestinoAtual=SAO PAULO - SP\nquantidadeTotal=4\npesoTotal=1828.75\n"
        "ultimoConsignatario=\nultimoDestino=\nquantidadeAcumulada=0\npesoAcumulado=0\nnumeroDocumento=5001\n"
        "quantidadeRegistros=2\nmodeloImpressao=0\n"
        "observacaoCorpo=PRODUTO INSPECIONADO PELO SIF 1234.\\nTRANSPORTE EM VEICULO FRIGORIFICO.\n"
        "relatorio1=53x157 Seis S17cpp\nrelatorio2=50x134 Seis S10cpp\n";
    ASSERT_EQ(r.out.substr(0, variables.size()), variables);
    const std::string page = r.out.substr(variables.size());
    // Set A: products from line 16, the observation on line 33, the footer's last line 50 with the year.
    EXPECT_EQ(Line(page, 16).substr(0, 29), "       CARNE BOVINA CONGELADA");
    EXPECT_EQ(Line(page, 18).substr(0, 10), "       xxx");
    EXPECT_EQ(Line(page, 33),
              "       PRODUTO INSPECIONADO PELO SIF 1234.  TRANSPORTE EM VEICULO FRIGORIFICO. PRODUTO MANTIDO A -18 "
              "GRAUS");
    EXPECT_EQ(Line(page, 50).substr(149), "2026");
    // No fixed cell reaches the last column, so none was cut.
    std::istringstream lines(page);
    for (std::string l; std::getline(lines, l);) EXPECT_LT(l.size(), 157u) << l;
    EXPECT_EQ(page.find('\f'), std::string::npos);
}

TEST(CertificateCommand, WritesFilesAndPrinters) {
    const auto file = std::filesystem::temp_directory_path() / ("cert_" + std::to_string(getpid()) + ".prn");
    Outcome r = Certificate("--out " + file.string() + " --format escp certificate " + kBrestova + " outros");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("OSSOS"), std::string::npos);  // the document went to the file
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().rfind("\x1b@", 0), 0u);
    EXPECT_NE(bytes.str().find("FARINHA DE OSSOS"), std::string::npos);
    std::filesystem::remove(file);

    testkit::RecordingPrinter printer;
    printer.SetQueues({"Epson_LX"}, "Epson_LX");
    r = Certificate("--printer Epson_LX certificate " + kBrestova + " outros");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(printer.Jobs("Epson_LX").size(), 1u);
}

TEST(CertificateCommand, StatusesOfRefusedAndFailedPrints) {
    struct Case {
        const char* name;
        std::string args;
        int status;
        std::string err_start;
    };
    const Case kCases[] = {
        {"no product: the box, nothing printed, no message of the host", "certificate " + kBrestova + " sem-produtos",
         1, ""},
        {"the loose form for a full-form export", "certificate " + kBrestova + " avulso", 2,
         "erp-host: " + kBrestova + " prints from the certificado form"},
        {"an export the library does not have", "certificate ex_nada comestivel", 2,
         "erp-host: librecvpatch.so has no certificate export ex_nada"},
        {"a document that does not exist", "certificate " + kBrestova + " /nao/existe.cert", 2,
         "erp-host: no demo document and no readable file /nao/existe.cert"},
        {"printer and file together", "--printer X --out y certificate list", 2,
         "erp-host: --printer and --out exclude each other"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Outcome r = Certificate(c.args);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_EQ(r.err.substr(0, c.err_start.size()), c.err_start);
    }
    Outcome r = Certificate("certificate " + kBrestova + " sem-produtos");
    EXPECT_EQ(r.out.rfind("message error: Não há produtos para imprimir! [OK]\n", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("CARNE"), std::string::npos);
}

TEST(CertificateCommand, RefusedCellsAreReportedByReport) {
    const auto doc = std::filesystem::temp_directory_path() / ("cert_" + std::to_string(getpid()) + ".cert");
    std::ofstream(doc) << "empresa = 1\npedidos = 1001\n"
                          "colunas = SEQUENCIAL_PEDIDO | SEQUENCIAL_PRODUTO | DESCRICAO\n"
                          "item = 1001 | 1 | CARNE\n"
                          "item = 1001 | 2 | MIUDOS\n";
    // 18 product lines fit; a document of 40 rows has pages, each footer on lines 35 to 50.
    std::ofstream(doc, std::ios::app) << [] {
        std::string rows;
        for (int i = 0; i < 38; ++i) rows += "item = 1001 | 1 | CARNE\n";
        return rows;
    }();
    Outcome r = Certificate("certificate " + kBrestova + " " + doc.string());
    std::filesystem::remove(doc);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\n\f\n"), std::string::npos);  // pages split by a form-feed line
}

// The format follows --out's extension unless --format names one; the export is named or given by the
// ordinal the list prints.
TEST(CertificateCommand, FormatFromTheFileAndExportByOrdinal) {
    const auto dir = std::filesystem::temp_directory_path() / ("cert_fmt_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string file, format, start;
    };
    const Case kCases[] = {
        {"pdf", "c.pdf", "", "%PDF-"},
        {"printer stream", "c.prn", "", "\x1b@"},
        {"any other extension is text", "c.txt", "", "\n"},
        {"--format still wins", "d.pdf", "--format text", "\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / c.file).string();
        Outcome r = Certificate("--out " + file + " " + c.format + " certificate 5 outros");
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().substr(0, c.start.size()), c.start);
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(Certificate("certificate 99 outros").status, 2);
}

// A guide of 120 rows on the one-page Galdrin form: the rows that run past the page are counted and told
// once, and the print says it is incomplete.
TEST(CertificateCommand, CellsPastThePageAreToldOnce) {
    const auto doc = std::filesystem::temp_directory_path() / ("cert_past_" + std::to_string(getpid()) + ".cert");
    std::ofstream(doc) << "empresa = 1\npedidos = 1001\ntipoDocumento = 0\n"
                          "colunas = SEQUENCIAL_PEDIDO | SEQUENCIAL_PRODUTO | DESCRICAO | PESO | QUANTIDADE\n"
                       << [] {
                              std::string rows;
                              for (int i = 0; i < 120; ++i) rows += "item = 1001 | 1 | CARNE | 1 | 1\n";
                              return rows;
                          }();
    Outcome r = Certificate("certificate ex_impressao_guia_transito_galdrin " + doc.string());
    std::filesystem::remove(doc);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("Erro #09"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" cells past the page were not printed\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("CARNE"), std::string::npos) << "what fits is printed";
}

TEST(CertificateCommand, AnIntegerOutOfRangeNamesItsColumn) {
    const auto doc = std::filesystem::temp_directory_path() / ("cert_int_" + std::to_string(getpid()) + ".cert");
    std::ofstream(doc) << "pedidos = 1001\ncolunas = SEQUENCIAL_PEDIDO | SEQUENCIAL_PRODUTO | DESCRICAO\n"
                          "item = 9999999999 | 1 | CARNE\n";
    Outcome r = Certificate("certificate " + kBrestova + " " + doc.string());
    std::filesystem::remove(doc);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("SEQUENCIAL_PEDIDO = 9999999999"), std::string::npos) << r.err;
}

// The batches' marks as the database keeps them: id and kind, "-" for none.
std::string Marks(const std::string& folder) {
    const std::string sql = std::filesystem::path(kHost).parent_path() / "erp-sql";
    const std::string command =
        "echo \"SELECT ID_LOTE_ENTRADA || NVL(TIPO_DOCUMENTO, '-') FROM KORVA_PCP.LOTE_ENTRADA "
        "ORDER BY 1;\" | env ERP_SQL_PASSWORD=demo KORVA_ROLE_PASSWORD=role " +
        sql + " --db " + folder + " --user DEMO 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), p)) out.append(buffer.data(), n);
    pclose(p);
    return out;
}

TEST(CertificateCommand, AReturnedPrintCommitsItsMarks) {
    const auto folder = std::filesystem::temp_directory_path() / ("cert_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string env = "KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role";
    ASSERT_EQ(Certificate("init --db " + folder.string(), env).status, 0);
    const std::string unmarked = "31-\n32-\n33-\n34-\n35-\n36-\n";
    ASSERT_EQ(Marks(folder.string()), unmarked);

    // An order without products rolls back whatever the print began and marks nothing.
    Outcome r = Certificate("--db " + folder.string() + " certificate " + kBrestova + " sem-produtos", env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Marks(folder.string()), unmarked);

    // A print the file or the printer refused is rolled back: no stamp without the printed document.
    testkit::RecordingPrinter printer;
    printer.SetQueues({"Epson_LX"}, "Epson_LX");
    printer.Refuse("Epson_LX", "sem papel");
    for (const std::string& target :
         {"--out " + folder.string() + "/nao/existe.txt", std::string("--printer Epson_LX")}) {
        SCOPED_TRACE(target);
        r = Certificate("--db " + folder.string() + " " + target + " certificate " + kBrestova + " comestivel", env);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err, "");
        EXPECT_EQ(Marks(folder.string()), unmarked);
    }

    // Order 1001's batches of the company's SIF carry the certificate's mark; 33 is of another SIF.
    r = Certificate("--db " + folder.string() + " certificate " + kBrestova + " comestivel", env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Marks(folder.string()), "31C\n32C\n33-\n34C\n35-\n36-\n");
    std::filesystem::remove_all(folder);
}

struct DocumentErrorCase {
    const char* name;
    std::string text, message;
};
const DocumentErrorCase kDocumentErrors[] = {
    {"a line without =", "# x\n\nserie 1\n", "d:3: expected name = value"},
    {"an unknown escape", "serie = a\\tb\n", "d:1: unknown escape"},
    {"an item before its columns", "item = 1 | 2\n", "d:1: an item before the colunas line"},
    {"an item of other width", "colunas = DESCRICAO | PESO\nitem = A\n", "d:2: the item has 1 values for 2 columns"},
    {"a form of another kind", "form = outro\n", "d:1: form is certificado or avulso"},
    {"orders that are no numbers", "pedidos = 1001, x\n", "d:1: pedidos expects order numbers"},
    {"a name given twice", "serie = 1\nnotas = 2\nserie = 3\n", "d:3: serie is given twice (first on line 1)"},
};

TEST(CertificateDocument, ErrorsNameTheLine) {
    for (const auto& c : kDocumentErrors) {
        SCOPED_TRACE(c.name);
        try {
            host::ParseCertificateDocument("d", c.text);
            ADD_FAILURE() << "no error";
        } catch (const host::DocumentError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
}

TEST(CertificateDocument, ValuesKeepTheirBlanksAndBreaks) {
    const auto doc = host::ParseCertificateDocument(
        "d",
        "form = avulso\r\nnotas =  12 \nobservacaoCorpo = um\\ndois \\\\ tres\ncolunas = DESCRICAO | PESO | NATUREZA\n"
        "item = A | | CX\n");
    EXPECT_EQ(doc.form, "avulso");
    ASSERT_EQ(doc.fields.size(), 2u);
    EXPECT_EQ(doc.fields[0].value, " 12 ");
    EXPECT_EQ(doc.fields[1].value, "um\r\ndois \\ tres");
    ASSERT_EQ(doc.itens.size(), 1u);
    EXPECT_EQ(doc.itens[0].second[0].value_or("null"), "A");
    EXPECT_FALSE(doc.itens[0].second[1].has_value());
}

TEST(CertificateDocument, FieldErrorsNameTheLine) {
    struct Case {
        const char* name;
        std::string text, line, message;
    };
    const Case kCases[] = {
        {"an unknown field", "notas = 1\nnada = 2\n", "3", "the certificado form has no field nada"},
        {"a check box not 0 or 1", "imprimeDataValidade = sim\n", "2",
         "imprimeDataValidade expects 0 or 1, not \"sim\""},
        {"a bad date", "dataEmissao = 31/02/2026\n", "2", "dataEmissao expects a date as DD/MM/YYYY"},
        {"a column the rows lack", "colunas = NADA\nitem = 1\n", "2", "the document rows have no column NADA"},
        {"copies with a decimal point", "vias = 3.5\n", "2", "vias expects a whole number of copies, not \"3.5\""},
        {"copies that are no number", "vias = abc\n", "2", "vias expects a whole number of copies, not \"abc\""},
        {"a company the database does not hold", "empresa = 99\n", "2", "empresa 99 names no company"},
    };
    const auto doc = [](std::size_t n) {
        return std::filesystem::temp_directory_path() / ("d" + std::to_string(getpid()) + "_" + std::to_string(n));
    };
    std::vector<std::string> comandos;
    for (std::size_t n = 0; n < std::size(kCases); ++n) {
        std::ofstream(doc(n)) << "pedidos = 1001\n" << kCases[n].text;
        comandos.push_back("certificate " + kBrestova + " " + doc(n).string());
    }
    const auto impressos = Certificates(comandos);
    ASSERT_EQ(impressos.size(), comandos.size());
    for (std::size_t n = 0; n < std::size(kCases); ++n) {
        const Case& c = kCases[n];
        SCOPED_TRACE(c.name);
        std::filesystem::remove(doc(n));
        EXPECT_EQ(impressos[n].status, 2);
        EXPECT_EQ(impressos[n].err.rfind("erp-host: " + doc(n).string() + ":" + c.line + ": " + c.message, 0), 0u)
            << impressos[n].err;
    }
}

// The plants' compact exports on their demo documents: the document prints whole, no cell refused and none
// cut at the page's last column. One test a document, so a loaded machine spreads them.
struct CompactCase {
    const char* name;
    std::string args;
    int coluna;  // of the page: a line reaching it may have been cut
    int linha;
    std::string texto;       // the line, from its first non-blank character
    std::string saida = "";  // found in the output besides
};
const CompactCase kCompactCases[] = {
    {"Vastrel guide, the alternative footer of the demo company", "ex_ImpressaoGuiaTransitoVastrel vastrel-guia", 157,
     14, "OBS : CARGA LACRADA NA EXPEDICAO.", "ORVANTO - S.I.F 1234"},
    {"Orvanto guide", "ex_impressao_guia_transito_orvanto vastrel-guia", 157, 17, "TRANSPORTE EM VEICULO FRIGORIFICO."},
    {"Orvanto certificate of 11 items: finished on page 2",
     "ex_impressao_certificado_sanitario_orvanto "
     "orvanto-certificado",
     157, 12, "CARNE BOVINA CONGELADA LOTE 01", "FINALIZADO"},
    {"Galdrin guide: the order's note beside the memo, the memo given back",
     "ex_impressao_guia_transito_galdrin "
     "galdrin-guia",
     157, 19, "TRANSPORTE EM VEICULO FRIGORIFICO. PRODUTO MANTIDO A -18 GRAUS",
     "observacaoCorpo=CARGA LACRADA NA EXPEDICAO.\\nTRANSPORTE EM VEICULO FRIGORIFICO.\n"},
    {"Vastrel Mirvolt guide", "ex_impressao_guia_transito_vastrel_mirvolt mirvolt-guia", 157, 14,
     "OBS : TRANSPORTE EM VEICULO FRIGORIFICO.", "FRIGORIFICO DEMO LTDA - MIRVOLT"},
    {"loose guide", "ex_impressao_guia_transito_avulso_hollvard avulso", 136, 15,
     "OBS:CARGA LACRADA NA EXPEDICAO." + std::string(95, 'X')},
    {"loose certificate", "ex_impressao_certificado_sanitario_avulso_hollvard avulso", 136, 14,
     "CARGA LACRADA NA EXPEDICAO." + std::string(99, 'X')},
    // On relatorio2 (134 columns) the observation's pieces and the block's lines end on column 134.
    {"Dunmaris certificate: the third piece of the observation whole", "30 dunmaris-certificado", 135, 16,
     "DO E LIBERADO PELO SIF 1234, MANTIDO CONGELADO A", "CONGELADO A\n"},
    {"Dunmaris guide: the whole document's rows, the block after them", "31 dunmaris-guia", 135, 16,
     "Obs:CARGA LACRADA NA EXPEDICAO", "13001 a 13002"},
    {"Dunmaris Norte certificate: each invoice on its page", "32 dunmarisnorte-certificado", 135, 11, "DIANTEIRO",
     "13002"},
    {"Dunmaris Norte guide: the memo's lines, the memo given back", "33 dunmarisnorte-guia", 135, 14, "OBS: CARGA",
     "observacaoCorpo=CARGA LACRADA NA EXPEDICAO.\\nTRANSPORTE EM VEICULO FRIGORIFICO.\n"},
    {"Hollvard certificate: the block of the memo and the order's observation", "34 hollvard-certificado", 135, 15,
     "Obs:PRODUTO INSPECIONADO. PEDIDO 1004X", "CAMINHAO BAU PLACA: ABC1D23"},
    {"Hollvard guide", "35 hollvardbeef-guia", 135, 12, "DIANTEIRO", "L-778 / S.I.F 1234"},
    // The single-routine layouts of Nuvendo, Zenthari, Selvardo and Dorvanel, with the page properties they set.
    {"Nuvendo certificate of 11 items: page 1 goes on beside its 10th", "36 nuvendo-certificado", 157, 24,
     "CARNE BOVINA CONGELADA LOTE 10", "relatorio2=50x134 Seis S17cpp\n"},
    {"Nuvendo guide: the memo's lines justified, the memo given back", "37 nuvendo-guia", 135, 20, "OBS:   CARGA",
     "observacaoCorpo=CARGA LACRADA NA EXPEDICAO.\\nTRANSPORTE EM VEICULO FRIGORIFICO.\n"},
    {"Nuvendo Para certificate: the third piece and the order's observation", "38 nuvendo-para-certificado", 135, 21,
     "DO E LIBERADO PELO SIF 1234, MANTIDO CONGELADO A PRODUTO MANTIDO A -18 GRAUS", "MERCADO DO NORTE LTDA"},
    {"Nuvendo Para guide of 15 items, the transfer split", "39 nuvendo-para-guia", 135, 15,
     "CARNE BOVINA CONGELADA LOTE 01", "FRIGORIFICO TRANSFERENCIA LTDA"},
    {"Zenthari certificate: 44 lines by 94 columns, the billing date", "40 zenthari-certificado", 95, 12,
     "CARNE BOVINA CONGELADA LOTE 01", "relatorio1=44x94 Seis S10cpp\n"},
    {"Selvardo guide: the transfer cells", "41 selvardo-guia", 135, 18,
     "OBS:   CARGA LACRADA NA EXPEDICAO. PRODUTO MANTIDO A -18 GRAUS", "MARCA TRANSFERENCIA"},
    {"Dorvanel guide: 68 lines at 8 lines per inch, the page properties", "42 dorvanel-guia", 135, 23, "OBS: CARGA",
     "relatorio2=68x134 Oito S17cpp\n"},
};

void PrintTo(const CompactCase& c, std::ostream* out) {
    *out << c.name;
}

class CompactExports : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactExports, PrintTheirDemoDocuments) {
    const CompactCase& c = GetParam();
    Outcome r = Certificate("certificate " + c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The page follows the variables, whose last lines tell the reports' geometry.
    const std::size_t last = std::max(r.out.find("relatorio1="), r.out.find("\nrelatorio2=") + 1);
    ASSERT_NE(r.out.find("relatorio1="), std::string::npos);
    const std::string page = r.out.substr(r.out.find('\n', last) + 1);
    const std::string line = Line(page, c.linha);
    EXPECT_EQ(line.substr(std::min(line.find_first_not_of(' '), line.size())).substr(0, c.texto.size()), c.texto);
    EXPECT_NE(r.out.find(c.saida), std::string::npos);
    std::istringstream lines(page);
    for (std::string l; std::getline(lines, l);) EXPECT_LT(static_cast<int>(l.size()), c.coluna) << l;
}

INSTANTIATE_TEST_SUITE_P(CertificateCommand, CompactExports, ::testing::ValuesIn(kCompactCases),
                         [](const ::testing::TestParamInfo<CompactCase>& info) {
                             std::string name;
                             for (char ch : std::string(info.param.args))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The full-form transit guides on an edible and an other-products demo, printed to a file: no cell refused
// or past the page, no line reaching the page's last column (where a cell would be cut), the year whole on
// each page's lowest line. Fendari's page is its own: 48 lines, its date block on line 49 taken all the same.
TEST(CertificateCommand, FullFormGuidesPrintTheirDemoDocumentsWhole) {
    struct Caso {
        const char* exporta;
        const char* documento;
        const char* relatorio;  // the page the print leaves
        std::size_t colunas, paginas;
    };
    const Caso casos[] = {
        {"ex_impressao_guia_transito_fendari", "fendari-guia", "48x136 Oito S17cpp", 136, 1},
        {"ex_impressao_guia_transito_fendari", "outros", "48x136 Oito S17cpp", 136, 1},
        {"ex_impressao_guia_transito_brestova", "comestivel", "53x157 Seis S17cpp", 157, 1},
        {"ex_impressao_guia_transito_brestova", "guia-brestova", "53x157 Seis S17cpp", 157, 2},
        {"ex_impressao_guia_transito_brestova_sardovel", "comestivel", "53x157 Seis S17cpp", 157, 1},
        {"ex_impressao_guia_transito_brestova_sardovel", "sardovel-guia", "53x157 Seis S17cpp", 157, 2},
        {"ex_ImpressaoGuiaTransitoBrestovaGaldrin", "comestivel", "53x157 Seis S17cpp", 157, 1},
        {"ex_ImpressaoGuiaTransitoBrestovaGaldrin", "brestova-galdrin-guia", "53x157 Seis S17cpp", 157, 2},
    };
    // Fendari sets its page before the check, so the page stays so when there is nothing to print (the last
    // print).
    const auto impressos = ImprimeInteiras(casos, "ex_impressao_guia_transito_fendari");
    // No line reaches the page's last column, so no cell was cut there.
    for (std::size_t n = 0; n < std::size(casos); ++n) {
        const auto& c = casos[n];
        SCOPED_TRACE(std::string(c.exporta) + " " + c.documento);
        ConfereImpressaoInteira(impressos[n], n, c.relatorio, c.colunas - 1, c.paginas, std::regex(" \\d\\d\\d\\d$"));
    }
    const Outcome& r = impressos.back();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("relatorio1=48x136 Oito S17cpp\n"), std::string::npos);
}

// A guide of two orders stamps only its first row's batches: order 1001's product 1 of the company's SIF.
TEST(CertificateCommand, AGuideMarksOnlyItsFirstRowsBatches) {
    const auto folder = std::filesystem::temp_directory_path() / ("cert_guide_db_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    const std::string env = "KORVA_PASSWORD=demo KORVA_ROLE_PASSWORD=role";
    ASSERT_EQ(Certificate("init --db " + folder.string(), env).status, 0);
    Outcome r =
        Certificate("--db " + folder.string() + " certificate ex_impressao_guia_transito_fendari fendari-guia", env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Marks(folder.string()), "31G\n32G\n33-\n34-\n35-\n36-\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
