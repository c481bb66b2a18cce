// Every certificate export on every demo document of its form, and the reference invoice on every demo
// invoice, printed through erp-host and compared whole (status, standard output, standard error, the
// invoice's file) with the prints kept in tests/prints/. Today's date and the time of day are the only
// values that move between runs; they are written as {DIA}, {MES}, {ANO} and {HORA} on both sides.
//
// ERP_PRINTS_UPDATE=1 writes the files anew instead of comparing: a deliberate change of a print updates
// them in the same commit. ERP_PRINTS_HOST names another erp-host to print with (an earlier build's,
// with its libraries beside it); the build's own by default.

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/erp_host/certificate_document.h"
#include "host/erp_host/tests/run_command.h"
#include "testkit/export_list.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The exports of the libraries' export lists: recvpatch's certificates and guides, prodpatch's invoice prints.
std::vector<std::string> Exportadas(const char* lista, std::initializer_list<std::string_view> formas) {
    std::vector<std::string> nomes;
    for (const auto& e : testkit::ExportsOfForm(lista, formas)) nomes.push_back(e.Name);
    return nomes;
}
const std::vector<std::string> kCertificados = Exportadas(RECVPATCH_EXPORTS, {"certificado", "avulso"});
const std::vector<std::string> kLoose = Exportadas(RECVPATCH_EXPORTS, {"avulso"});
// Exports kept on their own demo documents (and the order without products) only, so their prints stay
// small; those documents are not printed by the other exports.
struct DocumentosProprios {
    const char* exporta;
    std::vector<std::string> documentos;
};
const DocumentosProprios kProprios[] = {
    {"ex_impressao_certificado_sanitario_brestova_sardovel", {"sardovel-comestivel", "sardovel-outros"}},
    {"ex_impressao_certificado_sanitario_brestova_ventrosa", {"ventrosa-comestivel", "ventrosa-outros"}},
    {"ex_ImpressaoCertificadoSanitarioBrestovaGaldrin", {"brestova-galdrin-comestivel", "brestova-galdrin-outros"}},
    {"ex_impressao_certificado_sanitario_kavrende", {"kavrende-comestivel", "kavrende-outros"}},
    {"ex_impressao_certificado_sanitario_ostrevil", {"ostrevil-comestivel", "ostrevil-outros"}},
    {"ex_impressao_guia_transito_fendari", {"fendari-guia"}},
    {"ex_impressao_guia_transito_brestova", {"guia-brestova"}},
    {"ex_impressao_guia_transito_brestova_sardovel", {"sardovel-guia"}},
    {"ex_ImpressaoGuiaTransitoBrestovaGaldrin", {"brestova-galdrin-guia"}},
    {"ex_impressao_certificado_sanitario_nuvendo", {"nuvendo-certificado"}},
    {"ex_impressao_guia_transito_nuvendo", {"nuvendo-guia"}},
    {"ex_impressao_certificado_sanitario_nuvendo_para", {"nuvendo-para-certificado"}},
    {"ex_impressao_guia_transito_nuvendo_para", {"nuvendo-para-guia"}},
    {"ex_impressao_certificado_sanitario_zenthari", {"zenthari-certificado"}},
    {"ex_impressao_guia_transito_selvardo", {"selvardo-guia"}},
    {"ex_impressao_guia_transito_dorvanel", {"dorvanel-guia"}},
};

// Whether the kept prints of an export hold a demo document.
bool Imprime(const std::string& exporta, const std::string& documento) {
    for (const auto& p : kProprios) {
        const bool proprio = std::find(p.documentos.begin(), p.documentos.end(), documento) != p.documentos.end();
        if (exporta == p.exporta) return proprio || documento == "sem-produtos";
        if (proprio) return false;
    }
    return true;
}

const char* const kNotas[] = {"1", "2", "3", "4", "5", "6", "7"};
const std::vector<std::string> kNotasExportadas = Exportadas(PRODPATCH_EXPORTS, {"nota"});

fs::path Pasta() {
    return fs::path(std::getenv("ERP_SOURCE_DIR")) / "host/erp_host/tests/prints";
}

std::string Host() {
    const char* v = std::getenv("ERP_PRINTS_HOST");
    return v && *v ? v : ERP_HOST_PATH;
}

bool Atualiza() {
    const char* v = std::getenv("ERP_PRINTS_UPDATE");
    return v && std::string(v) == "1";
}

