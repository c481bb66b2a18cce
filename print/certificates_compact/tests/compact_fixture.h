#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/strutils.h"
#include "platform/textreport/document.h"
#include "testkit/certificate_form.h"
#include "testkit/host_fixture.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

// A shipment of order 10 of company 1 (SIF 1234) with edible products, left as key 0 of the key list, one
// batch of the company's SIF and one of another; the test form on a page as large as the host's.
class CompactTest : public testkit::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        auto& s = fresh.Session();
        testkit::certificado::InsereRemessa(s);
        for (const char* sql : {
                 "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 10)",
                 "INSERT INTO KORVA.CONFIG_KORVA (CALCULO_FATURAMENTO) VALUES ('METODO_A')",
             })
            s.Execute(sql);
        for (auto* r : {&form.Relatorio1, &form.Relatorio2}) {
            r->SetTamanhoQteLinhas(53);
            r->SetTamanhoQteColunas(157);
        }
        form.Empresa.Data = {{{"CIDADE", "CHAPECO - SC"}, {"NOME_EMPRESA", "FRIGORIFICO"}}};
        form.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "1"}, {"SOMA_FRETE_NOTA", "0"}}};
        form.NumeroDocumento = 77;
        form.QuantidadeRegistros = 2;
        // What the host keeps from its last print: the rows' consignee and destination, so a document to
        // them goes to one consignee.
        form.ConsAnterior = "CLIENTE";
        form.DestAnterior = "DESTINO";
    }

    void MetodoC(bool sim) {
        fresh.Session().Execute(std::string("UPDATE KORVA.CONFIG_KORVA SET CALCULO_FATURAMENTO = '") +
                                (sim ? "METODO_C" : "METODO_A") + "'");
    }

    // n rows of order 10: row i is "Pi" weighing i, quantity 1, the same consignee and destination.
    void Linhas(int n) {
        form.Itens.Data.clear();
        for (int i = 1; i <= n; ++i)
            form.Itens.Data.push_back({{"SEQUENCIAL_PEDIDO", "10"},
                                       {"DESCRICAO", "P" + std::to_string(i)},
                                       {"PESO", std::to_string(i)},
                                       {"QUANTIDADE", "1"},
                                       {"NATUREZA_VOLUME", "CX"},
                                       {"NOTAS", "N" + std::to_string(i)},
                                       {"CONSIGNATARIO", "CLIENTE"},
                                       {"DESTINO", "DESTINO"},
                                       {"REMETENTE", "REMETENTE"},
                                       {"EMBARCADOR", "EMBARCADOR"},
                                       {"PONTO_EMBARQUE", "CHAPECO"},
                                       {"MARCA", "MARCA"},
                                       {"ESTABELECIMENTO_ORIGEM", ""},
                                       {"SIF", "1234"},
                                       {"PLACA_VEICULO", "ABC1234"},
                                       {"MEIO_TRANSPORTE", "CAMINHAO"},
                                       {"NUMERO_LACRE", "L1"},
                                       {"CIDADE", "CHAPECO"},
                                       {"producao_validade_produto", ""}});
        form.Itens.First();
    }

    // Runs a print on an open report and gives the pages of relatorio1 (relatorio2 when asked) as text.
    template <class Fn>
    std::vector<std::string> Imprime(Fn&& imprime, bool relatorio2 = false) {
        for (auto* r : {&form.Relatorio1, &form.Relatorio2}) {
            if (r->Aberto()) r->DESCARTAR();
            r->ABRIR();
        }
        TDadosImpressaoCertificado* variavel = &form;
        imprime(&variavel);
        auto paginas = textreport::TextPages((relatorio2 ? form.Relatorio2 : form.Relatorio1).Documento());
        while (!paginas.empty() && paginas.back().empty()) paginas.pop_back();  // the page a break left open
        return paginas;
    }

    testkit::certificado::Form form;
    testkit::ScriptedUser user;
};

// Line n of a page (from 1).
inline std::string Linha(const std::string& pagina, int n) {
    std::istringstream in(pagina);
    std::string l;
    for (int i = 1; i <= n; ++i)
        if (!std::getline(in, l)) return "";
    return l;
}

// The text of a page from a line and column (both from 1), as many characters as asked, blanks trimmed
// at the right.
inline std::string Em(const std::string& pagina, int linha, int coluna, int tamanho) {
    return TrimRight(Copy(Linha(pagina, linha), coluna, tamanho));
}

// The body of a page: per line from `base`, '#' an item, '*' a star line, 'O' a line with "Obs:", 'X' a
// line of "X" (the end of a block), 'o' other text, '.' nothing.
inline std::string Corpo(const std::string& pagina, int base, int linhas, int coluna) {
    std::string out;
    for (int l = base; l < base + linhas; ++l) {
        const std::string t = Em(pagina, l, coluna, 130);
        out += t.empty()                                           ? '.'
               : t[0] == 'P' && t.size() > 1 && isdigit(t[1])      ? '#'
               : t.rfind("****", 0) == 0                           ? '*'
               : t.find("Obs:") != std::string::npos               ? 'O'
               : t.size() >= 4 && t.substr(t.size() - 4) == "XXXX" ? 'X'
                                                                   : 'o';
    }
    return out;
}

// n characters of the alphabet over and over, so every piece of a text shows where it starts.
inline std::string Alfabeto(int n) {
    std::string texto;
    for (int i = 0; i < n; ++i) texto += static_cast<char>('a' + i % 26);
    return texto;
}
