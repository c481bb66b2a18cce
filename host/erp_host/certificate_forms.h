#pragma once

#include <memory>
#include <string>

#include "framework/NumEdit.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/hostapi/certificate_form.h"
#include "platform/textreport/text_report.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

// The host's certificate forms, which the certificate and guide prints of recvpatch read and write.
namespace host {

// A query of a host form as a print routine reaches it.
class QueryDataset final : public hostapi::FormDataset {
public:
    explicit QueryDataset(TQuery*& query) : FQuery(query) {}
    void First() override { FQuery->First(); }
    void Next() override { FQuery->Next(); }
    bool Eof() const override { return FQuery->Eof(); }
    bool IsEmpty() const override { return FQuery->IsEmpty(); }
    std::string AsString(std::string_view column) const override;
    int AsInteger(std::string_view column) const override;
    double AsFloat(std::string_view column) const override;
    double AsDateTime(std::string_view column) const override;
    void Close() override { FQuery->Close(); }
    void SetSQL(std::string_view text) override { FQuery->SQL().SetText(text); }
    void Open() override { FQuery->Open(); }

private:
    TField* Field(std::string_view column) const;
    TQuery*& FQuery;
};

class MemoText final : public hostapi::FormMemo {
public:
    explicit MemoText(TMemo*& memo) : FMemo(memo) {}
    std::string Text() const override { return FMemo->Text(); }
    void SetText(std::string_view text) override { FMemo->SetText(text); }
    int LineCount() const override { return FMemo->Lines().Count(); }
    std::string Line(int index) const override { return FMemo->Lines()[index]; }
    void DeleteLine(int index) override { FMemo->Lines().Delete(index); }

private:
    TMemo*& FMemo;
};

class GridSelection final : public hostapi::FormGrid {
public:
    explicit GridSelection(TDBGrid*& grid) : FGrid(grid) {}
    int SelectedCount() const override { return FGrid->SelectedRows.Count(); }
    void GotoSelected(int index) override { FGrid->DataSet()->GotoBookmark(FGrid->SelectedRows.Items(index)); }

private:
    TDBGrid*& FGrid;
};

// "Certificado de Inspeção": the company, the shipment's orders, the document kind and the texts to
// print. RDprint1 is 157 columns by 53 lines and RDprint2 134 by 50, the smallest pages on which every
// fixed cell of the layouts prints.
class TF_CertificadoInspecao : public TForm, public TDadosImpressaoCertificado {
    VCL_CLASS(TF_CertificadoInspecao)
public:
    explicit TF_CertificadoInspecao(TComponent* AOwner);

    TQuery* Q_Empresa = nullptr;
    TQuery* Q_Relatorio = nullptr;
    TDBGrid* DBGrid2 = nullptr;
    TQuery* Q_Pedidos = nullptr;
    TDataSource* DS_Pedidos = nullptr;
    TQuery* Q_Verifica_Imprime_Dados = nullptr;
    TQuery* Q_SIF = nullptr;
    TcxRadioGroup* rgTipoDocumento = nullptr;
    TEdit* edSerie = nullptr;
    TEdit* edGrau2 = nullptr;
    TNumEdit* edVias = nullptr;
    TEdit* edGrau1 = nullptr;
    TEdit* edit_notas = nullptr;
    TEdit* edit_consignatario = nullptr;
    TEdit* edit_destino = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TcxTimeEdit* edHoraLacre = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* tsTransferencia = nullptr;
    TEdit* edtPontoEmbarque = nullptr;
    TEdit* edtMarca = nullptr;
    TEdit* edtEstabelecimentoOrigem = nullptr;
    TEdit* edtRemetente = nullptr;
    TEdit* edtEmbarcador = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TEdit* EdtSIF = nullptr;
    TDBMemo* DBMemo1 = nullptr;
    TMemo* Memo1 = nullptr;
    TEdit* edObsGeral = nullptr;
    TEdit* edit_embarcador = nullptr;
    TEdit* edit_remetente = nullptr;
    TcxDateEdit* edit_data_emissao = nullptr;
    textreport::TextReport RDprint1, RDprint2;

    // The form's variables.
    int FColunaInicial = 0;
    bool FDiversosConsignatarios = false, FConsignatarioVerificado = false;
    std::string FConsignatarioAnterior, FConsignatarioAtual, FDestinoAnterior, FDestinoAtual;
    double FQuantidadeTotal = 0, FPesoTotal = 0;
    std::string FUltimoConsignatario, FUltimoDestino;
    double FQuantidadeAcumulada = 0, FPesoAcumulado = 0;
    int FNumeroDocumento = 0, FQuantidadeRegistros = 0, FModeloImpressao = 0;

    // The company's rows, the orders in the key list, the parameters, the SIFs and the document rows.
    void AbreConsultas(int codigo_empresa);