std::string Le(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A scratch folder of the test process.
class Rascunho {
public:
    explicit Rascunho(const std::string& nome)
        : FPasta(fs::temp_directory_path() / ("erp_prints_" + nome + "_" + std::to_string(getpid()))) {
        fs::remove_all(FPasta);
        fs::create_directories(FPasta);
    }
    ~Rascunho() { fs::remove_all(FPasta); }
    fs::path operator/(const std::string& nome) const { return FPasta / nome; }

private:
    fs::path FPasta;
};

std::string Secao(int status, const std::string& out, const std::string& err) {
    return "status " + std::to_string(status) + "\n-- out\n" + out + "\n-- err\n" + err;
}

// erp-host on a fresh demo database for each command line: status, standard output and standard error as one
// section each. The build's erp-host prints them as one batch (the libraries started once); another one
// (ERP_PRINTS_HOST) once each, since an earlier build may have no batch.
std::vector<std::string> Executa(const Rascunho& r, const std::vector<std::string>& linhas) {
    const std::string ambiente = "env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD ";
    std::vector<std::string> secoes;
    if (Host() != ERP_HOST_PATH) {
        const std::string err = (r / "err").string();
        for (const auto& args : linhas) {
            const auto run = erp_host_test::RunCommand(ambiente + Host() + " " + args + " 2>" + err);
            secoes.push_back(Secao(run.status, run.output, Le(err)));
        }
        return secoes;
    }
    const std::string lista = (r / "lista").string();
    {
        std::ofstream f(lista);
        for (const auto& args : linhas) f << args << "\n";
    }
    const auto run = erp_host_test::RunCommand(ambiente + Host() + " batch " + lista + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream estados(run.output);
    int n = 0, status = 0;
    while (estados >> n >> status) {
        const std::string saida = lista + "." + std::to_string(n);
        secoes.push_back(Secao(status, Le(saida + ".out"), Le(saida + ".err")));
    }
    EXPECT_EQ(secoes.size(), linhas.size()) << run.output;
    return secoes;
}

const char* const kMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// Today's day, month name and year on a line that holds all three, or the day and month on one line and the
// year alone on the next (a form whose year box sits below): the footers' date of today. The month name and
// the blanks after it become one placeholder and a blank, since the year's column is fixed.
std::string SemDataDeHoje(const std::string& texto) {
    const std::time_t agora = std::time(nullptr);
    std::tm hoje{};
    localtime_r(&agora, &hoje);
    char dia[3], ano4[5], ano2[3];
    std::strftime(dia, sizeof dia, "%d", &hoje);
    std::strftime(ano4, sizeof ano4, "%Y", &hoje);
    std::strftime(ano2, sizeof ano2, "%y", &hoje);
    const std::regex mes(std::string(kMeses[hoje.tm_mon]) + " *");
    const std::regex d(std::string("\\b") + dia + "\\b");
    const std::regex a4(std::string("\\b") + ano4 + "\\b");
    const std::regex a2(std::string("\\b") + ano2 + "\\b");
    const std::regex ano_sozinho(std::string(" *(") + ano4 + "|" + ano2 + ") *");
    std::vector<std::string> linhas;
    std::istringstream in(texto);
    for (std::string linha; std::getline(in, linha);) linhas.push_back(linha);
    std::string out;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        std::string& linha = linhas[i];
        if (std::regex_search(linha, mes) && std::regex_search(linha, d)) {
            const bool ano_aqui = std::regex_search(linha, a4) || std::regex_search(linha, a2);
            const bool ano_abaixo = i + 1 < linhas.size() && std::regex_match(linhas[i + 1], ano_sozinho);
            if (ano_aqui || ano_abaixo) {
                linha = std::regex_replace(linha, mes, "{MES} ");
                linha = std::regex_replace(linha, d, "{DIA}");
                linha = std::regex_replace(linha, a4, "{ANO}");
                linha = std::regex_replace(linha, a2, "{ANO}");
                if (ano_abaixo) {
                    linhas[i + 1] = std::regex_replace(linhas[i + 1], a4, "{ANO}");
                    linhas[i + 1] = std::regex_replace(linhas[i + 1], a2, "{ANO}");
                }
            }
        }
        out += linha + "\n";
    }
    return out;
}

// Compares the sections with the kept file, or writes it.
void Confere(const std::string& arquivo, const std::string& obtido) {
    const fs::path p = Pasta() / arquivo;
    if (Atualiza()) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << obtido;
        return;
    }
    ASSERT_TRUE(fs::exists(p)) << p << " is missing: run with ERP_PRINTS_UPDATE=1";
    const std::string esperado = Le(p);
    if (esperado == obtido) return;
    // The first line that differs, then the whole print for the diff.
    std::istringstream a(esperado), b(obtido);
    std::string la, lb;
    int n = 1;
    for (; std::getline(a, la) && std::getline(b, lb); ++n)
        if (la != lb) break;
    ADD_FAILURE() << arquivo << " differs from line " << n << ":\n  kept: " << la << "\n  now:  " << lb;
}

