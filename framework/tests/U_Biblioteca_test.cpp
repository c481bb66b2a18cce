#include "framework/U_Biblioteca.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "framework/U_DataModule_Library.h"
#include "framework/U_Erro.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/rtl/datetime.h"
#include "testkit/host_fixture.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

using ShowRule = testkit::HostDatabaseTest;

// The engine's clock has whole seconds; waiting for the next second keeps the server's and the local
// reading of one case within the same second.
void WaitForNextSecond(dbengine::Session& s) {
    const double start = s.ServerNow();
    while (s.ServerNow() == start) {
    }
}

TEST_F(ShowRule, ModalFormShownWithinAnEighthOfADayElseWarnedAndFreed) {
    dbengine::Session& s = fresh.Session();
    // The local clock reads the same clock as the server, without its offset.
    rtl::ScopedClock local([&s] { return TDateTime(s.ServerNow() - s.ClockOffset()); });
    const double second = 1.0 / 86400;
    struct Case {
        const char* name;
        double offset;
        bool modal, shown, warned;
    };
    const Case kCases[] = {
        {"server ahead by exactly 0.125 day", 0.125, true, true, false},
        {"server ahead by 0.125 day and a second", 0.125 + second, true, false, true},
        {"server behind by exactly 0.125 day", -0.125, true, true, false},
        {"server behind by 0.125 day and a second", -0.125 - second, true, false, true},
        {"not modal: shown whatever the clocks say", 1, false, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        testkit::ScriptedUser user;
        if (c.warned) user.Answer(mrOk);
        if (c.shown && c.modal) user.In("F_Modulo").Close();
        s.SetClockOffset(c.offset);
        auto* form = new TForm(nullptr);
        form->SetName("F_Modulo");
        bool freed = false;
        form->OnDestroy = [&freed](TObject*) { freed = true; };
        WaitForNextSecond(s);
        ExibeFormulario(form, c.modal);
        EXPECT_EQ(user.Forms.size(), c.shown ? 1u : 0u);
        ASSERT_EQ(user.Messages.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(user.Messages[0].kind, mtWarning);
            EXPECT_EQ(user.Messages[0].text, "Data/hora do servidor é muito diferente do computador local.");
        }
        EXPECT_EQ(freed, c.modal);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        if (!c.modal) delete form;
    }
}

using ErrorDialog = testkit::HostDatabaseTest;

TEST_F(ErrorDialog, ShowsTheExceptionsOwnTextWhenTheLookupFails) {
    auto* erro = vcl::CreateForm<TF_Erro>(nullptr);
    testkit::ScriptedUser user;
    user.In("F_Erro").Click("SpeedButton1");
    user.In("F_Erro").Click("Fechar1");
    erro->Translate(nullptr, Exception("ORA-00001: unique constraint (X) violated"));
    EXPECT_EQ(erro->Memo1->Lines().Text(), "unique constraint (X) violated\r\n");
    db->SetHandle(nullptr);  // the connection is gone
    erro->Translate(nullptr, Exception("ORA-03113: end-of-file on communication channel"));
    EXPECT_EQ(erro->Memo1->Lines().Text(), "ORA-03113: end-of-file on communication channel\r\n");
    EXPECT_EQ(erro->sMensagemTecnica, "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(user.Forms.size(), 2u);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    erro->Free();
}

TEST(ErrorDialogHandler, AValidationAbortShowsNoDialog) {
    auto* erro = vcl::CreateForm<TF_Erro>(nullptr);
    testkit::ScriptedUser user;
    Application->OnException = [erro](TObject* s, const Exception& e) { erro->Translate(s, e); };
    try {
        Abort();
    } catch (...) {
        Application->HandleException(nullptr);
    }
    Application->OnException = nullptr;
    EXPECT_TRUE(user.Forms.empty());
    erro->Free();
}

// The localizer's file beside the program, for the scope of a test.
struct LocalizerFile {
    explicit LocalizerFile(const std::string& text) : path(PastaExecutavel() + "traducaodevexpress.ini") {
        std::ofstream(path) << text;
    }
    ~LocalizerFile() { std::remove(path.c_str()); }
    std::string path;
};

TEST(DataModule, LocalizerLanguageFromTheFileBesideTheProgram) {
    struct Case {
        const char* name;
        const char* file;
        int index;
        std::string translated;
    };
    const Case kCases[] = {
        {"no file: built-in texts", nullptr, -1, "Group By Box"},
        {"language 1 of the file",
         "; grid texts\n[English]\ncxSGridGroupByBox=Group by\n[Português]\ncxSGridGroupByBox=Agrupar por\n", 1,
         "Agrupar por"},
        {"one language: the last one", "[Español]\ncxSGridGroupByBox=Agrupar por columna\n", 0, "Agrupar por columna"},
        {"no language", "# nothing yet\n", -1, "Group By Box"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LocalizerFile> file;
        if (c.file) file = std::make_unique<LocalizerFile>(c.file);
        auto* dm = vcl::CreateForm<TDataModule_Library>(nullptr);
        EXPECT_EQ(dm->cxLocalizer->LanguageIndex(), c.index);
        EXPECT_EQ(dm->cxLocalizer->Translate("cxSGridGroupByBox", "Group By Box"), c.translated);
        // The pack's own captions come through the file too.
        TcxGridDBTableView view(nullptr);
        EXPECT_EQ(view.GroupByBoxCaption(),
                  c.index < 0 ? "Drag a column header here to group by that column" : c.translated);
        EXPECT_EQ(view.NoDataText(), "<No data to display>");  // the file does not translate it
        dm->Free();
    }
    TcxGridDBTableView view(nullptr);
    EXPECT_EQ(view.GroupByBoxCaption(), "Drag a column header here to group by that column");
}

TEST(DataModule, ABadLocalizerFileIsReportedWithItsLine) {
    LocalizerFile file("[English]\nno equals sign here\n");
    TcxLocalizer localizer(nullptr);
    try {
        localizer.LoadFromFile(file.path);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("line 2"), std::string::npos) << e.Message;
    }
}

// Database1 connecting by itself: role, national-language settings and the company of the parameters.
struct OwnConnection : testkit::HostDatabaseTest {
    void SetUp() override {
        testkit::HostDatabaseTest::SetUp();
        db.reset();  // Database1 takes the name "Data_Base"
        fresh.Db().CreateUser("PROPRIO", "senha-do-teste");
        fresh.Db().GrantRole("PROPRIO", "KORVA_USER");
        db::RegisterServer("KORVA_TESTE", &fresh.Db());
        setenv("KORVA_ROLE_PASSWORD", fresh.RolePassword().c_str(), 1);
        dm = vcl::CreateForm<TDataModule_Library>(nullptr);
        dm->Database1->Params().SetText("SERVER NAME=KORVA_TESTE\r\nUSER NAME=PROPRIO\r\nPASSWORD=senha-do-teste");
    }
    void TearDown() override {
        dm->Free();
        unsetenv("KORVA_ROLE_PASSWORD");
        db::UnregisterServer("KORVA_TESTE");
        testkit::HostDatabaseTest::TearDown();
    }
    int64_t Company() {
        return dm->Database1->Connection().QueryValue("SELECT KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL").AsInteger();
    }
    TDataModule_Library* dm = nullptr;
};

TEST_F(OwnConnection, AfterConnectSetsRoleLanguageAndCompany) {
    struct Case {
        const char* name;
        const char* company_line;
        int64_t expected;
    };
    const Case kCases[] = {
        {"the company of the parameters", "DEFAULT COMPANY=3", 3},
        {"absent: company 1", nullptr, 1},
        {"not a number: company 1", "DEFAULT COMPANY=abc", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        dm->Database1->Close();
        const int i = dm->Database1->Params().IndexOfName("DEFAULT COMPANY");
        if (i >= 0) dm->Database1->Params().Delete(i);
        if (c.company_line) dm->Database1->Params().Add(c.company_line);
        dm->Database1->Open();
        EXPECT_TRUE(dm->Database1->Connection().RoleEnabled("KORVA_USER"));
        EXPECT_EQ(dm->Database1->Connection().GetState("NLS_NUMERIC_CHARACTERS"), dbengine::Value::Text(",."));
        EXPECT_EQ(Company(), c.expected);
    }
    dm->SetEmpresa(5);
    EXPECT_EQ(Company(), 5);
}

TEST_F(OwnConnection, AWrongRolePasswordFailsTheConnect) {
    setenv("KORVA_ROLE_PASSWORD", "not-the-role-password", 1);
    EXPECT_ANY_THROW(dm->Database1->Open());
}

}  // namespace
