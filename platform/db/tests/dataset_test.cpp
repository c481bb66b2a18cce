#include "platform/db/datasource.h"
#include "platform/rtl/sysutils.h"
#include "testkit/engine_fixture.h"

#include <gtest/gtest.h>

using testkit::EngineFixture;
using testkit::ErrorOf;

namespace {

class DataSetTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec(
            "create table korva.prod (id number(9,0) not null primary key, nome varchar2(20), "
            "preco number(12,2), qtd number(4,0), cadastro date, grande number(15,0), foto blob, obs clob)");
        Exec(
            "insert into korva.prod (id, nome, preco, qtd, cadastro) values (1, 'Alcatra', 35.9, 3, "
            "to_date('09/03/2024', 'DD/MM/YYYY'))");
        Exec("insert into korva.prod (id, nome, preco) values (2, 'Picanha', 0.35)");
        Exec("insert into korva.prod (id, nome) values (3, 'Maminha')");
        Q = NewQuery("select * from korva.prod order by id", "Q_Prod");
        Q->SetCachedUpdates(true);
    }

    // Records every event of Q in order.
    void Record() {
        auto log = [this](const char* name) { return [this, name](TDataSet*) { Events.push_back(name); }; };
        Q->BeforeOpen = log("BeforeOpen");
        Q->AfterOpen = log("AfterOpen");
        Q->BeforeInsert = log("BeforeInsert");
        Q->AfterInsert = log("AfterInsert");
        Q->OnNewRecord = log("OnNewRecord");
        Q->BeforeEdit = log("BeforeEdit");
        Q->AfterEdit = log("AfterEdit");
        Q->BeforePost = log("BeforePost");
        Q->AfterPost = log("AfterPost");
        Q->AfterCancel = log("AfterCancel");
        Q->BeforeDelete = log("BeforeDelete");
        Q->AfterDelete = log("AfterDelete");
        Q->AfterScroll = log("AfterScroll");
    }
    std::vector<std::string> Take() { return std::exchange(Events, {}); }

    TQuery* Q = nullptr;
    std::vector<std::string> Events;
};

}  // namespace

