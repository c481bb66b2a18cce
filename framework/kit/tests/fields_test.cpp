#include "framework/kit/fields.h"

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "framework/kit/query.h"
#include "platform/db/database.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "testkit/host_fixture.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// A record form declared with the kit: a code and its look-up, a flag, a page with a note, the list the
// look-up reads.
class TF_Registro : public TForm {
    VCL_CLASS(TF_Registro)
public:
    explicit TF_Registro(TComponent* AOwner, TDataSource* registro) : TForm(AOwner) {
        using kit::Field;
        SetName("F_Registro");
        Q_Tipo = kit::Query(
            *this, "Q_Tipo",
            {"SELECT 'A' CODIGO, 'Abate' DESCRICAO FROM DUAL\nUNION ALL", "SELECT 'P', 'Produto Acabado' FROM DUAL"});
        DS_Tipo = kit::Source(*this, "DS_Tipo", Q_Tipo);
        Panel1 = kit::Make<TPanel>(*this, "Panel1", this, {.Align = alTop});
        Label1 = kit::Label(*this, "Label1", Panel1, "&Código", nullptr);
        DBEdit1 = Field<TDBEdit>(*this, "DBEdit1", Panel1, registro, "CODIGO", {.Width = 60});
        Label1->FocusControl = DBEdit1;
        DBText1 = Field<TDBText>(*this, "DBText1", Panel1, registro, "NOME");
        cmbTipo =
            kit::LookUp<TDBLookupComboBox>(*this, "cmbTipo", Panel1, registro, "TIPO", DS_Tipo, "CODIGO", "DESCRICAO");
        cxTipo = kit::LookUp<TcxDBLookupComboBox>(*this, "cxTipo", Panel1, registro, "TIPO", DS_Tipo, "CODIGO",
                                                  "DESCRICAO", {.TabStop = false});
        Ativo = kit::Check(*this, "Ativo", Panel1, registro, "ATIVO", {.Caption = "Ativo"});
        Sim = kit::Check(*this, "Sim", Panel1, registro, "SIM", {.Caption = "Sim"}, "S", "N");
        Paginas = kit::Make<TPageControl>(*this, "Paginas", this, {.Align = alClient});
        Geral = kit::Sheet(*this, "Geral", Paginas, "Geral");
        Notas = kit::Sheet(*this, "Notas", Paginas, "Notas");
        DBMemo1 = Field<TDBMemo>(*this, "DBMemo1", Notas, registro, "NOTA");
        Label2 = kit::Label(*this, "Label2", Notas, "Nota", DBMemo1);
    }
    TQuery* Q_Tipo = nullptr;
    TDataSource* DS_Tipo = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TDBText* DBText1 = nullptr;
    TDBLookupComboBox* cmbTipo = nullptr;
    TcxDBLookupComboBox* cxTipo = nullptr;
    TDBCheckBox* Ativo = nullptr;
    TDBCheckBox* Sim = nullptr;
    TPageControl* Paginas = nullptr;
    TTabSheet* Geral = nullptr;
    TTabSheet* Notas = nullptr;
    TDBMemo* DBMemo1 = nullptr;
    TLabel* Label2 = nullptr;
};

class FieldsTest : public testkit::HostDatabaseTest {
protected:
    void TearDown() override {
        vcl::ResetApplication();
        HostDatabaseTest::TearDown();
    }
    TDataSource registro{nullptr};
};

