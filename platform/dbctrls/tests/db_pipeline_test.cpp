#include "platform/dbctrls/db_pipeline.h"

#include "platform/db/datasource.h"
#include "platform/report/ppreport.h"
#include "testkit/engine_fixture.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

class DBPipelineTest : public testkit::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec(
            "create table korva_fis.inconsistencia (codigo_empresa number(4,0), data date, valor number(12,2), "
            "descricao_erro clob, logo blob)");
        Exec(
            "insert into korva_fis.inconsistencia values (1, to_date('15/12/2026', 'DD/MM/YYYY'), 1234.5, "
            "'Conta contábil não encontrada', null)");
        Exec("insert into korva_fis.inconsistencia (codigo_empresa) values (2)");
        Q = NewQuery("select * from korva_fis.inconsistencia order by codigo_empresa", "Q_Inconsistencia");
        DS = Form->Own<TDataSource>("DS_Inconsistencia");
        DS->SetDataSet(Q);
        Pipe.DataSource = DS;
    }
    TQuery* Q = nullptr;
    TDataSource* DS = nullptr;
    TppDBPipeline Pipe;
};

TEST_F(DBPipelineTest, ReadsTheDatasetFieldsByKind) {
    Q->Open();
    ASSERT_EQ(Pipe.FieldCount(), 5);
    struct KindCase {
        int index;
        const char* name;
        FieldKind kind;
    };
    const KindCase kinds[] = {
        {0, "CODIGO_EMPRESA", FieldKind::SmallInt}, {1, "DATA", FieldKind::DateTime}, {2, "VALOR", FieldKind::Float},
        {3, "DESCRICAO_ERRO", FieldKind::Memo},     {4, "LOGO", FieldKind::Blob},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(Pipe.Field(k.index).Name, k.name);
        EXPECT_EQ(Pipe.Field(k.index).Kind, k.kind);
    }
    Pipe.First();
    EXPECT_DOUBLE_EQ(Pipe.Value("valor").Number, 1234.5);
    EXPECT_EQ(Pipe.Value("DATA").Date, EncodeDate(2026, 12, 15));
    EXPECT_EQ(Pipe.Value("DESCRICAO_ERRO").Text, "Conta contábil não encontrada");  // the text, not "(MEMO)"
    EXPECT_TRUE(Pipe.Value("LOGO").IsNull);
    Pipe.Next();
    EXPECT_TRUE(Pipe.Value("VALOR").IsNull);
    Pipe.Next();
    EXPECT_TRUE(Pipe.Eof());
    EXPECT_THROW(Pipe.Value("CHAVE"), EReportError);

    TppDBPipeline unbound;
    EXPECT_THROW(unbound.First(), EReportError);
}

TEST_F(DBPipelineTest, ReportPrintsTheRowsWithFormats) {
    Q->Open();
    TppReport rep;
    rep.Pipeline = &Pipe;
    Band* detail = rep.AddBand(BandKind::Detail);
    detail->Height = 0.3;
    auto* valor = detail->Add<TppDBText>("Valor");
    valor->DataField = "VALOR";
    valor->DisplayFormat = "#,0.00;-#,0.00";
    valor->Width = 2;
    valor->Height = 0.2;
    auto* data = detail->Add<TppDBText>("Data");
    data->DataField = "DATA";
    data->DisplayFormat = "dd/mm/yyyy";
    data->Left = 3;
    data->Width = 2;
    data->Height = 0.2;
    Document doc = rep.Generate();
    ASSERT_EQ(doc.PageCount(), 1);
    std::vector<std::string> texts;
    for (const auto& item : doc.Pages[0].Items) texts.push_back(item.Str);
    EXPECT_EQ(texts, (std::vector<std::string>{"1.234,50", "15/12/2026"}));  // the second row's nulls print nothing
}

}  // namespace
