/*
 * Tests a data-bound radio group and lookup combo box on a form over an in-memory database. The
 * form binds both controls to one query and records their events in lists and a counter. The test
 * moves between records, lets a scripted user pick values, then compares the fields with what was
 * recorded. The engine, the connection and the named database must exist before the form opens its
 * queries.
 */
#include "platform/dbctrls/cx_db_editors.h"

#include <memory>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dbengine/engine.h"
#include "platform/vcl/forms.h"
#include "testkit/host.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// A product's movement settings over an in-memory database, edited in the query's cache.
class TF_Mov : public TForm {
    VCL_CLASS(TF_Mov)
public:
    explicit TF_Mov(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Mov");
        Q = Own<TQuery>("Q");
        Q->SetDatabaseName("Data_Base");
        Q->SetCachedUpdates(true);
        // The order matters to the test: row 1 (C) comes first and Next reaches row 2 (L).
        Q->SQL().SetText("select id, forma, id_ean from korva.mov order by id");
        DS = Own<TDataSource>("DS");
        DS->SetDataSet(Q);
        Q_Ean = Own<TQuery>("Q_Ean");
        Q_Ean->SetDatabaseName("Data_Base");
        Q_Ean->SQL().SetText("select id, codigo from korva.ean order by id");
        DS_Ean = Own<TDataSource>("DS_Ean");
        DS_Ean->SetDataSet(Q_Ean);
        Forma = Own<TcxDBRadioGroup>("Forma", this);
        Forma->SetDataSource(DS);
        Forma->SetDataField("FORMA");
        // The user picks by the caption, while the field holds the value: "Com Código" stores C.
        Forma->Properties.Items.Add("Com Código", "C");
        Forma->Properties.Items.Add("Por Lote", "L");
        Forma->Properties.OnChange = [this](TObject*) { Changes.push_back(Forma->Value()); };
        Forma->Properties.OnEditValueChanged = [this](TObject*) { Edits.push_back(Forma->Value()); };
        Ean = Own<TcxDBLookupComboBox>("Ean", this);
        Ean->SetDataSource(DS);
        Ean->SetDataField("ID_EAN");
        Ean->Properties.SetListSource(DS_Ean);
        // ID is the key written to ID_EAN and CODIGO is the text picked from, so choosing
        // 7891000000014 stores 7.
        Ean->Properties.SetKeyFieldNames("ID");
        Ean->Properties.AddListColumn("CODIGO");
        Ean->Properties.OnInitPopup = [this](TObject*) { ++Popups; };
        // A fixed word rather than the value, so the shared Edits list shows the order of edits
        // across both controls.
        Ean->Properties.OnEditValueChanged = [this](TObject*) { Edits.push_back("ean"); };
    }
    TQuery* Q = nullptr;
    TDataSource* DS = nullptr;
    TQuery* Q_Ean = nullptr;
    TDataSource* DS_Ean = nullptr;
    TcxDBRadioGroup* Forma = nullptr;
    TcxDBLookupComboBox* Ean = nullptr;
    std::vector<std::string> Changes, Edits;
    int Popups = 0;
};

TEST(CxDbEditors, RadioGroupAndLookupWriteTheirFieldsAndFireTheirEvents) {
    auto engine = dbengine::Database::OpenMemory(host::ProjectDatabaseConfig());
    auto host = engine->ConnectOwner();
    host->Execute("create table korva.mov (id number(9) not null primary key, forma varchar2(1), id_ean number(9))");
    host->Execute("insert into korva.mov values (1, 'C', null)");
    host->Execute("insert into korva.mov values (2, 'L', null)");
    host->Execute("create table korva.ean (id number(9) not null primary key, codigo varchar2(14))");
    host->Execute("insert into korva.ean values (7, '7891000000014')");
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* db = owner->Own<TDatabase>("Database1");
    db->SetDatabaseName("Data_Base");
    db->LoginPrompt = false;
    // The database gets a raw pointer while host keeps the connection, so host must outlive it.
    db->SetHandle(host.get());
    testkit::ScriptedUser user;
    {
        // The inner block ends the form's life before the database its queries use is destroyed.
        vcl::Owned<TF_Mov> f(vcl::CreateForm<TF_Mov>(nullptr));
        f->Q_Ean->Open();
        f->Q->Open();
        f->Show();
        EXPECT_EQ(f->Forma->ItemIndex(), 0);
        f->Q->Next();  // the record moving changes the choice, not the user
        EXPECT_EQ(f->Forma->ItemIndex(), 1);
        EXPECT_EQ(f->Forma->IndexOfValue("C"), 0);
        user.Select("Forma", "Com Código").Select("Ean", "7891000000014");
        user.ActOn(*f);
        EXPECT_EQ(f->Q->FieldByName("FORMA")->AsString(), "C");
        EXPECT_EQ(f->Q->FieldByName("ID_EAN")->AsString(), "7");
        // The first C comes from opening on row 1, L from Next, and the last C from the user's
        // pick on row 2. Edits lacks the first two because no user made them.
        EXPECT_EQ(f->Changes, (std::vector<std::string>{"C", "L", "C"}));
        EXPECT_EQ(f->Edits, (std::vector<std::string>{"C", "ean"}));
        EXPECT_EQ(f->Popups, 1);
        // A disabled item keeps its place and caption, but the user's attempt to pick it must
        // fail.
        f->Forma->Properties.Items[1].SetEnabled(false);
        EXPECT_FALSE(f->Forma->Properties.Items[1].Enabled());
        EXPECT_EQ(f->Forma->Properties.Items[1].Caption(), "Por Lote");
        user.Select("Forma", "Por Lote");
        EXPECT_THROW(user.ActOn(*f), vcl::ScriptFailure);
        // Drops the edit still pending on row 2 before the form goes.
        f->Q->Cancel();
    }
    owner.reset();
    vcl::ResetApplication();
}

}  // namespace