TEST_F(FieldsTest, DeclaresTheControlsOnTheirFieldsWithTheirLists) {
    vcl::Owned<TF_Registro> f(new TF_Registro(nullptr, &registro));
    EXPECT_EQ(f->DBEdit1->DataSource(), &registro);
    EXPECT_EQ(f->DBEdit1->DataField(), "CODIGO");
    EXPECT_EQ(f->DBEdit1->Width, 60);
    EXPECT_TRUE(f->DBEdit1->TabStop) << "a field is a tab stop";
    EXPECT_FALSE(f->cxTipo->TabStop) << "unless the properties say otherwise";
    EXPECT_EQ(f->DBText1->DataField(), "NOME");
    EXPECT_EQ(f->DBText1->Parent(), f->Panel1);

    EXPECT_EQ(f->cmbTipo->KeyField, "CODIGO");
    EXPECT_EQ(f->cmbTipo->ListField, "DESCRICAO");
    EXPECT_EQ(f->cmbTipo->ListSource(), f->DS_Tipo);
    EXPECT_EQ(f->cxTipo->KeyField, "CODIGO");
    EXPECT_EQ(f->cxTipo->Properties.ListColumns, std::vector<std::string>{"DESCRICAO"});
    EXPECT_EQ(f->cxTipo->ListSource(), f->DS_Tipo);

    EXPECT_EQ(f->Ativo->Caption, "Ativo");
    EXPECT_EQ(f->Ativo->ValueChecked, "1");
    EXPECT_EQ(f->Ativo->ValueUnchecked, "0");
    EXPECT_EQ(f->Sim->ValueChecked, "S");
    EXPECT_EQ(f->Sim->ValueUnchecked, "N");

    EXPECT_EQ(f->Label1->Caption, "&Código");
    EXPECT_EQ(f->Label2->FocusControl, f->DBMemo1);
    EXPECT_EQ(f->Notas->PageIndex(), 1);
    EXPECT_EQ(f->Notas->Caption, "Notas");
    EXPECT_EQ(f->DS_Tipo->DataSet(), f->Q_Tipo);
}

TEST_F(FieldsTest, QueriesTakeLinesAndTextsWithBreaksAlike) {
    vcl::Owned<TF_Registro> f(new TF_Registro(nullptr, &registro));
    EXPECT_EQ(f->Q_Tipo->SQL().ToVector(),
              (std::vector<std::string>{"SELECT 'A' CODIGO, 'Abate' DESCRICAO FROM DUAL", "UNION ALL",
                                        "SELECT 'P', 'Produto Acabado' FROM DUAL"}));
    f->Q_Tipo->Open();
    EXPECT_EQ(f->Q_Tipo->RecordCount(), 2) << "the form's query runs on the host's connection";

    auto q = kit::CallQuery({"SELECT :1 || 'x' V", "", "  FROM DUAL"});
    EXPECT_EQ(q->SQL().ToVector(), (std::vector<std::string>{"SELECT :1 || 'x' V", "", "  FROM DUAL"}))
        << "an empty line stays a line";
    q->Params().Items(0)->SetAsString("a");
    q->Open();
    EXPECT_EQ(q->FieldByName("V")->AsString(), "ax");

    auto linhas = kit::CallQuery(std::vector<std::string>{"SELECT 1 N", "FROM DUAL"});
    EXPECT_EQ(linhas->SQL().Count(), 2);
    linhas->Open();
    EXPECT_EQ(linhas->FieldByName("N")->AsInteger(), 1);
}

// F3 in the field presses its search button while the button is enabled, and the button names the field it
// searches in the form's view.
TEST_F(FieldsTest, TheSearchKeyPressesTheButtonAndTheViewNamesItsField) {
    TForm form(nullptr);
    form.SetName("F_Busca");
    auto* codigo = kit::Field<TDBEdit>(form, "DBEdit1", &form, &registro, "CODIGO");
    int pressed = 0;
    auto* botao = kit::Make<TSpeedButton>(form, "SpeedButton1", &form, {.OnClick = [&](TObject*) { ++pressed; }});
    kit::SearchKey(codigo, botao);
    for (const auto& [key, enabled, expected] :
         {std::tuple{VK_F3, true, 1}, {VK_F2, true, 0}, {VK_RETURN, true, 0}, {VK_F3, false, 0}}) {
        SCOPED_TRACE(std::to_string(key) + (enabled ? " enabled" : " disabled"));
        pressed = 0;
        botao->SetEnabled(enabled);
        WORD k = key;
        codigo->OnKeyDown(codigo, k, {});
        EXPECT_EQ(pressed, expected);
    }
    hostapi::ControlView view;
    botao->Describe(view);
    EXPECT_EQ(view.searches, std::vector<std::string>{"DBEdit1"});
    hostapi::ControlView field;
    codigo->Describe(field);
    EXPECT_TRUE(field.searches.empty());
}

TEST_F(FieldsTest, APropertyTheControlLacksIsNamedInTheError) {
    TForm form(nullptr);
    try {
        kit::Field<TDBText>(form, "DBText9", &form, &registro, "NOME", {.Items = {"não"}});
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "TDBText DBText9 has no Items");
    }
}

}  // namespace
