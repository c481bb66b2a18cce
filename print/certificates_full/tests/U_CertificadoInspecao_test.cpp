/*
 * Checks RemoveQuebraLinha, which turns line breaks into blanks, and VerificaConsignatarioDestino,
 * which reads the current row of a form and decides whether the document has several consignees.
 * Both run through tables of cases. The second works on state kept in the form: the first call
 * decides Diversos and sets Verificado, and later calls refresh ConsAtual and DestAtual but leave
 * Diversos alone. The method comes from a settings row in the database, so the loop rewrites that
 * row before it calls.
 */
#include "print/certificates_full/U_CertificadoInspecao.h"

#include <gtest/gtest.h>

#include "testkit/certificate_form.h"
#include "testkit/host_fixture.h"

namespace {

struct QuebraCase {
    const char* name;
    std::string texto, esperado;
};
// CR and LF are replaced one for one, so the text keeps its length in characters: "abc\r\ndef" has
// 8 before and after. Collapsing the pair into one blank would shift all that follows it.
const QuebraCase kQuebraCases[] = {
    {"a CR LF pair becomes two blanks", "abc\r\ndef", "abc  def"},
    {"empty text", "", ""},
    {"lone breaks each become a blank", "a\nb\rc", "a b c"},
    {"counts characters, not bytes", "ação\nfim", "ação fim"},
    {"a break at the end becomes a blank too", "ab\n", "ab "},
    {"breaks around the text become blanks, the length kept", "\r\n a\nb \n", "   a b  "},
};

TEST(RemoveQuebraLinha, Cases) {
    for (const auto& c : kQuebraCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RemoveQuebraLinha(c.texto), c.esperado);
    }
}

class VerificaConsignatarioDestinoTest : public testkit::HostDatabaseTest {};

struct VerificaCase {
    const char* name;
    const char* metodo;  // nullptr: no settings row
    std::string anterior_cons, anterior_dest, ultimo_cons, ultimo_dest;
    int registros;
    bool diversos;
    std::string esperado_anterior_cons;
};
// Diversos needs more than one record, and a destination equal to the compared one is enough to
// refuse it. The compared pair is the previous values, or UltimoCons and UltimoDest under
// METODO_C, which also overwrites ConsAnterior: "CLIENTE A" becomes "" in the first METODO_C case.
const VerificaCase kVerificaCases[] = {
    {"consignee and destination differ, two records", "METODO_A", "X", "Y", "", "", 2, true, "X"},
    {"same destination", "METODO_A", "X", "SAO PAULO - SP", "", "", 2, false, "X"},
    {"one record", "METODO_A", "X", "Y", "", "", 1, false, "X"},
    {"no records", "METODO_A", "X", "Y", "", "", 0, false, "X"},
    {"negative count", "METODO_A", "X", "Y", "", "", -1, false, "X"},
    {"METODO_C compares the document's last consignee", "METODO_C", "CLIENTE A", "SAO PAULO - SP", "", "", 2, true, ""},
    {"METODO_C with the same last values", "METODO_C", "X", "Y", "CLIENTE A", "SAO PAULO - SP", 2, false, "CLIENTE A"},
    {"the method is case-sensitive", "metodo_c", "CLIENTE A", "SAO PAULO - SP", "", "", 2, false, "CLIENTE A"},
    {"no settings row leaves the previous values", nullptr, "X", "Y", "", "", 2, true, "X"},
};

TEST_F(VerificaConsignatarioDestinoTest, DecidesOnceFromTheCurrentRow) {
    for (const auto& c : kVerificaCases) {
        SCOPED_TRACE(c.name);
        // The settings row outlives a pass of the loop, so one left by the previous case would
        // also govern this one and spoil the nullptr case.
        fresh.Session().Execute("DELETE FROM KORVA.CONFIG_KORVA");
        if (c.metodo)
            fresh.Session().Execute("INSERT INTO KORVA.CONFIG_KORVA (CALCULO_FATURAMENTO) VALUES ('" +
                                    std::string(c.metodo) + "')");
        testkit::certificado::Form form;
        form.Itens.Data = {{{"CONSIGNATARIO", "CLIENTE A"}, {"DESTINO", "SAO PAULO - SP"}},
                           {{"CONSIGNATARIO", "CLIENTE B"}, {"DESTINO", "CURITIBA - PR"}}};
        form.Itens.First();
        form.ConsAnterior = c.anterior_cons;
        form.DestAnterior = c.anterior_dest;
        form.UltimoCons = c.ultimo_cons;
        form.UltimoDest = c.ultimo_dest;
        form.QuantidadeRegistros = c.registros;
        VerificaConsignatarioDestino(form);
        EXPECT_EQ(form.Diversos, c.diversos);
        EXPECT_TRUE(form.Verificado);
        EXPECT_EQ(form.ConsAnterior, c.esperado_anterior_cons);
        EXPECT_EQ(form.ConsAtual, "CLIENTE A");
        EXPECT_EQ(form.DestAtual, "SAO PAULO - SP");

        // A later call does not decide again; it follows the current row.
        form.Itens.Next();
        // The count is turned against the first answer: 0 would make a true Diversos false, while
        // 5 records, "Z" and the new row would make a false one true. A second decision would
        // therefore show.
        form.QuantidadeRegistros = c.diversos ? 0 : 5;
        form.ConsAnterior = "Z";
        VerificaConsignatarioDestino(form);
        EXPECT_EQ(form.Diversos, c.diversos);
        EXPECT_EQ(form.ConsAtual, "CLIENTE B");
        EXPECT_EQ(form.DestAtual, "CURITIBA - PR");
    }
}

TEST_F(VerificaConsignatarioDestinoTest, MissingColumnFails) {
    testkit::certificado::Form form;
    form.Itens.Data = {{{"CONSIGNATARIO", "A"}}};
    form.Itens.First();
    try {
        VerificaConsignatarioDestino(form);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Field 'DESTINO' not found");
    }
    EXPECT_EQ(form.ConsAtual, "A");  // written before the error
}

}  // namespace