    hostapi::FormDataset& empresa() override { return FEmpresa; }
    TRDprint& relatorio1() override { return RDprint1; }
    hostapi::FormDataset& itens() override { return FItens; }
    hostapi::FormGrid& gradePedidos() override { return FGrade; }
    hostapi::FormDataset& pedidos() override { return FPedidos; }
    hostapi::FormDataset& parametrosEmpresa() override { return FParametros; }
    hostapi::FormDataset& sifs() override { return FSifs; }
    TRDprint& relatorio2() override { return RDprint2; }
    int tipoDocumento() const override { return rgTipoDocumento->ItemIndex(); }
    std::string serie() const override { return edSerie->Text(); }
    std::string unidadeTemperatura() const override { return edGrau2->Text(); }
    double vias() const override { return edVias->Value(); }
    std::string temperatura() const override { return edGrau1->Text(); }
    std::string notas() const override { return edit_notas->Text(); }
    std::string consignatario() const override { return edit_consignatario->Text(); }
    std::string destino() const override { return edit_destino->Text(); }
    bool imprimeDataValidade() const override { return CheckBox1->Checked(); }
    double horaLacre() const override { return edHoraLacre->Time().Val; }
    std::string pontoEmbarqueTransferencia() const override { return edtPontoEmbarque->Text(); }
    std::string marcaTransferencia() const override { return edtMarca->Text(); }
    std::string estabelecimentoOrigemTransferencia() const override { return edtEstabelecimentoOrigem->Text(); }
    std::string remetenteTransferencia() const override { return edtRemetente->Text(); }
    std::string embarcadorTransferencia() const override { return edtEmbarcador->Text(); }
    bool desdobramentoTransferencia() const override { return CheckBox2->Checked(); }
    std::string sif() const override { return EdtSIF->Text(); }
    std::string observacaoPedido() const override { return DBMemo1->Text(); }
    hostapi::FormMemo& observacaoCorpo() override { return FMemo; }
    std::string observacaoGeral() const override { return edObsGeral->Text(); }
    std::string embarcador() const override { return edit_embarcador->Text(); }
    std::string remetente() const override { return edit_remetente->Text(); }
    double dataEmissao() const override;
    int& colunaInicial() override { return FColunaInicial; }
    bool& diversosConsignatarios() override { return FDiversosConsignatarios; }
    bool& consignatarioVerificado() override { return FConsignatarioVerificado; }
    std::string& consignatarioAnterior() override { return FConsignatarioAnterior; }
    std::string& consignatarioAtual() override { return FConsignatarioAtual; }
    std::string& destinoAnterior() override { return FDestinoAnterior; }
    std::string& destinoAtual() override { return FDestinoAtual; }
    double& quantidadeTotal() override { return FQuantidadeTotal; }
    double& pesoTotal() override { return FPesoTotal; }
    std::string& ultimoConsignatario() override { return FUltimoConsignatario; }
    std::string& ultimoDestino() override { return FUltimoDestino; }
    double& quantidadeAcumulada() override { return FQuantidadeAcumulada; }
    double& pesoAcumulado() override { return FPesoAcumulado; }
    int& numeroDocumento() override { return FNumeroDocumento; }
    int& quantidadeRegistros() override { return FQuantidadeRegistros; }
    int& modeloImpressao() override { return FModeloImpressao; }

private:
    QueryDataset FEmpresa{Q_Empresa}, FItens{Q_Relatorio}, FPedidos{Q_Pedidos}, FParametros{Q_Verifica_Imprime_Dados},
        FSifs{Q_SIF};
    GridSelection FGrade{DBGrid2};
    MemoText FMemo{Memo1};
};

// "Certificado Inspeção Avulsa": everything typed by hand; RDprint1 44 lines of 136 columns.
class TF_CertificadoInspecaoAvulsa : public TForm, public TDadosImpressaoCertificadoAvulso {
    VCL_CLASS(TF_CertificadoInspecaoAvulsa)
public:
    explicit TF_CertificadoInspecaoAvulsa(TComponent* AOwner);

    TQuery* Q_Certificado_Avulsa = nullptr;
    TQuery* Q_Empresa = nullptr;
    TEdit *Edit8 = nullptr, *Edit9 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit2 = nullptr, *Edit14 = nullptr,
          *Edit15 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr,
          *Edit10 = nullptr, *Edit11 = nullptr;
    TMemo* Memo1 = nullptr;
    textreport::TextReport RDprint1;

    void AbreConsultas(int codigo_empresa);

    hostapi::FormDataset& itens() override { return FItens; }
    TRDprint& relatorio1() override { return RDprint1; }
    hostapi::FormDataset& empresa() override { return FEmpresa; }
    std::string notas() const override { return Edit8->Text(); }
    std::string serie() const override { return Edit9->Text(); }
    std::string pontoEmbarque() const override { return Edit12->Text(); }
    std::string remetente() const override { return Edit13->Text(); }
    std::string consignatario() const override { return Edit2->Text(); }
    std::string estabelecimentoOrigem() const override { return Edit14->Text(); }
    std::string embarcador() const override { return Edit15->Text(); }
    std::string meioTransporte() const override { return Edit3->Text(); }
    std::string destino() const override { return Edit4->Text(); }
    std::string horaLacre() const override { return Edit5->Text(); }
    std::string numeroLacre() const override { return Edit6->Text(); }
    std::string vias() const override { return Edit7->Text(); }
    std::string temperatura() const override { return Edit10->Text(); }
    std::string unidadeTemperatura() const override { return Edit11->Text(); }
    hostapi::FormMemo& observacaoCorpo() override { return FMemo; }

private:
    QueryDataset FItens{Q_Certificado_Avulsa}, FEmpresa{Q_Empresa};
    MemoText FMemo{Memo1};
};

}  // namespace host
