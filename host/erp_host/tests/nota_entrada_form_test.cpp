// The host's invoice form as the invoice prints reach it: its components by name, the open invoice's
// row with what the user typed posted into its cache, and the invoice context.

#include "host/erp_host/nota_entrada_form.h"

#include "platform/db/query.h"
#include "testkit/fresh_database.h"

#include <gtest/gtest.h>

namespace {

// Builds the form on a fresh database with two seeded invoices and reads the results through the
// components found by name. The data set reached through the invoice context is taken by reference
// once and stays valid across a second Abre, so later calls on the form show in it. The database
// is queried directly only to prove that a typed customer stays in the form's copy.
class NotaEntradaForm : public ::testing::Test {
protected:
    void SetUp() override {
        // Customer, carrier and property get the distinct values 10, 20 and 30, so a mix-up of
        // columns would show. Invoice 2 leaves all three out and supplies the null and zero cases.
        fresh.Exec(
            "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_CLIENTE, "
            "SEQUENCIAL_TRANSPORTADORA, ID_PROPRIEDADE_RURAL) VALUES (1, 10, 20, 30)");
        fresh.Exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA) VALUES (2)");
    }
    testkit::FreshDatabase fresh;
};

TEST_F(NotaEntradaForm, ComponentsAndTheInvoiceContext) {
    host::TF_Nota_Entrada form(fresh.Session(), true);
    EXPECT_EQ(form.Name(), "F_Nota_Entrada");
    EXPECT_EQ(form.ClassName(), "TF_Nota_Entrada");
    for (const char* name : {"RDprint", "nota", "dadosnotaentrada"})
        EXPECT_NE(form.FindComponent(name), nullptr) << name;
    EXPECT_EQ(form.FindComponent("Q_Outra"), nullptr);
    EXPECT_EQ(form.FindComponent("RDprint")->NotaEntrada(), nullptr);
    TDadosNotaEntrada* dados = form.FindComponent("DadosNotaEntrada")->NotaEntrada();
    ASSERT_NE(dados, nullptr);

    form.Abre(1);
    EXPECT_EQ(dados->id_propriedade_rural(), 30);
    TNotaEntradaDataSet& nota = dados->nota();
    EXPECT_EQ(nota.State(), 1);  // browse
    EXPECT_EQ(nota.FieldAsFloat("codigo_cliente"), 10);
    form.DefineCliente(11);
    EXPECT_EQ(nota.FieldAsFloat("CODIGO_CLIENTE"), 11);
    EXPECT_EQ(nota.FieldAsFloat("SEQUENCIAL_TRANSPORTADORA"), 20) << "as loaded";
    EXPECT_FALSE(nota.UpdatesPending()) << "applied to the form's copy";
    EXPECT_EQ(
        fresh.Value("SELECT CODIGO_CLIENTE FROM KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1").AsNumber(),
        10)
        << "not written to the database";
    nota.Edit();
    nota.SetFieldAsFloat("NOTA_ENTRADA", 555);
    nota.Post();
    EXPECT_TRUE(nota.UpdatesPending());
    // CancelUpdates returns to the record the form holds, not to the database row: the posted 555
    // goes back to 0, while the customer stays 11 and does not return to 10.
    nota.CancelUpdates();
    EXPECT_EQ(nota.FieldAsFloat("NOTA_ENTRADA"), 0);
    EXPECT_EQ(nota.FieldAsFloat("CODIGO_CLIENTE"), 11) << "the form's record as it stood";
    EXPECT_FALSE(nota.UpdatesPending());

    form.Abre(2);
    EXPECT_EQ(dados->id_propriedade_rural(), 0) << "an invoice without a property";
    EXPECT_TRUE(nota.FieldIsNull("SEQUENCIAL_TRANSPORTADORA"));
    form.DefinePropriedade(9);
    EXPECT_EQ(dados->id_propriedade_rural(), 9);
}

TEST_F(NotaEntradaForm, WithoutTheInvoiceContext) {
    host::TF_Nota_Entrada form(fresh.Session(), false);
    EXPECT_EQ(form.FindComponent("DadosNotaEntrada"), nullptr);
    EXPECT_NE(form.FindComponent("RDprint"), nullptr);
}

}  // namespace
