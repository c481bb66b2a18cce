/*
 * Tests the older search dialog, whose caller writes the whole statement into Query, and the grid
 * sorting it uses. With WordSearch set, the dialog binds the typed text to the statement's
 * :WordSearch parameter; without it, the dialog is a plain pick list. ResultField chooses the
 * column that Open returns, and GetResults gives the columns of the last chosen row.
 * OrdenaGridPorColuna rewrites the caller's statement in place, so its tests compare the SQL text
 * down to the blanks.
 */
#include "framework/U_PesquisaGlobal.h"

#include <string>
#include <vector>

#include "platform/db/client_dataset.h"
#include "platform/db/database.h"
#include "platform/rtl/exceptions.h"
#include "testkit/fresh_database.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// The statement compares UPPER(NOME), so the text has to be bound in capitals to match anything.
const char* const kEntidades = "SELECT ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE WHERE UPPER(NOME) LIKE :WordSearch";

class PesquisaGlobalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db.SetDatabaseName("Data_Base");
        Db.SetHandle(&Fresh.Session());
        const std::vector<std::pair<int, const char*>> linhas = {
            {1, "Abacate Ltda"}, {2, "Cabana Carnes"}, {3, "Abrigo Sul"}};
        for (const auto& [id, nome] : linhas)
            Fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (:1, :2, 1)",
                       {{"1", dbengine::Value::Integer(id)}, {"2", dbengine::Value::Text(nome)}});
        F.reset(vcl::CreateForm<TF_PesquisaGlobal>(nullptr));
        F->Query->SQL().Add(kEntidades);
    }

    // Lists the second column of all fetched rows. RowValue counts columns from 0, so 1 is NOME
    // here, while GetResults and ResultField count from 1.
    std::vector<std::string> Nomes() const {
        std::vector<std::string> nomes;
        for (int i = 0; i < F->Query->RecordCount(); ++i) nomes.push_back(F->Query->RowValue(i, 1).AsString());
        return nomes;
    }

    testkit::FreshDatabase Fresh;
    TDatabase Db{nullptr};
    testkit::ScriptedUser User;
    vcl::Owned<TF_PesquisaGlobal> F;
};

TEST_F(PesquisaGlobalTest, ModesBindTheTextAndTheChosenRowFillsResults) {
    std::string ligado_ao_abrir, ligado;
    int linhas_ao_abrir = 0;
    std::vector<std::string> encontrados;
    // Leftover text that opening must discard: the first search binds %% and lists all three rows.
    F->Word_Search->SetText("sobra de antes");
    User.In("F_PesquisaGlobal")
        .Do("looks",
            [&](TCustomForm&) {
                ligado_ao_abrir = F->Query->ParamByName("WordSearch")->AsString();
                linhas_ao_abrir = F->Query->RecordCount();
            })
        .Select("RadioGroup1", "Iniciado por")
        .Type("Word_Search", " ab ")
        .Key(VK_RETURN)
        .Do("reads the search",
            [&](TCustomForm&) {
                ligado = F->Query->ParamByName("WordSearch")->AsString();
                encontrados = Nomes();
            })
        .ChooseRow("DBGrid1", 1)
        .Key(VK_RETURN);
    F->ResultField = 2;
    F->WordSearch = true;
    EXPECT_EQ(F->Open(), Variant("Abrigo Sul"));
    EXPECT_EQ(ligado_ao_abrir, "%%");
    EXPECT_EQ(linhas_ao_abrir, 3);
    // " ab " is trimmed, put in capitals and given only a trailing %, so Cabana Carnes, with "ab"
    // in the middle, is not found.
    EXPECT_EQ(ligado, "AB%");
    EXPECT_EQ(encontrados, (std::vector<std::string>{"Abacate Ltda", "Abrigo Sul"}));
    EXPECT_EQ(F->GetResults(1).AsInteger(), 3);
    EXPECT_EQ(F->GetResults(2), Variant("Abrigo Sul"));
    // The statement has two columns, so a third is out of range.
    EXPECT_THROW(F->GetResults(3), ERangeError);

    // The mode stays for the next look-up; a cancelled one returns Null and keeps the last chosen row.
    User.In("F_PesquisaGlobal").Type("Word_Search", "sul").Click("B_Pesquisa").Key(VK_ESCAPE);
    EXPECT_TRUE(VarIsNull(F->Open()));
    // The starting-with mode was kept. Containing would have bound %SUL% and found Abrigo Sul.
    EXPECT_EQ(F->Query->ParamByName("WordSearch")->AsString(), "SUL%");
    EXPECT_EQ(F->GetResults(1).AsInteger(), 3);
    EXPECT_EQ(F->GetResults(2), Variant("Abrigo Sul"));
    EXPECT_TRUE(User.Finished()) << User.Pending();
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchItIsAPickListOverTheCallersStatement) {
    TWinControl* foco = nullptr;
    User.In("F_PesquisaGlobal")
        .Do("looks", [&](TCustomForm&) { foco = F->FocusedControl(); })
        .ChooseRow("DBGrid1", 2)
        .DblClick("DBGrid1");
    // This statement has no parameter to bind and brings its own order, which makes index 2 entity
    // 3.
    F->Query->SQL().SetText("SELECT ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE ORDER BY ID_ENTIDADE");
    F->ResultField = 1;
    F->WordSearch = false;
    EXPECT_EQ(F->Open().AsInteger(), 3);
    EXPECT_EQ(foco, F->DBGrid1);
    EXPECT_FALSE(F->Panel1->Visible());
    EXPECT_FALSE(F->Pesquisar1->Enabled());
    EXPECT_FALSE(F->Query->Active());
}

