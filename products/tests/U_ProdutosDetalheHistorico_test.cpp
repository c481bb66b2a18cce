// The detail form's change history: the period's checks and the changes the product table logs.

#include "framework/U_KORVA.h"
#include "platform/rtl/sysutils.h"
#include "products/tests/produtos_fixture.h"

namespace {

using dbengine::Value;
using produtos_test::ProdutosTest;

TEST_F(ProdutosTest, ChangeHistoryListsThePeriodsChangesOfTheProduct) {
    Product(2, "4002", "ALCATRA BOVINA", "7891000000021");
    // Logged earlier: yesterday, forty days ago, a stamp column, and another product.
    struct Log {
        const char* chave;
        const char* campo;
        const char* antes;
        const char* depois;
        int dias_atras;
    } const logs[] = {
        {"1", "PESO_BRUTO", "1", "1.2", 1},
        {"1", "DIAS_VALIDADE", "60", "90", 40},
        {"1", "USUARIO_ALTERACAO", "A", "B", 1},
        {"2", "PESO_BRUTO", "2", "3", 1},
    };
    int id = 1000;
    for (const auto& l : logs)
        fresh.Exec(
            "INSERT INTO KORVA.PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, CHAVE_TABELA, NOME_CAMPO, VALOR_ANTERIOR, "
            "VALOR_ATUAL, DATA_ALTERACAO, USUARIO_ALTERACAO) VALUES (:I, 'KORVA_VEN.PRODUTO', :C, :F, :A, :D, "
            "TRUNC(SYSDATE) - :N + 0.5, 'OUTRO')",
            {{"I", Value::Integer(id++)},
             {"C", Value::Text(l.chave)},
             {"F", Value::Text(l.campo)},
             {"A", Value::Text(l.antes)},
             {"D", Value::Text(l.depois)},
             {"N", Value::Integer(l.dias_atras)}});
    const std::string ontem = Scalar("SELECT TO_CHAR(SYSDATE - 1, 'DD/MM/YYYY') FROM DUAL");
    const std::string hoje = Scalar("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY') FROM DUAL");

    struct Case {
        const char* name;
        std::string inicial, final_;
        std::string mensagem;
        std::string linhas;  // "CAMPO|ANTERIOR|NOVO", newest first
    } const cases[] = {
        {"the initial date blank", " ", hoje, "Informe uma data inicial e final.", ""},
        {"the final date empty", ontem, "  /  /    ", "Informe uma data inicial e final.", ""},
        {"dates in the wrong order", hoje, ontem, "A data inicial não pode ser maior que a data final.", ""},
        {"one day", ontem, ontem, "", "PESO_BRUTO|1|1.2"},
        {"the thirty days the page starts with, today's save first", "", "", "", ""},
    };
    TF_Produtos* f = ShownList();
    Go(1);
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").Type("DBEdit8", "PICANHA NOBRE").Key("Tab").Click("B_Grava");
    user.In("F_Produtos").Click("B_Altera");
    for (const auto& c : cases) {
        user.In("F_ProdutosDetalhe").ChoosePage("PageControl2", "Histórico Alteração");
        if (!c.inicial.empty() || !c.final_.empty())
            user.In("F_ProdutosDetalhe").Type("dedtDataInicial", c.inicial).Type("dedtDataFinal", c.final_);
        user.In("F_ProdutosDetalhe").Click("b_executa");
        if (!c.mensagem.empty()) user.Answer(mrOk);
        user.In("F_ProdutosDetalhe").Do(c.name, [this, pc = &c](TCustomForm&) {
            const Case& c = *pc;
            SCOPED_TRACE(c.name);
            TQuery* q = F_ProdutosDetalhe->Q_Historico;
            if (!c.mensagem.empty()) {
                EXPECT_EQ(user.Messages.back().text, c.mensagem);
                EXPECT_EQ(user.Messages.back().kind, mtInformation);
                return;
            }
            std::string linhas;
            for (q->First(); !q->Eof(); q->Next())
                linhas += (linhas.empty() ? "" : ";") + q->FieldByName("NOME_CAMPO")->AsString() + "|" +
                          q->FieldByName("VALOR_ANTERIOR")->AsString() + "|" +
                          q->FieldByName("VALOR_ATUAL")->AsString();
            if (!c.linhas.empty()) {
                EXPECT_EQ(linhas, c.linhas);
            } else {
                // Today's save logs each column it changed (the description, and what the form filled in),
                // before yesterday's change; the stamps and what lies before the period are left out.
                EXPECT_NE(linhas.find("DESCRICAO|PICANHA BOVINA RESFRIADA|PICANHA NOBRE;"), std::string::npos)
                    << linhas;
                EXPECT_TRUE(linhas.size() > 16 && linhas.substr(linhas.size() - 16) == "PESO_BRUTO|1|1.2") << linhas;
                for (const char* fora : {"DIAS_VALIDADE", "USUARIO_ALTERACAO", "DATA_ALTERACAO"})
                    EXPECT_EQ(linhas.find(fora), std::string::npos) << fora;
            }
            EXPECT_EQ(q->FieldByName("TABELA")->AsString(), "PRODUTO");
            EXPECT_EQ(q->FieldByName("CHAVE_TABELA")->AsString(), "1");
        });
        if (std::string(c.name) == "dates in the wrong order")
            user.In("F_ProdutosDetalhe").Do("back to the page's own period", [](TCustomForm&) {
                F_ProdutosDetalhe->dedtDataInicial->SetDate(Int(RetornaDataServidor()) - 30);
                F_ProdutosDetalhe->dedtDataFinal->SetDate(Int(RetornaDataServidor()));
            });
        if (std::string(c.name) == "one day")
            user.In("F_ProdutosDetalhe").Do("the page's own period", [](TCustomForm&) {
                F_ProdutosDetalhe->dedtDataInicial->SetDate(Int(RetornaDataServidor()) - 30);
                F_ProdutosDetalhe->dedtDataFinal->SetDate(Int(RetornaDataServidor()));
            });
    }
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
}

}  // namespace
