#pragma once

// What the layout tests share: the certificate form over a fresh schema with the shipment of the test
// double (order 10 edible, order 20 not), documents of n product rows, the host's page of 157 x 53, and a
// table of documents with the shape of each page's item lines and the cells expected on them.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/textreport/document.h"
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"
#include "testkit/certificate_form.h"
#include "testkit/host_fixture.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace layouts_teste {

using testkit::certificado::Form;

// A text expected at a line and column of a page (1-based); blanks: nothing printed there.
struct CelulaEsperada {
    int pagina, linha, coluna;
    std::string texto;
};

// One document: its set, rows, the memo's length (all 'a'), what else the clerk typed, the shape of the
// item lines page by page ('#' a product, 'x' a fill line, 'o' an observation line, '.' nothing; pages
// apart by '|'), and cells.
struct CasoLayout {
    const char* name;
    bool comestivel;
    int linhas, observacao;
    std::function<void(Form&)> prepara;
    std::string forma;
    std::vector<CelulaEsperada> celulas;
};

// 16/12/2026 at ten in the morning: the day of the print in every test.
inline TDateTime Hoje() {
    return EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
}

class LayoutTest : public testkit::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        testkit::certificado::InsereRemessa(fresh.Session());
    }

    Form& form() { return *FForm; }

    // A form as the clerk leaves it between prints, with the host's page and n rows of order 10 (edible) or
    // 20; row i weighs i and carries its own notes, destination and seal; the observations given go to the
    // first and the last row.
    void Documento(int n, bool comestivel, const std::string& obs_primeira = "", const std::string& obs_ultima = "") {
        FForm = std::make_unique<Form>();
        auto& form = *FForm;
        form.Empresa.Data = {{{"CIDADE", "CHAPECO - SC"}}};
        form.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "1"}}};
        form.NumeroDocumento = 77;
        form.Verificado = true;
        form.Relatorio1.SetTamanhoQteLinhas(53);
        form.Relatorio1.SetTamanhoQteColunas(157);
        for (int i = 1; i <= n; ++i) {
            const std::string s = std::to_string(i);
            form.Itens.Data.push_back({{"SEQUENCIAL_PEDIDO", comestivel ? "10" : "20"},
                                       {"SEQUENCIAL_PRODUTO", "1"},
                                       {"DESCRICAO", "P" + s},
                                       {"PESO", s},
                                       {"QUANTIDADE", "1"},
                                       {"NATUREZA_VOLUME", "CX"},
                                       {"NOTAS", "N" + s},
                                       {"CONSIGNATARIO", "CLIENTE"},
                                       {"DESTINO", "DESTINO" + s},
                                       {"REMETENTE", "REMETENTE"},
                                       {"EMBARCADOR", "EMBARCADOR"},
                                       {"PONTO_EMBARQUE", "CHAPECO - SC"},
                                       {"MARCA", "MARCA"},
                                       {"ESTABELECIMENTO_ORIGEM", ""},
                                       {"SIF", "1234"},
                                       {"PLACAS", "ABC1234/REB5678"},
                                       {"PLACA_VEICULO", "ABC1234"},
                                       {"NUMERO_LACRE", "L" + s},
                                       {"DATA_EMISSAO", "46000"},  // 09/12/2025
                                       {"OBSERVACAO_CERTIFICADO", i == 1   ? obs_primeira
                                                                  : i == n ? obs_ultima
                                                                           : ""},
                                       {"CODIGO_EMPRESA", "1"}});
        }
        form.Itens.First();
    }

    std::vector<std::string> Imprime(const LayoutFormularioCompleto& layout) {
        auto& form = *FForm;
        if (form.Relatorio1.Aberto()) form.Relatorio1.DESCARTAR();
        form.Relatorio1.ABRIR();
        TDadosImpressaoCertificado* variavel = &form;
        ImprimeFormularioCompleto(&variavel, layout);
        return textreport::TextPages(form.Relatorio1.Documento());
    }

    // The text from a line and column of a page, blank-padded to the length asked.
    static std::string Em(const std::vector<std::string>& paginas, int pagina, int linha, int coluna, size_t tamanho) {
        std::string l;
        if (pagina >= 1 && pagina <= static_cast<int>(paginas.size())) {
            std::istringstream in(paginas[pagina - 1]);
            for (int i = 1; i <= linha; ++i)
                if (!std::getline(in, l)) {
                    l.clear();
                    break;
                }
        }
        // Columns count characters; the length asked is in bytes of the expected text.
        size_t at = 0;
        for (int c = 1; c < coluna && at < l.size(); ++c) do
                ++at;
            while (at < l.size() && (static_cast<unsigned char>(l[at]) & 0xC0) == 0x80);
        l = at < l.size() ? l.substr(at) : "";
        l.resize(tamanho, ' ');
        return l;
    }

    static std::string Forma(const std::vector<std::string>& paginas, const ConjuntoCertificado& s) {
        std::string out;
        for (int p = 1; p <= static_cast<int>(paginas.size()); ++p) {
            if (p > 1) out += "|";
            for (int l = s.PrimeiraLinha; l < s.PrimeiraLinha + s.Capacidade; ++l) {
                const char t = Em(paginas, p, l, s.ColunaDescricao + s.ColunaBase, 1)[0];
                out += t == ' ' ? '.' : t == 'P' ? '#' : t == 'x' ? 'x' : 'o';
            }
        }
        return out;
    }

    // Prints each document of the table and compares its shape and cells; the memo is 'a' repeated.
    template <std::size_t K>
    void Confere(const LayoutFormularioCompleto& layout, const CasoLayout (&casos)[K]) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.name);
            rtl::ScopedClock relogio(Hoje());
            Documento(c.linhas, c.comestivel);
            if (c.observacao > 0) form().Observacao.Lines = {std::string(c.observacao, 'a')};
            if (c.prepara) c.prepara(form());
            const auto paginas = Imprime(layout);
            if (!c.forma.empty()) {
                EXPECT_EQ(Forma(paginas, c.comestivel ? layout.Comestivel : layout.Outros), c.forma);
            }
            for (const auto& e : c.celulas)
                EXPECT_EQ(Em(paginas, e.pagina, e.linha, e.coluna, e.texto.size()), e.texto)
                    << "page " << e.pagina << " line " << e.linha << " column " << e.coluna;
        }
    }

    std::unique_ptr<Form> FForm = std::make_unique<Form>();
    testkit::ScriptedUser user;
};

// A clock that strikes midnight after its first reading: 16/12/2026 23:59:59, then 17/12/2026 00:00:01.
inline rtl::ClockFn MeiaNoite() {
    auto leituras = std::make_shared<int>(0);
    return [leituras] {
        return (*leituras)++ == 0 ? EncodeDateTime(2026, 12, 16, 23, 59, 59, 0)
                                  : EncodeDateTime(2026, 12, 17, 0, 0, 1, 0);
    };
}

}  // namespace layouts_teste