TEST_F(PesquisaGlobalTest, TwoTitleClicksSortAscendingThenDescending) {
    std::string primeiro, segundo;
    std::vector<std::string> asc, desc;
    User.In("F_PesquisaGlobal")
        .ClickTitle("DBGrid1", "NOME")
        .Do("reads",
            [&](TCustomForm&) {
                primeiro = F->Query->SQL().Text();
                asc = Nomes();
            })
        .ClickTitle("DBGrid1", "NOME")
        .Do("reads",
            [&](TCustomForm&) {
                segundo = F->Query->SQL().Text();
                desc = Nomes();
            })
        .Key(VK_ESCAPE);
    F->WordSearch = true;
    F->Open();
    // The statement is split at its where and put together again with a small-letter where and one
    // more blank before it.
    EXPECT_EQ(primeiro,
              "SELECT ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE  where UPPER(NOME) LIKE :WordSearch"
              " order by \"NOME\" ASC /* ORDER ASC */\r\n");
    // The second click replaces the first order and its comment instead of adding to them. The
    // blanks do add up: two before where after one click, three after two.
    EXPECT_EQ(segundo,
              "SELECT ID_ENTIDADE, NOME FROM KORVA_VEN.ENTIDADE   where UPPER(NOME) LIKE :WordSearch"
              " order by \"NOME\" DESC /* ORDER DESC */\r\n");
    EXPECT_EQ(asc, (std::vector<std::string>{"Abacate Ltda", "Abrigo Sul", "Cabana Carnes"}));
    EXPECT_EQ(desc, (std::vector<std::string>{"Cabana Carnes", "Abrigo Sul", "Abacate Ltda"}));
    EXPECT_EQ(F->Query->ParamByName("WordSearch")->AsString(), "%%");  // the parameters were kept
}

TEST_F(PesquisaGlobalTest, AFailedSortPutsThePreviousStatementBack) {
    // "where" inside a column name splits the statement where it should not.
    const std::string anterior = "SELECT NOME AS NOWHERE_X FROM KORVA_VEN.ENTIDADE\r\n";
    F->Query->SQL().SetText(anterior);
    F->Query->Open();
    // Stands in for a clicked column; the sort is called directly, without showing the dialog.
    TColumn coluna;
    coluna.FieldName = "NOWHERE_X";
    User.Answer(mrOk);
    // The user sees the message first, and then EAbort stops the caller.
    EXPECT_THROW(OrdenaGridPorColuna(F->DBGrid1, &coluna), EAbort);
    ASSERT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(User.Messages[0].text, "Erro no filtro!");
    EXPECT_EQ(User.Messages[0].kind, mtError);
    // Not only the text is restored: the query is open again with its three rows.
    EXPECT_EQ(F->Query->SQL().Text(), anterior);
    EXPECT_TRUE(F->Query->Active());
    EXPECT_EQ(F->Query->RecordCount(), 3);

    // A grid over another kind of dataset is left alone.
    TClientDataSet cds(nullptr);
    TDataSource fonte(nullptr);
    fonte.SetDataSet(&cds);
    TDBGrid grade(nullptr);
    grade.SetDataSource(&fonte);
    EXPECT_NO_THROW(OrdenaGridPorColuna(&grade, &coluna));
}

}  // namespace
