// Zenthari's and Trundale's layouts through their exports, with the host's open invoice as context.

#include <map>
#include <string>

#include "platform/hostapi/nota_entrada.h"
#include "platform/hostapi/owner.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/forms.h"
#include "print/entry_invoice/Ex_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/tests/invoice_fixture.h"

#include <gtest/gtest.h>

namespace {

using invoice_test::InvoicePrint;
using invoice_test::Nota;
using Export = void (*)(hostapi::HostComponent*, TRDprint*, double);

// The host's invoice row: the client and carrier the layouts read.
class Registro : public TNotaEntradaDataSet, public TDadosNotaEntrada {
public:
    // Client 1 is the row that the fixture's SetUp updates; carrier 0 stands for no carrier. The
    // transparent comparator lets find() take a string_view directly. Names are matched with their
    // case.
    std::map<std::string, double, std::less<>> campos{{"codigo_cliente", 1}, {"sequencial_transportadora", 0}};
    int State() const override { return 1; }
    void Edit() override {}
    void Post() override {}
    // A field is null only when it is missing from the map, so the carrier's 0 is a value and not
    // a null.
    bool FieldIsNull(std::string_view f) const override { return !campos.count(std::string(f)); }
    double FieldAsFloat(std::string_view f) const override {
        auto it = campos.find(f);
        // Reading a field that the map doesn't hold throws, so a layout that starts to read
        // another one needs it added to `campos`.
        if (it == campos.end()) throw Exception("Field '" + std::string(f) + "' not found");
        return it->second;
    }
    void SetFieldAsFloat(std::string_view f, double v) override { campos[std::string(f)] = v; }
    bool UpdatesPending() const override { return false; }
    void CommitUpdates() override {}
    void CancelUpdates() override {}
    TNotaEntradaDataSet& nota() override { return *this; }
    double id_propriedade_rural() const override { return 0; }
};

class Form : public hostapi::HostComponent {
public:
    explicit Form(TDadosNotaEntrada* dados) : FChild(dados) {}
    std::string Name() const override { return "F_Nota_Entrada"; }
    std::string ClassName() const override { return "TF_Nota_Entrada"; }
    HostComponent* FindComponent(std::string_view name) override {
        return name == "DadosNotaEntrada" ? &FChild : nullptr;
    }
    TDadosNotaEntrada* NotaEntrada() override { return nullptr; }

private:
    struct Child : hostapi::HostComponent {
        TDadosNotaEntrada* dados;
        explicit Child(TDadosNotaEntrada* d) : dados(d) {}
        std::string Name() const override { return "DadosNotaEntrada"; }
        std::string ClassName() const override { return "TDadosNotaEntrada"; }
        HostComponent* FindComponent(std::string_view) override { return nullptr; }
        TDadosNotaEntrada* NotaEntrada() override { return dados; }
    };
    Child FChild;
};

// What differs between the two layouts: line of the first item, most items allowed, columns of
// observation and description, and line of the carrier.
struct Forma {
    const char* name;
    Export print;
    int primeiro, limite, coluna_obs, coluna_descricao, linha_transportadora;
};
const Forma kFormas[] = {
    {"Zenthari", &ex_imprime_nota_entrada_zenthari, 25, 11, 8, 8, 52},
    {"Trundale", &ex_imprime_nota_entrada_trundale, 32, 20, 2, 11, 67},
};

class Clientes : public InvoicePrint, public testing::WithParamInterface<Forma> {
protected:
    void SetUp() override {
        InvoicePrint::SetUp();
        rd.PreviewHook = [this](const textreport::Document&) { ++previews; };
        fresh.Exec(
            "UPDATE KORVA_FIN.CLIENTE SET RAZAO_SOCIAL = 'Cliente Exportador', UF = 'SP', CEP = '01000-000', "
            "INSCRICAO_ESTADUAL = 'IE-9', CGC = '11222333000181' WHERE CODIGO_CLIENTE = 1");
        rd.SetTag(1);
    }
    std::string At(int linha, int coluna) const {
        // A report without pages gives "" here, so a failed print shows up as a mismatch and not
        // as an exception.
        if (rd.Documento().Paginas.empty()) return "";
        for (const auto& c : rd.Documento().Paginas[0].Celulas)
            if (c.Linha == linha && c.Coluna == coluna) return FromCodePoints(c.Texto);
        return "";
    }
    // `registro` has to be declared before `form`, which takes its address and is destroyed first.
    Registro registro;
    Form form{&registro};
    int previews = 0;
};

TEST_P(Clientes, PrintTheirItemLimitAndRefuseOneMore) {
    const Forma f = GetParam();
    Nota n;
    n.itens = f.limite;
    // The empty middle line keeps its place on paper, so "Terceira" is expected two lines below
    // "Primeira".
    n.observacoes = "Primeira\r\n\r\nTerceira";
    Insere(n);
    f.print(&form, &rd, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(UsoInterno(1), "I");
    EXPECT_EQ(At(f.primeiro + f.limite - 1, f.coluna_descricao), "Boi gordo");
    EXPECT_EQ(At(f.primeiro + f.limite, f.coluna_obs), "Primeira");
    EXPECT_EQ(At(f.primeiro + f.limite + 2, f.coluna_obs), "Terceira");

    Nota m;
    m.key = 2;
    // One item above the limit, 12 or 21. The refusal must come before the preview and the mark:
    // the count stays at 1 from the first invoice, the report is closed and the mark is still "-".
    m.itens = f.limite + 1;
    Insere(m);
    user.Answer(mrOk);
    EXPECT_THROW(f.print(&form, &rd, 2), EAbort);
    EXPECT_EQ(user.Messages.back().text, kMsgMaisItens);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(rd.Aberto());
    EXPECT_EQ(UsoInterno(2), "-");
}

TEST_P(Clientes, TakeTheHostsCarrierWhenTheInvoiceHasNoneAndFindNoRowWithoutEither) {
    const Forma f = GetParam();
    Nota carrier;
    carrier.key = 5;
    Insere(carrier);  // carrier 5, of another invoice
    // The invoice loses its carrier but the carrier's own row stays, so the only way to its name
    // is the number in the host's record.
    fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET SEQUENCIAL_TRANSPORTADORA = NULL");
    registro.campos["sequencial_transportadora"] = 5;
    f.print(&form, &rd, 5);
    EXPECT_EQ(At(f.linha_transportadora, 2), "Transportes Rápidos Ltda");

    // With no carrier on either side the print ends as if the invoice didn't exist, although its
    // row is still there.
    registro.campos["sequencial_transportadora"] = 0;
    user.Answer(mrOk);
    EXPECT_THROW(f.print(&form, &rd, 5), EAbort);
    EXPECT_EQ(user.Messages.back().text, kMsgNotaNaoEncontrada);
}

TEST_P(Clientes, AnExportClientPrintsNoPostalCodeStateOrRegistration) {
    const Forma f = GetParam();
    fresh.Exec("UPDATE KORVA_FIN.CLIENTE SET UF = 'EX' WHERE CODIGO_CLIENTE = 1");
    Insere(Nota{});
    f.print(&form, &rd, 1);
    // Every cell is compared, not fixed positions, so one check serves both layouts. at(0) throws
    // if there is no page, so an empty report can't pass.
    for (const auto& c : rd.Documento().Paginas.at(0).Celulas) {
        const std::string t = FromCodePoints(c.Texto);
        EXPECT_NE(t, "EX");
        EXPECT_NE(t, "01000-000");
        EXPECT_NE(t, "IE-9");
    }
}

TEST_P(Clientes, WithoutTheHostsInvoiceWarnAndQueryNothing) {
    const Forma f = GetParam();
    // The invoice exists, so the message can only come from the missing host context.
    Insere(Nota{});
    user.Answer(mrOk);
    EXPECT_THROW(f.print(nullptr, &rd, 1), EAbort);
    EXPECT_EQ(user.Messages.back().text, kMsgNotaNaoAberta);
    EXPECT_EQ(previews, 0);
}

// The layout's name becomes the suffix of the test name, so it must be unique and made of
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Formas, Clientes, testing::ValuesIn(kFormas),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
