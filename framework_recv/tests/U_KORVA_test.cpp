#include "framework_recv/U_KORVA.h"

#include <cstdlib>

#include "framework_recv/U_TextoImpressao.h"
#include "platform/os/environment.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "testkit/host_fixture.h"

#include <gtest/gtest.h>

namespace {

struct CnpjCase {
    const char* name;
    std::string text;
    std::string expected;
};

const CnpjCase kFormataCNPJCases[] = {
    {"digits only", "12345678000195", "12.345.678/0001-95"},
    {"already formatted", "12.345.678/0001-95", "12.345.678/0001-95"},
    {"CPF gets three zeros in front", "12345678909", "00.012.345/6789-09"},
    {"other characters dropped", " 12a345b678 0001-95 ", "12.345.678/0001-95"},
    {"leading zeros beyond 14 digits are fine", "0012345678000195", "12.345.678/0001-95"},
};

TEST(FormataCNPJ, RewritesTheArgument) {
    for (const auto& c : kFormataCNPJCases) {
        SCOPED_TRACE(c.name);
        std::string arg = c.text;
        EXPECT_EQ(FormataCNPJ(arg), c.expected);
        EXPECT_EQ(arg, c.expected);
    }
}

TEST(FormataCNPJ, BadTextRaisesAndKeepsTheArgument) {
    std::string none = "abc";
    try {
        FormataCNPJ(none);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'' is not a valid integer value");
    }
    EXPECT_EQ(none, "abc");
    std::string too_long = "123456789012345";
    EXPECT_THROW(FormataCNPJ(too_long), EConvertError);
    EXPECT_EQ(too_long, "123456789012345");
}

TEST(AlternaBlocosSQL, SwitchesEveryBlockOfTheNameAndItsParameters) {
    TQuery q(nullptr);
    q.SQL().Add("select * from korva_ven.importacao_produto where 1 = 1");
    q.SQL().Add("/*CRITERIO(R) and id_importacao_produto = ::id CRITERIO(R)*/");
    q.SQL().Add("/*OUTRO(R) and x = ::x OUTRO(R)*/");
    q.SQL().Add("/*CRITERIO(R) and status = ::status CRITERIO(R)*/");
    const std::string original = q.SQL().Text();
    EXPECT_EQ(q.ParamCount(), 0);

    AlternaBlocosSQL(q, {"CRITERIO"}, true);
    EXPECT_EQ(q.SQL()[1], "/*CRITERIO(I)*/ and id_importacao_produto = :id /*CRITERIO(F)*/");
    EXPECT_EQ(q.SQL()[2], "/*OUTRO(R) and x = ::x OUTRO(R)*/");
    EXPECT_EQ(q.SQL()[3], "/*CRITERIO(I)*/ and status = :status /*CRITERIO(F)*/");
    ASSERT_EQ(q.ParamCount(), 2);
    EXPECT_NE(q.Params().FindParam("id"), nullptr);

    AlternaBlocosSQL(q, {"CRITERIO"}, false);
    EXPECT_EQ(q.SQL().Text(), original);
    EXPECT_EQ(q.ParamCount(), 0);
    AlternaBlocosSQL(q, {"NENHUM"}, true);
    EXPECT_EQ(q.SQL().Text(), original) << "a name without blocks leaves the text";
}

TEST(RetornaNomeComputador, UsesTheClientNameOnlyWhenItIsAName) {
    const std::string computador = AnsiUpperCase(Copy(os::ComputerName(), 1, 15));
    struct Case {
        const char* name;
        const char* client;
        std::string expected;
    };
    const Case kCases[] = {
        {"absent", nullptr, computador},
        {"the console", "Console", computador},
        {"shorter than four characters", "abc", computador},
        {"a question mark", "wks?01", computador},
        {"a broken character", "wksÿ01", computador},
        {"a terminal's name, in capitals and untrimmed", " term01 ", " TERM01 "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.client)
            setenv("ClientName", c.client, 1);
        else
            unsetenv("ClientName");
        EXPECT_EQ(RetornaNomeComputador(), c.expected);
    }
    unsetenv("ClientName");
}

// A valid key: state 35, March 2026, CNPJ 12345678000195, model 55, series 1, number 123.
std::string Chave(const std::string& corpo = "3526031234567800019555001000000123112345678") {
    return corpo + Modulo11(corpo, 9, false);
}

TEST(VerificaChaveAcessoNFe, Cases) {
    const TDateTime marco = EncodeDate(2026, 3, 10);
    const std::string head = "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n";
    const std::string tail = "Por Favor Corrija a Informação e Tente Novamente!";
    std::string errada = Chave();
    errada.back() = errada.back() == '0' ? '1' : '0';
    struct Case {
        const char* name;
        std::string key;
        int state;
        std::string issuer;
        int model, series, number;
        std::string alternative;
        std::string expected;
    };
    const Case kCases[] = {
        {"43 characters", Chave().substr(0, 43), 0, "", 55, 0, 0, "", "Chave de Acesso deve possuir 44 dígitos\r\n"},
        {"wrong check digit", errada, 0, "", 55, 0, 0, "", "Chave de Acesso Inválida!\r\n"},
        {"the key alone, as the receipt order checks it", Chave(), 0, "", 55, 0, 0, "", ""},
        {"everything matches", Chave(), 35, "12345678000195", 55, 1, 123, "", ""},
        {"state, model and series differ", Chave(), 41, "12345678000195", 57, 2, 123, "",
         head + "   Estado inválido\r\n   Modelo inválido\r\n   Série inválida\r\n" + tail},
        {"another issuer without an alternative document is accepted", Chave(), 35, "99", 55, 1, 123, "", ""},
        {"another issuer, and the alternative differs too", Chave(), 35, "99", 55, 1, 123, "88",
         head + "   CNPJ/CPF inválido\r\n" + tail},
        {"the alternative document matches", Chave(), 35, "99", 55, 1, 123, "12345678000195", ""},
        {"a CPF is filled with zeros", Chave("3526030001234567890955001000000123112345678"), 35, "12345678909", 55, 1,
         123, "", ""},
        {"series 890 to 899 skip the issuer", Chave("3526031234567800019555890000000123112345678"), 35, "99", 55, 890,
         123, "88", ""},
        {"the number differs", Chave(), 35, "12345678000195", 55, 1, 124, "", head + "   Número inválido\r\n" + tail},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerificaChaveAcessoNFe(c.key, c.state, c.issuer, marco, c.model, c.series, c.number, c.alternative),
                  c.expected);
    }
    EXPECT_EQ(VerificaChaveAcessoNFe(Chave(), 35, "12345678000195", EncodeDate(2025, 4, 1), 55, 1, 123, ""),
              head + "   Mês Inválido\r\n   Ano Inválido\r\n" + tail);
    EXPECT_THROW(VerificaChaveAcessoNFe("352603123456780001955500100000012311234567X0", 0, "", marco, 55, 0, 0, ""),
                 EConvertError);
}

using EntidadeAtivaDb = testkit::HostDatabaseTest;

TEST_F(EntidadeAtivaDb, FlagOfTheEntity) {
    fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (1, 'Ativa', 1)");
    fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (2, 'Sem marca', NULL)");
    EXPECT_EQ(EntidadeAtiva(1), 1);
    EXPECT_EQ(EntidadeAtiva(2), 0);
    EXPECT_EQ(EntidadeAtiva(3), 0);
}

}  // namespace
