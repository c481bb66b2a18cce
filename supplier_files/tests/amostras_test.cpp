// The supplier files of host/demo, each read clean by its layout's reader with the demo's field rows.
#include <cstdlib>

#include "platform/rtl/ansi_file.h"
#include "supplier_files/LayoutConfigurado.h"
#include "supplier_files/LayoutCsv.h"
#include "supplier_files/LayoutErp.h"
#include "supplier_files/LayoutTxt218.h"
#include "supplier_files/LayoutTxt251.h"
#include "supplier_files/tests/leitura_fixture.h"

namespace {

std::string Amostra(const std::string& nome) {
    const char* raiz = std::getenv("ERP_SOURCE_DIR");
    return std::string(raiz ? raiz : ".") + "/host/demo/" + nome;
}

TEST_F(LeituraTest, DemoFilesReadClean) {
    const Campos demo = {{"NUMERO_CAIXA", "XXXXXXXXXX"},
                         {"CODIGO_PRODUTO", "XXXXXX"},
                         {"DATA_PRODUCAO", "DDMMYYYY"},
                         {"PESO", "999999,99"},
                         {"QTDE_PC_CX", "999"}};
    const struct {
        const char* arquivo;
        Leitor leitor;
        const char* formato;  // nullptr: a built-in layout
        size_t linhas;
    } cases[] = {
        {"fornecedor_erp.txt", ImportarLayoutErp, nullptr, 3},
        {"fornecedor_csv.csv", ImportarLayoutCsv, nullptr, 2},
        {"fornecedor_218.txt", ImportarLayoutTxt218, nullptr, 2},
        {"fornecedor_251.txt", ImportarLayoutTxt251, nullptr, 2},
        {"fornecedor_pv.txt", ImportarLayoutPontoVirgula, "P", 2},
        {"fornecedor_fixo.txt", ImportarLayoutFixo, "F", 2},
        {"fornecedor_json.json", ImportarLayoutJson, "J", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arquivo);
        const int layout = c.formato ? Layout(c.formato, demo) : 0;
        const std::string caminho = Amostra(c.arquivo);
        const Resultado r = Ler(c.leitor, LoadWin1252Lines(caminho), c.arquivo, layout, ReadFileBytes(caminho));
        ASSERT_FALSE(r.Falha) << *r.Falha;
        EXPECT_TRUE(lista.Itens.empty());
        ASSERT_EQ(r.Itens.size(), c.linhas);
        EXPECT_EQ(Coluna(r.Itens[0], "CODIGO_PRODUTO_ARQUIVO").AsString(), "00123");
        EXPECT_EQ(Coluna(r.Itens[1], "SEQUENCIAL_PRODUTO").AsDouble(), 502);
        if (c.formato) {
            EXPECT_GT(Coluna(r.Itens[1], "PESO_LIQUIDO").AsDouble(), 20);
        }
    }
}

}  // namespace