TEST_F(DataSetTest, FieldKindsComeFromColumnTypes) {
    Q->Open();
    struct KindCase {
        const char* field;
        const char* class_name;
        TFieldType type;
        int size;
    };
    const KindCase cases[] = {
        {"ID", "TIntegerField", ftInteger, 0},
        {"NOME", "TStringField", ftString, 20},
        {"PRECO", "TFloatField", ftFloat, 0},
        {"QTD", "TSmallintField", ftSmallint, 0},
        {"CADASTRO", "TDateTimeField", ftDateTime, 0},
        {"GRANDE", "TLargeintField", ftLargeint, 0},
        {"FOTO", "TBlobField", ftBlob, 0},
        {"OBS", "TMemoField", ftMemo, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TField* f = Q->FieldByName(c.field);
        EXPECT_STREQ(f->ClassName(), c.class_name);
        EXPECT_EQ(f->DataType(), c.type);
        EXPECT_EQ(f->Size(), c.size);
    }
    // The kind holds on a row whose values are all NULL: it never comes from the values.
    Q->Last();
    EXPECT_TRUE(Q->FieldByName("PRECO")->IsNull());
    EXPECT_EQ(Q->FieldByName("PRECO")->DataType(), ftFloat);
}

TEST_F(DataSetTest, FieldTextFollowsTheLocalFormats) {
    Q->Open();
    TField* preco = Q->FieldByName("preco");
    TField* cadastro = Q->FieldByName("CADASTRO");
    EXPECT_EQ(preco->AsString(), "35,9");
    EXPECT_EQ(cadastro->AsString(), "09/03/2024");
    EXPECT_EQ(Q->FieldByName("QTD")->AsInteger(), 3);
    preco->DisplayFormat = "#,##0.00";
    cadastro->DisplayFormat = "dd/mm/yy";
    EXPECT_EQ(preco->DisplayText(), "35,90");
    EXPECT_EQ(preco->Text(), "35,90");  // without an edit mask the display mask serves
    EXPECT_EQ(cadastro->DisplayText(), "09/03/24");
    EXPECT_EQ(cadastro->Text(), "09/03/2024");
    Q->Next();
    EXPECT_EQ(preco->AsString(), "0,35");
    EXPECT_EQ(Q->FieldByName("CADASTRO")->AsString(), "");
    EXPECT_EQ(Q->FieldByName("FOTO")->DisplayText(), "(Blob)");

    Q->Edit();
    EXPECT_THROW(preco->SetAsString("doze"), EConvertError);
    EXPECT_EQ(preco->AsFloat(), 0.35);  // the bad text lost nothing
    preco->SetAsString("12,5");
    EXPECT_EQ(preco->AsFloat(), 12.5);
    cadastro->SetAsString("31/12/2023");
    EXPECT_EQ(cadastro->AsDateTime(), EncodeDate(2023, 12, 31));
}

TEST_F(DataSetTest, NavigationEofReadsTheLastRowAndRecordCountCountsEveryRow) {
    Q->Open();
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_TRUE(Q->Bof());
    EXPECT_FALSE(Q->Eof());
    int seen = 0;
    while (!Q->Eof()) {
        ++seen;
        Q->Next();
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(Q->FieldByName("NOME")->AsString(), "Maminha");
    Q->Prior();
    EXPECT_FALSE(Q->Eof());
    EXPECT_EQ(Q->FieldByName("NOME")->AsString(), "Picanha");
    Q->First();
    Q->Prior();
    EXPECT_TRUE(Q->Bof());
    EXPECT_EQ(Q->RecNo(), 1);
}

TEST_F(DataSetTest, LocateAndBookmarks) {
    Q->Open();
    EXPECT_TRUE(Q->Locate("NOME", "picanha", loCaseInsensitive));
    EXPECT_EQ(Q->FieldByName("ID")->AsInteger(), 2);
    TBookmark picanha = Q->GetBookmark();
    EXPECT_TRUE(Q->Locate("nome", "Mam", loPartialKey));
    EXPECT_FALSE(Q->Locate("NOME", "mam", loPartialKey));  // case counts without the option
    EXPECT_EQ(Q->FieldByName("ID")->AsInteger(), 3);       // and a miss leaves the position
    EXPECT_TRUE(Q->Locate("ID;NOME", VarArrayOf({1, "Alcatra"})));
    EXPECT_FALSE(Q->Locate("ID", "x"));  // a key that is no value of the kind matches nothing
    Q->GotoBookmark(picanha);
    EXPECT_EQ(Q->FieldByName("ID")->AsInteger(), 2);
    Q->Delete();
    EXPECT_FALSE(Q->BookmarkValid(picanha));
    EXPECT_EQ(ErrorOf([&] { Q->GotoBookmark(picanha); }), "Q_Prod: Record not found");
    EXPECT_EQ(ErrorOf([&] { Q->Locate("SEM_CAMPO", 1); }), "Q_Prod: Field 'SEM_CAMPO' not found");
}

TEST_F(DataSetTest, WrongStateErrorsAreTheClassLibrarys) {
    struct StateCase {
        const char* name;
        std::function<void()> act;
        std::string error;
    };
    const StateCase cases[] = {
        {"edit of a closed dataset", [&] { Q->Edit(); }, "Q_Prod: Cannot perform this operation on a closed dataset"},
        {"post while browsing",
         [&] {
             Q->Open();
             Q->Post();
         },
         "Q_Prod: Dataset not in edit or insert mode"},
        {"writing a field while browsing", [&] { Q->FieldByName("NOME")->SetAsString("x"); },
         "Q_Prod: Dataset not in edit or insert mode"},
        {"unknown field", [&] { Q->FieldByName("NADA"); }, "Q_Prod: Field 'NADA' not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf(c.act), c.error);
    }
    TQuery* read_only = NewQuery("select * from korva.prod");
    read_only->Open();
    EXPECT_EQ(ErrorOf([&] { read_only->Edit(); }), "Cannot modify a read-only dataset");
}

TEST_F(DataSetTest, EventsOfEditingInOrder) {
    Record();
    Q->Open();
    EXPECT_EQ(Take(), (std::vector<std::string>{"BeforeOpen", "AfterOpen", "AfterScroll"}));
    Q->Edit();
    Q->FieldByName("NOME")->SetAsString("Alcatra Grill");
    Q->Post();
    EXPECT_EQ(Take(), (std::vector<std::string>{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));
    Q->Append();
    EXPECT_EQ(Take(), (std::vector<std::string>{"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll"}));
    EXPECT_EQ(Q->State(), dsInsert);
    Q->Cancel();
    EXPECT_EQ(Take(), (std::vector<std::string>{"AfterCancel"}));
    Q->Delete();
    EXPECT_EQ(Take(), (std::vector<std::string>{"BeforeDelete", "AfterDelete", "AfterScroll"}));
    EXPECT_EQ(Q->RecordCount(), 2);
}

TEST_F(DataSetTest, AbortInBeforePostKeepsTheRecordBeingEdited) {
    Q->Open();
    Q->BeforePost = [](TDataSet* ds) {
        if (ds->FieldByName("NOME")->IsNull()) Abort();
    };
    Q->Edit();
    Q->FieldByName("NOME")->Clear();
    EXPECT_THROW(Q->Post(), EAbort);
    EXPECT_EQ(Q->State(), dsEdit);
    EXPECT_FALSE(Q->UpdatesPending());
    Q->FieldByName("NOME")->SetAsString("Fraldinha");
    Q->Post();
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->FieldByName("NOME")->AsString(), "Fraldinha");
}

TEST_F(DataSetTest, MovingOffPostsAModifiedRecordAndCancelsAnUntouchedOne) {
    Q->Open();
    Q->OnNewRecord = [](TDataSet* ds) { ds->FieldByName("QTD")->SetAsInteger(1); };
    // Only the new-record defaults: not a change, so moving off drops the row.
    Q->Append();
    EXPECT_FALSE(Q->Modified());
    EXPECT_EQ(Q->FieldByName("QTD")->AsInteger(), 1);
    Q->First();
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_FALSE(Q->UpdatesPending());
    // A typed value is a change: moving off posts it.
    Q->Append();
    Q->FieldByName("ID")->SetAsInteger(9);
    Q->First();
    EXPECT_EQ(Q->RecordCount(), 4);
    EXPECT_TRUE(Q->UpdatesPending());
    // An edit without a change is cancelled.
    Q->Edit();
    Q->Next();
    EXPECT_EQ(Q->UpdateStatus(), usUnmodified);
}

TEST_F(DataSetTest, OldAndNewValues) {
    Q->Open();
    Q->Edit();
    TField* nome = Q->FieldByName("NOME");
    nome->SetAsString("Contra");
    EXPECT_EQ(nome->OldValue().AsString(), "Alcatra");
    EXPECT_EQ(nome->NewValue().AsString(), "Contra");
    Q->Post();
    // The old value stays the database's until the change is committed.
    EXPECT_EQ(nome->OldValue().AsString(), "Alcatra");
    Q->Append();
    EXPECT_TRUE(VarIsNull(nome->OldValue()));
}

TEST_F(DataSetTest, BlobModifiedFlagAndRequiredFields) {
    Q->Open();
    auto* foto = static_cast<TBlobField*>(Q->FieldByName("FOTO"));
    Q->Edit();
    EXPECT_FALSE(foto->Modified);
    foto->SetAsBytes(std::string("\x89PNG\0x", 6));
    EXPECT_TRUE(foto->Modified);
    EXPECT_EQ(foto->BlobSize(), 6);
    EXPECT_EQ(foto->DisplayText(), "(BLOB)");
    Q->Post();
    EXPECT_FALSE(foto->Modified);

    Q->FieldByName("NOME")->Required = true;
    Q->Edit();
    Q->FieldByName("NOME")->SetAsString("");
    EXPECT_TRUE(Q->FieldByName("NOME")->IsNull());
    EXPECT_EQ(ErrorOf([&] { Q->Post(); }), "Field 'NOME' must have a value");
    EXPECT_EQ(Q->State(), dsEdit);
}

TEST_F(DataSetTest, PersistentFieldsStayAndAreBoundByName) {
    auto* nome = Form->Own<TStringField>("Q_ProdNOME");
    nome->SetFieldName("NOME");
    nome->SetDataSet(Q);
    auto* preco = Form->Own<TFloatField>("Q_ProdPRECO");
    preco->SetFieldName("PRECO");
    preco->SetDataSet(Q);
    Q->Open();
    EXPECT_EQ(Q->FieldCount(), 2);
    EXPECT_EQ(Q->FieldByName("nome"), nome);
    EXPECT_EQ(nome->AsString(), "Alcatra");
    EXPECT_EQ(nome->Size(), 20);
    Q->Close();
    EXPECT_EQ(Q->FieldByName("NOME"), nome);
    auto* missing = Form->Own<TStringField>("Q_ProdNADA");
    missing->SetFieldName("NADA");
    missing->SetDataSet(Q);
    EXPECT_EQ(ErrorOf([&] { Q->Open(); }), "Q_Prod: Field 'NADA' not found");
    EXPECT_FALSE(Q->Active());
    missing->Free();
    Q->Open();
    EXPECT_EQ(preco->AsFloat(), 35.9);
}

TEST_F(DataSetTest, RefreshKeepsTheFieldsAndThePositionAndBlobsRoundTrip) {
    auto* upd = Form->Own<TUpdateSQL>("UPD_Prod");
    upd->ModifySQL().SetText("update korva.prod set foto = :foto, obs = :obs where id = :old_id");
    Q->SetUpdateObject(upd);
    Q->Open();
    Q->Next();
    TField* foto = Q->FieldByName("FOTO");
    const std::string bytes("\x00\x01\xff\x89PNG", 7);
    Q->Edit();
    static_cast<TBlobField*>(foto)->SetAsBytes(bytes);
    Q->FieldByName("OBS")->SetAsString("linha 1\r\nlinha 2");
    Q->Post();
    EXPECT_EQ(ErrorOf([&] { Q->Refresh(); }), "Q_Prod: Cannot refresh while cached updates are pending");
    Q->ApplyUpdates();
    Q->CommitUpdates();
    Q->Refresh();
    EXPECT_EQ(Q->FieldByName("FOTO"), foto);
    EXPECT_EQ(Q->RecNo(), 2);
    EXPECT_EQ(static_cast<TBlobField*>(foto)->AsBytes(), bytes);
    EXPECT_EQ(Q->FieldByName("OBS")->AsString(), "linha 1\r\nlinha 2");
    EXPECT_EQ(Q->FieldByName("OBS")->DisplayText(), "(MEMO)");
}

TEST_F(DataSetTest, CancellingAnInsertReturnsToTheRowCurrentBefore) {
    Q->Open();
    EXPECT_EQ(Q->RecNo(), 1);
    Q->Next();
    Q->Next();
    for (bool append : {true, false}) {
        SCOPED_TRACE(append ? "append" : "insert");
        Q->Next();
        Q->Prior();  // off Eof, on Picanha
        append ? Q->Append() : Q->Insert();
        Q->FieldByName("NOME")->SetAsString("Fraldinha");
        Q->Cancel();
        EXPECT_EQ(Q->FieldByName("NOME")->AsString(), "Picanha");
        EXPECT_EQ(Q->RecNo(), 2);
    }
}

TEST_F(DataSetTest, TheRecordBeingAppendedHasNoNumberAndNoBookmark) {
    Q->Open();
    Q->Next();
    TBookmark picanha = Q->GetBookmark();
    Q->Append();
    EXPECT_EQ(Q->RecNo(), 0);
    TBookmark appended = Q->GetBookmark();
    EXPECT_FALSE(Q->BookmarkValid(appended));
    Q->FieldByName("ID")->SetAsInteger(4);
    Q->Post();
    EXPECT_EQ(Q->RecNo(), 4);
    EXPECT_TRUE(Q->BookmarkValid(picanha));
    Q->Close();
    EXPECT_EQ(Q->RecNo(), 0);
}

TEST_F(DataSetTest, InsertIntoAnEmptyDataSetIsAtBothEndsAndAnAppendOnlyAtTheEnd) {
    struct EndsCase {
        const char* name;
        const char* sql;
        bool append, bof, eof;
    };
    const EndsCase cases[] = {
        {"insert into an empty dataset", "select * from korva.prod where id < 0", false, true, true},
        {"append into an empty dataset", "select * from korva.prod where id < 0", true, false, true},
        {"append after rows", "select * from korva.prod order by id", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Q->SQL().SetText(c.sql);
        Q->Open();
        c.append ? Q->Append() : Q->Insert();
        EXPECT_EQ(Q->Bof(), c.bof);
        EXPECT_EQ(Q->Eof(), c.eof);
        Q->Cancel();
        Q->Close();
    }
}
