// The look-ups that the modules' statements make on tables that grow with the business (products, their
// history, receipt orders, boxes, imported lines) are each served by an index of the schema, so a list or
// an import does not scan such a table once per row. A module that adds a statement looking rows up on a
// large table adds its key here, and the index to its schema file.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "host/schema/schema_files.h"

#include <gtest/gtest.h>

namespace {

struct Table {
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Keys;  // the primary key, unique constraints and indexes
};

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The DDL's words, without comments and string literals; punctuation as words of its own.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '\'') {
            i = text.find('\'', i + 1);
            if (i == std::string::npos) break;
            ++i;
            words.emplace_back("'");
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#') {
            std::size_t b = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' ||
                                       text[i] == '$' || text[i] == '#' || text[i] == '.'))
                ++i;
            words.push_back(Upper(text.substr(b, i - b)));
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) words.emplace_back(1, c);
            ++i;
        }
    }
    return words;
}

// The names in a parenthesised list starting at words[i] == "(", up to its closing parenthesis.
std::vector<std::string> NameList(const std::vector<std::string>& w, std::size_t& i) {
    std::vector<std::string> names;
    for (++i; i < w.size() && w[i] != ")"; ++i)
        if (w[i] != ",") names.push_back(w[i]);
    return names;
}

std::map<std::string, Table> SchemaTables() {
    std::map<std::string, Table> tables;
    for (const auto& file : host::SchemaFiles()) {
        const std::vector<std::string> w = Words(file.Text);
        for (std::size_t i = 0; i + 3 < w.size(); ++i) {
            if (w[i] != "CREATE") continue;
            std::size_t k = i + 1;
            while (k < w.size() && (w[k] == "GLOBAL" || w[k] == "TEMPORARY" || w[k] == "UNIQUE")) ++k;
            if (w[k] == "TABLE" && k + 2 < w.size() && w[k + 2] == "(") {
                Table& t = tables[w[k + 1]];
                int depth = 0;
                bool item_start = true;
                for (std::size_t j = k + 2; j < w.size(); ++j) {
                    if (w[j] == "(") {
                        ++depth;
                        item_start = depth == 1;
                        continue;
                    }
                    if (w[j] == ")" && --depth == 0) break;
                    if (depth == 1 && w[j] == ",") {
                        item_start = true;
                        continue;
                    }
                    if (depth == 1 && item_start) {
                        item_start = false;
                        if (w[j] != "CONSTRAINT") {
                            t.Columns.push_back(w[j]);
                            continue;
                        }
                    }
                    if (depth == 1 && (w[j] == "KEY" || w[j] == "UNIQUE") && j + 1 < w.size() && w[j + 1] == "(") {
                        ++j;
                        ++depth;
                        t.Keys.push_back(NameList(w, j));
                        --depth;
                    }
                }
            } else if (w[k] == "INDEX" && k + 4 < w.size() && w[k + 2] == "ON" && w[k + 4] == "(") {
                std::size_t j = k + 4;
                tables[w[k + 3]].Keys.push_back(NameList(w, j));
            }
        }
    }
    return tables;
}

struct Lookup {
    const char* statement;
    const char* table;
    std::vector<std::string> columns;  // the leading columns an index must have, in its order
};

