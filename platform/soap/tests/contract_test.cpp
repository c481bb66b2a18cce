#include <memory>

#include "platform/soap/envelope.h"
#include "platform/soap/tests/fixture.h"

#include <gtest/gtest.h>

namespace {

class ContractTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtureTypes(types); }
    TRemotableTypeRegistry types;
};

TEST_F(ContractTest, NewContractHoldsDefaultsAndWritesNothing) {
    Pedido2 p;
    EXPECT_EQ(p.Quantidade(), 0);
    EXPECT_FALSE(p.Ativo());
    EXPECT_EQ(p.Cor(), Cor::Vermelho);
    EXPECT_EQ(p.Item(), nullptr);
    EXPECT_EQ(p.Data(), nullptr);
    EXPECT_TRUE(p.Itens().empty());
    EXPECT_FALSE(p.Quantidade_Specified());
    EXPECT_EQ(ShapeOf(&p, types), "pedido");
}

TEST_F(ContractTest, AssigningMarksSpecifiedWhateverTheValue) {
    Pedido2 p;
    p.SetTexto("");
    p.SetQuantidade(0);
    p.SetAtivo(false);
    p.SetCor(Cor::Vermelho);
    p.SetItem(nullptr);
    p.SetNumeros({});
    EXPECT_TRUE(p.Texto_Specified());
    EXPECT_EQ(ShapeOf(&p, types), "pedido{Ativo=false;Cor=Vermelho;Item=nil;Numeros;Quantidade=0;Texto}");
    p.SetQuantidade(7);
    p.SetQuantidade(0);
    EXPECT_TRUE(p.Quantidade_Specified());
}

TEST_F(ContractTest, RequiredElementsAreAlwaysWritten) {
    Reserva2 r;
    Pedido2 p;
    p.SetItem(new Item2);
    EXPECT_EQ(ShapeOf(&p, types), "pedido{Item}");
    // Reserva has only required elements: defaults are written, an absent nillable object as nil and an
    // absent date-time that may not be nil as an empty element.
    TInvokableClassRegistry inv;
    RegisterFixturePort(inv, true);
    const soap::PortInfo reserva_port{
        "IReserva", "", {{"Reservar", soap::SimpleType(soap::Kind::Int), {{"r", soap::ContractType<Reserva2>()}}}}};
    inv.RegisterInterface(reserva_port, kPortNs, "utf-8");
    inv.RegisterInvokeOptions(reserva_port, ioDocument);
    const Reserva2* arg = &r;
    const void* args[] = {&arg};
    std::string xml = soap::WriteRequest(*inv.Find(reserva_port), reserva_port.methods[0], args, types);
    EXPECT_EQ(BodyShape(xml), "Reservar{r{Data;Nome;Numero=0;Pedido=nil}}");
}

// Records destruction order, and checks that the owner's slot was cleared before the item dies.
struct Trace {
    std::vector<std::string> log;
};
class TracedItem : public Item2 {
public:
    TracedItem(Trace& t, std::string n, const Pedido2* owner = nullptr, std::size_t slot = 0)
        : FTrace(t), FName(std::move(n)), FOwner(owner), FSlot(slot) {}
    ~TracedItem() override {
        bool cleared = !FOwner || FOwner->Itens()[FSlot] == nullptr;
        FTrace.log.push_back(FName + (cleared ? "" : "(slot not cleared)"));
    }

private:
    Trace& FTrace;
    std::string FName;
    const Pedido2* FOwner;
    std::size_t FSlot;
};

TEST_F(ContractTest, DestroyingFreesArraysFirstThenObjectsEachOnce) {
    Trace trace;
    auto p = std::make_unique<Pedido2>();
    p->SetItem(new TracedItem(trace, "Item"));
    p->SetItens(
        {new TracedItem(trace, "Itens[0]", p.get(), 0), nullptr, new TracedItem(trace, "Itens[2]", p.get(), 2)});
    p->SetPeso(new TXSDecimal("1.5"));
    p->SetData(new TXSDateTime("2024-01-01T00:00:00"));
    auto* nested = new TracedItem(trace, "Itens[0].Valor owner");
    nested->SetValor(new TXSDecimal("2"));
    p->SetNumeros({1, 2, 3});
    delete p->Item();  // a caller replacing an object disposes of the old one itself
    p->SetItem(nested);
    trace.log.clear();
    p.reset();
    EXPECT_EQ(trace.log, (std::vector<std::string>{"Itens[0]", "Itens[2]", "Itens[0].Valor owner"}));
}

TEST_F(ContractTest, SecondAssignmentLeavesTheFirstObjectToTheCaller) {
    Pedido2 p;
    auto first = std::make_unique<Item2>();
    p.SetItem(first.get());
    p.SetItem(new Item2);
    first->SetNome("still alive");
    EXPECT_EQ(first->Nome(), "still alive");
}

TEST_F(ContractTest, RegistryResolvesToTheTypeClassRegisteredFirst) {
    EXPECT_EQ(types.FindClass("Pedido", kFixtureNs), &Pedido2::StaticClassInfo());
    EXPECT_EQ(types.FindClass("Pedido", kItemNs), nullptr);
    EXPECT_EQ(types.FindClass("Item", kItemNs), &Item2::StaticClassInfo());
    std::string ns, name;
    ASSERT_TRUE(types.ClassToURI(Pedido::StaticClassInfo(), ns, name));
    EXPECT_EQ(name, "Pedido");
    EXPECT_EQ(ns, kFixtureNs);
    // The element class is an empty subclass: it shows its type class's elements.
    EXPECT_EQ(&Pedido::StaticClassInfo().Elements(), &Pedido2::StaticClassInfo().Elements());
    EXPECT_TRUE(Pedido::StaticClassInfo().InheritsFrom(Pedido2::StaticClassInfo()));
}

TEST_F(ContractTest, ItemNamesAreRegisteredRightAfterTheirClass) {
    auto classes = types.Classes();
    auto props = types.ExternalPropNames();
    std::vector<std::string> pedido_props;
    for (const auto& p : props) {
        if (p.info == &Pedido2::StaticClassInfo()) pedido_props.push_back(p.prop + " " + p.options);
    }
    EXPECT_EQ(pedido_props,
              (std::vector<std::string>{"Cores [ArrayItemName=\"Cor\"]", "Itens [ArrayItemName=\"Item\"]",
                                        "Numeros [ArrayItemName=\"int\"]", "Valores [ArrayItemName=\"anyType\"]"}));
    EXPECT_EQ(types.ArrayItemName(Pedido::StaticClassInfo(), "Itens"), "Item");
}

TEST_F(ContractTest, RegisteringTwiceRegistersOnce) {
    const auto classes = types.Classes().size();
    const auto infos = types.Infos().size();
    const auto props = types.ExternalPropNames().size();
    RegisterFixtureTypes(types);
    EXPECT_EQ(types.Classes().size(), classes);
    EXPECT_EQ(types.Infos().size(), infos);
    EXPECT_EQ(types.ExternalPropNames().size(), props);
    EXPECT_EQ(classes, 8u);  // four types, each with its element class
    EXPECT_EQ(infos, 7u);
}

TEST(EnumInfo, NamesAreTheWireTextsInOrder) {
    const soap::EnumInfo& cor = TypeInfo_Cor();
    EXPECT_EQ(cor.names, (std::vector<std::string>{"Vermelho", "Verde", "Poupança"}));
    EXPECT_EQ(cor.Find("Poupança"), 2);
    EXPECT_EQ(cor.Find("verde"), -1);
    EXPECT_EQ(TypeInfo_Situacao2().Find("Pendente"), 1);
}

}  // namespace
