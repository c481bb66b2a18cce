#include "host/erp_host/certificate_forms.h"

#include "platform/rtl/exceptions.h"

namespace host {

namespace {

TQuery* Consulta(TComponent* owner, const char* name, const char* sql) {
    auto* q = owner->Own<TQuery>(name);
    q->SetDatabaseName("Data_Base");
    q->SQL().SetText(sql);
    return q;
}

TEdit* Campo(TWinControl* parent, const char* name, const char* text = "") {
    auto* e = parent->Own<TEdit>(name, parent);
    e->SetText(text);
    return e;
}

// The company and its parameters by the form's company code.
void AbreEmpresa(TQuery* q, int codigo_empresa) {
    q->Close();
    q->ParamByName("CODIGO_EMPRESA")->SetAsInteger(codigo_empresa);
    q->Open();
}

}  // namespace

TField* QueryDataset::Field(std::string_view column) const {
    TField* f = FQuery->FindField(column);
    if (!f) throw Exception("Field '" + std::string(column) + "' not found");
    return f;
}

std::string QueryDataset::AsString(std::string_view column) const {
    return Field(column)->AsString();
}
int QueryDataset::AsInteger(std::string_view column) const {
    TField* f = Field(column);
    try {
        return f->AsInteger();
    } catch (const ERangeError&) {
        // The runtime's message alone does not say which value of the document is out of range.
        throw ERangeError("Range check error: " + std::string(column) + " = " + f->AsString() +
                          " is not a whole number in range");
    }
}
double QueryDataset::AsFloat(std::string_view column) const {
    return Field(column)->AsFloat();
}
double QueryDataset::AsDateTime(std::string_view column) const {
    TField* f = Field(column);
    return f->IsNull() ? 0 : f->AsDateTime().Val;
}

TF_CertificadoInspecao::TF_CertificadoInspecao(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_CertificadoInspecao");
    Caption = "Certificado de Inspeção";

    Q_Empresa = Consulta(this, "Q_Empresa",
                         "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL NOME_EMPRESA, CIDADE || ' - ' || UF CIDADE\r\n"
                         "  FROM KORVA_FIS.EMPRESA\r\n"
                         " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    RDprint1.SetTamanhoQteLinhas(53);
    RDprint1.SetTamanhoQteColunas(157);
    RDprint1.SetFonteTamanhoPadrao(S17cpp);
    Q_Relatorio = Consulta(this, "Q_Relatorio", "SELECT * FROM KORVA.CERTIFICADO_ITEM_HOST ORDER BY LINHA");

    Q_Pedidos = Consulta(this, "Q_Pedidos",
                         "SELECT SEQUENCIAL_PEDIDO, OBSERVACAO_CERTIFICADO\r\n"
                         "  FROM KORVA_VEN.PEDIDO\r\n"
                         " WHERE SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 0)\r\n"
                         " ORDER BY SEQUENCIAL_PEDIDO");
    DS_Pedidos = Own<TDataSource>("DS_Pedidos");
    DS_Pedidos->SetDataSet(Q_Pedidos);
    DBGrid2 = Own<TDBGrid>("DBGrid2", this);
    DBGrid2->SetDataSource(DS_Pedidos);
    DBGrid2->Options |= dgMultiSelect;

    Q_Verifica_Imprime_Dados = Consulta(this, "Q_Verifica_Imprime_Dados",
                                        "SELECT IMPRIME_DADOS_CERTIFICADO, SOMA_FRETE_NOTA\r\n"
                                        "  FROM KORVA_VEN.PARAMETROS\r\n"
                                        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_SIF = Consulta(this, "Q_SIF",
                     "SELECT DISTINCT LE.CODIGO_SIF SIF\r\n"
                     "  FROM KORVA_VEN.ITEM_PEDIDO IP, KORVA_VEN.ITEM_PEDIDO_LOTE IPL, KORVA_PCP.LOTE_ENTRADA LE\r\n"
                     " WHERE IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO\r\n"
                     "   AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE\r\n"
                     "   AND IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 0)\r\n"
                     " ORDER BY 1");
    RDprint2.SetTamanhoQteLinhas(50);
    RDprint2.SetTamanhoQteColunas(134);
    RDprint2.SetFonteTamanhoPadrao(S10cpp);

    rgTipoDocumento = Own<TcxRadioGroup>("rgTipoDocumento", this);
    rgTipoDocumento->Items.Add("Guia de Trânsito");
    rgTipoDocumento->Items.Add("Certificado Sanitário");
    rgTipoDocumento->Items.Add("Certificado Adicional");
    rgTipoDocumento->SetItemIndex(tdCertificadoSanitario);
    edSerie = Campo(this, "edSerie", "0");
    edGrau2 = Campo(this, "edGrau2", "GRAUS");
    edVias = Own<TNumEdit>("edVias", this);
    edVias->SetDecimals(0);
    edGrau1 = Campo(this, "edGrau1", "0");
    edit_notas = Campo(this, "edit_notas");
    edit_consignatario = Campo(this, "edit_consignatario");
    edit_destino = Campo(this, "edit_destino");
    CheckBox1 = Own<TCheckBox>("CheckBox1", this);
    CheckBox1->Caption = "Imprime Data de Validade";
    CheckBox1->SetChecked(true);
    edHoraLacre = Own<TcxTimeEdit>("edHoraLacre", this);

    PageControl1 = Own<TPageControl>("PageControl1", this);
    tsTransferencia = Own<TTabSheet>("tsTransferencia");
    tsTransferencia->SetPageControl(PageControl1);
    tsTransferencia->Caption = "Desdobramento de Transferência";
    edtPontoEmbarque = Campo(tsTransferencia, "edtPontoEmbarque");
    edtMarca = Campo(tsTransferencia, "edtMarca");
    edtEstabelecimentoOrigem = Campo(tsTransferencia, "edtEstabelecimentoOrigem");
    edtRemetente = Campo(tsTransferencia, "edtRemetente");
    edtEmbarcador = Campo(tsTransferencia, "edtEmbarcador");
    CheckBox2 = tsTransferencia->Own<TCheckBox>("CheckBox2", tsTransferencia);
    CheckBox2->Caption = "Com Desdobramento de Transferência";

    EdtSIF = Campo(this, "EdtSIF");
    DBMemo1 = Own<TDBMemo>("DBMemo1", this);
    DBMemo1->SetDataSource(DS_Pedidos);
    DBMemo1->SetDataField("OBSERVACAO_CERTIFICADO");
    Memo1 = Own<TMemo>("Memo1", this);
    Memo1->SetWrapColumns(72);  // the widest memo line any layout prints unchanged
    edObsGeral = Campo(this, "edObsGeral");
    edit_embarcador = Campo(this, "edit_embarcador");
    edit_remetente = Campo(this, "edit_remetente");
    edit_data_emissao = Own<TcxDateEdit>("edit_data_emissao", this);
}

void TF_CertificadoInspecao::AbreConsultas(int codigo_empresa) {
    AbreEmpresa(Q_Empresa, codigo_empresa);
    AbreEmpresa(Q_Verifica_Imprime_Dados, codigo_empresa);
    for (TQuery* q : {Q_Pedidos, Q_SIF, Q_Relatorio}) {
        q->Close();
        q->Open();
    }
}

double TF_CertificadoInspecao::dataEmissao() const {
    const double d = edit_data_emissao->Date().Val;
    return d == TcxDateEdit::NullDate ? 0 : d;
}

TF_CertificadoInspecaoAvulsa::TF_CertificadoInspecaoAvulsa(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_CertificadoInspecaoAvulsa");
    Caption = "Certificado Inspeção Avulsa";
    Q_Certificado_Avulsa = Consulta(this, "Q_Certificado_Avulsa",
                                    "SELECT DESCRICAO, PESO, VOLUME, NATUREZA\r\n"
                                    "  FROM KORVA.CERTIFICADO_ITEM_HOST\r\n"
                                    " ORDER BY LINHA");
    RDprint1.SetTamanhoQteLinhas(44);
    RDprint1.SetTamanhoQteColunas(136);
    RDprint1.SetFonteTamanhoPadrao(S17cpp);
    Q_Empresa = Consulta(this, "Q_Empresa",
                         "SELECT CIDADE || ' - ' || UF DESCRICAO_CIDADE\r\n"
                         "  FROM KORVA_FIS.EMPRESA\r\n"
                         " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Edit8 = Campo(this, "Edit8");
    Edit9 = Campo(this, "Edit9");
    Edit12 = Campo(this, "Edit12");
    Edit13 = Campo(this, "Edit13");
    Edit2 = Campo(this, "Edit2");
    Edit14 = Campo(this, "Edit14");
    Edit15 = Campo(this, "Edit15");
    Edit3 = Campo(this, "Edit3");
    Edit4 = Campo(this, "Edit4");
    Edit5 = Campo(this, "Edit5");
    Edit6 = Campo(this, "Edit6");
    Edit7 = Campo(this, "Edit7");
    Edit10 = Campo(this, "Edit10");
    Edit11 = Campo(this, "Edit11");
    Memo1 = Own<TMemo>("Memo1", this);
}

void TF_CertificadoInspecaoAvulsa::AbreConsultas(int codigo_empresa) {
    AbreEmpresa(Q_Empresa, codigo_empresa);
    Q_Certificado_Avulsa->Close();
    Q_Certificado_Avulsa->Open();
}

}  // namespace host