const Lookup kLookups[] = {
    // The product list's view, its search, the detail form and its checks.
    {"list: latest block of a product",
     "KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL",
     {"CODIGO_MATERIAL", "ID_HISTORICO_BLOQUEIO_MATERIAL"}},
    {"list: latest technical-sheet revision",
     "KORVA_PCP.REVISAO_FICHA_TECNICA",
     {"SEQUENCIAL_PRODUTO", "ID_REVISAO_FICHA_TECNICA"}},
    {"list: the product's material", "KORVA_MAT.MATERIAL", {"CODIGO_MATERIAL"}},
    {"list: fiscal classification", "KORVA_FIS.CLASSIFICACAO_FISCAL", {"ID_CLASSIFICACAO_FISCAL"}},
    {"list: family and group", "KORVA_MAT.GRUPO", {"CODIGO_FAMILIA", "CODIGO_GRUPO"}},
    {"detail: the product row", "KORVA_VEN.PRODUTO", {"SEQUENCIAL_PRODUTO"}},
    {"detail: code in use, next code", "KORVA_VEN.PRODUTO", {"CODIGO_PRODUTO"}},
    {"import and stock: product of a material", "KORVA_VEN.PRODUTO", {"CODIGO_MATERIAL"}},
    {"detail: GTIN rows", "KORVA_VEN.PRODUTO_EAN", {"SEQUENCIAL_PRODUTO"}},
    {"detail: descriptions per language", "KORVA_VEN.PRODUTO_PCP", {"SEQUENCIAL_PRODUTO"}},
    {"detail: certificate composition", "KORVA_VEN.COMPOSICAO_CERTIFICADO", {"SEQUENCIAL_PRODUTO"}},
    {"detail: child rows before a delete", "KORVA_VEN.CONTA_CORRENTE_PRODUTO", {"SEQUENCIAL_PRODUTO"}},
    {"detail: fiscal changes waiting", "KORVA_VEN.LOG_PRODUTO_FISCAL", {"SEQUENCIAL_PRODUTO"}},
    {"detail: stock of a material", "KORVA_MAT.ESTOQUE", {"CODIGO_MATERIAL"}},
    // The receipt order's list and detail.
    {"order: the order row", "KORVA_VEN.RECEPCAO_PRODUTO", {"ID_RECEPCAO_PRODUTO"}},
    {"order: programmed items", "KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO", {"ID_RECEPCAO_PRODUTO"}},
    {"order: entry forms", "KORVA_VEN.RECEPCAO_FORMA_ENTRADA", {"ID_RECEPCAO_PRODUTO"}},
    {"order: received boxes", "KORVA_VEN.ITEM_RECEPCAO_PRODUTO", {"ID_RECEPCAO_PRODUTO"}},
    {"order: a box received", "KORVA_VEN.ITEM_RECEPCAO_PRODUTO", {"NUMERO_CAIXA"}},
    {"order: consistency of a document", "KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO", {"NUMERO_DOCUMENTO", "SERIE"}},
    {"order: entry invoice of the order", "KORVA_MAT.NOTA_ENTRADA", {"CODIGO_EMPRESA", "NOTA_ENTRADA", "SERIE"}},
    {"order and import: entity by code", "KORVA_VEN.ENTIDADE", {"CODIGO_ENTIDADE"}},
    {"order and import: supplier of an entity", "KORVA_MAT.FORNECEDOR", {"ID_ENTIDADE"}},
    // The supplier-file import.
    {"import: files of an import", "KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO", {"ID_IMPORTACAO_PRODUTO"}},
    {"import: lines of a file", "KORVA_VEN.IMPORTACAO_PRODUTO_ITEM", {"ID_IMPORTACAO_PRODUTO_ARQUIVO"}},
    {"import: duplicate-box check", "KORVA_VEN.IMPORTACAO_PRODUTO_ITEM", {"NUMERO_CAIXA"}},
    {"import: lines of a consistency row", "KORVA_VEN.IMPORTACAO_PRODUTO_ITEM", {"ID_CONSISTENCIA_ITEM_RECEPCAO"}},
    {"import: supplier's material code",
     "KORVA_MAT.MATERIAL_FORNECEDOR",
     {"CODIGO_FORNECEDOR", "CODIGO_MATERIAL_FORNECEDOR"}},
    // The invoice prints.
    {"invoice: items of an invoice", "KORVA_MAT.ITEM_ENTRADA", {"SEQUENCIAL_NOTA_ENTRADA"}},
    {"invoice: the company's highest number (Marvessa)", "KORVA_MAT.NOTA_ENTRADA", {"CODIGO_EMPRESA"}},
    {"invoice numbering: the invoice's ledger rows",
     "KORVA_MAT.CONTA_CORRENTE_ESTOQUE",
     {"SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_MATERIAL"}},
    // The product detail's change history.
    {"detail: changes of a product", "KORVA.PARAMETRO_LOG", {"NOME_TABELA", "CHAVE_TABELA"}},
    {"order: traceability records", "KORVA_PCP.RECEPCAO_ITEM_RASTREADO", {"ID_RECEPCAO_PRODUTO"}},
    {"order: boxes of a traceability record", "KORVA_VEN.ITEM_RECEPCAO_PRODUTO", {"ID_RECEPCAO_ITEM_RASTREADO"}},
};

bool Leads(const std::vector<std::string>& key, const std::vector<std::string>& columns) {
    return key.size() >= columns.size() && std::equal(columns.begin(), columns.end(), key.begin());
}

}  // namespace

TEST(SchemaIndexes, EveryLookupOfTheModulesOnALargeTableHasAnIndex) {
    const std::map<std::string, Table> tables = SchemaTables();
    for (const Lookup& l : kLookups) {
        SCOPED_TRACE(l.statement);
        auto it = tables.find(l.table);
        ASSERT_NE(it, tables.end()) << l.table << " is not in the schema";
        const Table& t = it->second;
        for (const std::string& c : l.columns)
            EXPECT_NE(std::find(t.Columns.begin(), t.Columns.end(), c), t.Columns.end()) << l.table << " has no " << c;
        EXPECT_TRUE(std::any_of(t.Keys.begin(), t.Keys.end(), [&](const auto& key) { return Leads(key, l.columns); }))
            << "no index of " << l.table << " leads with the columns looked up";
    }
}
