#include "platform/soap/describe.h"

#include <algorithm>
#include <memory>

#include "platform/soap/tests/fixture.h"

#include <gtest/gtest.h>

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Describe, ListsPortsClassesInfosAndItemNamesInRegistrationOrder) {
    TInvokableClassRegistry inv;
    TRemotableTypeRegistry types;
    RegisterFixturePort(inv, true);
    RegisterFixtureTypes(types);
    const auto lines = soap::Describe(inv, types);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "port IPedidos {00000000-0000-0000-0000-000000000001} ns=" + kPortNs +
                            " encoding=utf-8 style=document action=" + kPortNs + "IPedidos/%operationName%");
    EXPECT_EQ(lines[1],
              "operation IPedidos.Enviar flags=5 action=" + kPortNs + "IPedidos/Enviar [ReturnName=\"EnviarResult\"]");
    EXPECT_EQ(lines[2], "param IPedidos.Enviar.pedido flags=4 [Namespace=\"" + kFixtureNs + "\"]");
    EXPECT_EQ(lines[3], "param IPedidos.Enviar.ids flags=4 [Namespace=\"" + kArraysNs + "\", ArrayItemName=\"int\"]");
    // A parameter registered without a namespace has no options, and the line ends after its flags.
    EXPECT_EQ(lines[4], "param IPedidos.Enviar.nota flags=4");
    for (const std::string& line : std::vector<std::string>{
             "class " + kItemNs + " Item Item2",
             "element Item2.Valor decimal flags=1",
             "class " + kItemNs + " Item Item of Item2",
             "element Pedido2.Bytes bytes flags=1",
             "element Pedido2.Cores ArrayOfCor flags=5",
             "element Pedido2.Item Item2 flags=5",
             "element Pedido2.Repetido ArrayOfstring flags=3",
             "element Pedido2.Documento xml flags=5",
             "element Pedido2.Octeto unsignedByte flags=1",
             "element Reserva2.Numero int flags=0",
             "enum " + kFixtureNs + " Cor Cor Vermelho Verde Poupança",
             "array " + kArraysNs + " ArrayOfanyType ArrayOfanyType anyType item=anyType",
             "array " + kItemNs + " ArrayOfItem ArrayOfItem Item2 item=Item",
             "item Pedido2.Itens [ArrayItemName=\"Item\"]",
         }) {
        EXPECT_TRUE(Has(lines, line)) << line;
    }
    // Sections follow one another: every class line before the first array or enumeration, items last.
    auto first = [&](const char* word) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(word, 0) == 0; });
    };
    EXPECT_LT(first("class "), first("enum "));
    EXPECT_LT(first("enum "), first("item "));
    EXPECT_EQ(lines.back().rfind("item ", 0), 0u);
}

TEST(Dump, ShowsWrittenElementsIndentedWithTheirWireText) {
    Pedido2 pedido;
    pedido.SetAtivo(false);
    pedido.SetBytes({'a', 'b', 'c'});
    pedido.SetCor(Cor::Poupança);
    pedido.SetData(new TXSDateTime("2024-03-01T10:20:30.5-03:00"));
    pedido.SetItem(nullptr);
    auto* item = new Item2;
    item->SetNome("a \"b\"\\c\n\r\t");
    pedido.SetItens({item, nullptr});
    pedido.SetMedida(0.1);
    pedido.SetNumeros({7, -2});
    pedido.SetPeso(new TXSDecimal("12.50"));
    pedido.SetTotal(1LL << 40);
    pedido.SetValores({soap::AnyValue(), soap::AnyValue(std::string("x")), soap::AnyValue(3)});
    EXPECT_EQ(soap::Dump(pedido),
              "ROOT Pedido2\n"
              "  Ativo = false\n"
              "  Bytes = base64:YWJj\n"
              "  Cor = Poupança\n"
              "  Data = 2024-03-01T10:20:30.5-03:00\n"
              "  Item = nil\n"
              "  Itens [2]\n"
              "    [0] Item2\n"
              "      Nome = \"a \\\"b\\\"\\\\c\\n\\r\\t\"\n"
              "    [1] = nil\n"
              "  Medida = 0.1\n"
              "  Numeros [2]\n"
              "    [0] = 7\n"
              "    [1] = -2\n"
              "  Peso = 12.5\n"
              "  Total = 1099511627776\n"
              "  Valores [3]\n"
              "    [0] = empty\n"
              "    [1] = \"x\"\n"
              "    [2] = 3\n");
}

TEST(Dump, WritesEveryRequiredElementAndNamesTheObjectsOwnClass) {
    Reserva2 reserva;
    EXPECT_EQ(soap::Dump(reserva), "ROOT Reserva2\n  Data = nil\n  Nome = \"\"\n  Numero = 0\n  Pedido = nil\n");
    RetornoOfPedido2 retorno;
    retorno.SetObjeto(new Pedido);
    EXPECT_EQ(soap::Dump(retorno), "ROOT RetornoOfPedido2\n  Objeto Pedido\n");
}

}  // namespace
