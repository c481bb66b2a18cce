#include <string>

#include "platform/hostapi/nota_entrada.h"
#include "platform/hostapi/owner.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/forms.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/tests/invoice_fixture.h"

#include <gtest/gtest.h>

namespace {

using invoice_test::InvoicePrint;

class Dados : public TDadosNotaEntrada {
public:
    TNotaEntradaDataSet& nota() override { throw Exception("not read here"); }
    double id_propriedade_rural() const override { return 7; }
};

// The host's invoice form as a library sees it, holding DadosNotaEntrada or not.
class Form : public hostapi::HostComponent {
public:
    explicit Form(TDadosNotaEntrada* dados) : FDados(dados) {}
    std::string Name() const override { return "F_Nota_Entrada"; }
    std::string ClassName() const override { return "TF_Nota_Entrada"; }
    HostComponent* FindComponent(std::string_view name) override {
        return FDados && name == "DadosNotaEntrada" ? &FChild : nullptr;
    }
    TDadosNotaEntrada* NotaEntrada() override { return nullptr; }

private:
    struct Child : hostapi::HostComponent {
        Form* form;
        explicit Child(Form* f) : form(f) {}
        std::string Name() const override { return "DadosNotaEntrada"; }
        std::string ClassName() const override { return "TDadosNotaEntrada"; }
        HostComponent* FindComponent(std::string_view) override { return nullptr; }
        TDadosNotaEntrada* NotaEntrada() override { return form->FDados; }
    };
    TDadosNotaEntrada* FDados;
    Child FChild{this};
};

TComponent* g_owner = nullptr;
TDadosNotaEntrada* g_dados = nullptr;
int g_calls = 0;

void Layout(TComponent* owner, TRDprint*, double key, TDadosNotaEntrada* dados) {
    ++g_calls;
    g_owner = owner;
    g_dados = dados;
    EXPECT_EQ(key, 42.0);
    // What the layout leaves to its owner is freed with the call's component (the sanitizer sees no leak).
    new TComponent(owner);
    EXPECT_EQ(owner->ComponentCount(), 1);
}

using ExportContext = InvoicePrint;

TEST_F(ExportContext, TheLayoutGetsTheOwnersInvoiceContext) {
    Dados dados;
    Form form(&dados);
    g_calls = 0;
    ExportaNotaEntrada(&form, &rd, 42, &Layout);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_dados, &dados);
    EXPECT_NE(g_owner, nullptr);
    EXPECT_TRUE(user.Messages.empty());
}

TEST_F(ExportContext, WithoutAnOpenInvoiceNothingRuns) {
    Form form(nullptr);
    g_calls = 0;
    for (hostapi::HostComponent* owner :
         {static_cast<hostapi::HostComponent*>(&form), static_cast<hostapi::HostComponent*>(nullptr)}) {
        user.Answer(mrOk);
        const auto statements = Recorded([&] { EXPECT_THROW(ExportaNotaEntrada(owner, &rd, 42, &Layout), EAbort); });
        EXPECT_TRUE(statements.empty());
        ASSERT_FALSE(user.Messages.empty());
        EXPECT_EQ(user.Messages.back().text, kMsgNotaNaoAberta);
        EXPECT_EQ(user.Messages.back().caption, kCaptionAdvertencia);
        EXPECT_EQ(user.Messages.back().kind, mtWarning);
    }
    EXPECT_EQ(g_calls, 0);
}

}  // namespace