class CertificadoGuardado : public ::testing::TestWithParam<std::string> {};

TEST_P(CertificadoGuardado, PrintsEveryDemoDocumentOfItsFormAsKept) {
    const std::string exporta = GetParam();
    const bool avulso = std::find(kLoose.begin(), kLoose.end(), exporta) != kLoose.end();
    Rascunho r(exporta);
    std::vector<std::string> documentos, linhas;
    for (const auto& d : host::DemoCertificateDocuments()) {
        const bool documento_avulso = d.Text.find("form = avulso") != std::string::npos;
        if (avulso != documento_avulso) continue;
        if (!Imprime(exporta, d.Name)) continue;
        documentos.push_back(d.Name);
        linhas.push_back("certificate " + exporta + " " + d.Name);
    }
    const auto secoes = Executa(r, linhas);
    std::string todas;
    for (std::size_t i = 0; i < secoes.size(); ++i) todas += "== " + documentos[i] + "\n" + secoes[i];
    Confere("certificate/" + exporta + ".txt", SemDataDeHoje(todas));
}

INSTANTIATE_TEST_SUITE_P(Exports, CertificadoGuardado, ::testing::ValuesIn(kCertificados),
                         [](const auto& info) { return info.param; });

// No kept print is left of an export the lists no longer name (a layout renamed or removed).
TEST(CertificadoGuardado, KeepsPrintsOfListedExportsOnly) {
    for (const auto& [pasta, exportas] :
         {std::pair{"certificate", &kCertificados}, std::pair{"invoice", &kNotasExportadas}})
        for (const auto& f : fs::directory_iterator(Pasta() / pasta)) {
            const std::string nome = f.path().stem().string();
            EXPECT_NE(std::find(exportas->begin(), exportas->end(), nome), exportas->end()) << f.path();
        }
}

class NotaGuardada : public ::testing::TestWithParam<std::string> {};

// Each invoice print on every demo invoice, the printer set-ups confirmed (Vastrel's after opening too).
TEST_P(NotaGuardada, PrintsEveryDemoInvoiceAsKept) {
    const std::string exporta = GetParam();
    Rascunho r(exporta);
    std::ofstream(r / "script.txt") << "setup ok\nsetup ok\n";
    const auto arquivo = [&](const char* nota) { return (r / ("nota" + std::string(nota) + ".txt")).string(); };
    std::vector<std::string> linhas;
    for (const char* nota : kNotas)
        linhas.push_back("--script " + (r / "script.txt").string() + " print-invoice " + exporta + " " + nota +
                         " --out " + arquivo(nota));
    const auto secoes = Executa(r, linhas);
    std::string todas;
    for (std::size_t n = 0; n < secoes.size(); ++n) {
        const std::string nome = arquivo(kNotas[n]);
        std::string secao = secoes[n] + "-- file\n" + Le(nome);
        // The file's name is the run's; the entry time is the clock's.
        for (std::size_t i; (i = secao.find(nome)) != std::string::npos;) secao.replace(i, nome.size(), "NOTA.txt");
        secao = std::regex_replace(secao, std::regex("\\b\\d\\d:\\d\\d:\\d\\d\\b"), "{HORA}");
        todas += "== " + std::string(kNotas[n]) + "\n" + secao;
    }
    Confere("invoice/" + exporta + ".txt", todas);
}

INSTANTIATE_TEST_SUITE_P(Exports, NotaGuardada, ::testing::ValuesIn(kNotasExportadas),
                         [](const auto& info) { return info.param; });

}  // namespace
