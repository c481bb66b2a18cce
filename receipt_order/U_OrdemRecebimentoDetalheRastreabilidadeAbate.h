#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "framework/C_DetailGrid5.h"
#include "framework/NumEdit.h"
#include "platform/db/dataset.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

class TF_OrdemRecebimentoDetalhe;
class TQuery;

// The searches the slaughter grid and the record dialog share: products (carcass products only for
// slaughter records), species, age bands and breeds, each giving its code in the second column.
std::string PesquisaProdutoRastreabilidade(bool abate);
extern const char* const kPesquisaEspecie;
extern const char* const kPesquisaIdade;
extern const char* const kPesquisaRaca;

// The record dialog of one traceability record of a receipt order: a carcass piece (sequence, band, product,
// species, age, breed, pH, maturation) or a finished-product batch (document, SIF, dates, batch, volumes,
// quantity), with the number of copies of a slaughter record to insert after it. It edits the current row of
// the detail form's Q_RastreabilidadeAbate, whose events hold the defaults and the checks.
class TF_OrdemRecebimentoDetalheRastreabilidadeAbate : public TF_DetailGrid5 {
    VCL_CLASS(TF_OrdemRecebimentoDetalheRastreabilidadeAbate)
public:
    explicit TF_OrdemRecebimentoDetalheRastreabilidadeAbate(TF_OrdemRecebimentoDetalhe* AOwner);

    TPanel* pnlTop = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdt_Sequencial = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdt_Banda = nullptr;
    TPanel* pnlProduto = nullptr;
    TLabel* Label3 = nullptr;
    TDBEdit* DBEdt_CodigoProduto = nullptr;
    TSpeedButton* Btn_Produto = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label4 = nullptr;
    TDBEdit* DBEdt_OrgaoSanitario = nullptr;
    TDBEdit* DBEdt_Sif = nullptr;
    TPanel* pnlRastreabAbate = nullptr;
    TLabel* lblDataAbate = nullptr;
    TcxDBDateEdit* DBEdt_DataRecepcao = nullptr;
    TLabel* Label5 = nullptr;
    TDBEdit* DBEdt_Especie = nullptr;
    TSpeedButton* Btn_Especie = nullptr;
    TDBText* DBText2 = nullptr;
    TLabel* Label6 = nullptr;
    TDBText* DBText3 = nullptr;
    TLabel* Label7 = nullptr;
    TDBEdit* DBEdt_Idade = nullptr;
    TSpeedButton* Btn_Idade = nullptr;
    TDBText* DBText4 = nullptr;
    TLabel* Label8 = nullptr;
    TDBEdit* DBEdt_Raca = nullptr;
    TSpeedButton* Btn_Raca = nullptr;
    TDBText* DBText5 = nullptr;
    TLabel* Label9 = nullptr;
    TDBEdit* DBEdt_Dia = nullptr;
    TLabel* Label10 = nullptr;
    TDBEdit* DBEdt_PH = nullptr;
    TLabel* Label11 = nullptr;
    TDBEdit* DBEdt_Maturacao = nullptr;
    TPanel* pnlRastreabProduto = nullptr;
    TLabel* Label12 = nullptr;
    TDBComboBox* cmbTipoCertificado = nullptr;
    TDBEdit* edtDocumento = nullptr;
    TLabel* Label13 = nullptr;
    TDBEdit* edtSif = nullptr;
    TLabel* Label14 = nullptr;
    TcxDBDateEdit* edtDataProducao = nullptr;
    TLabel* Label15 = nullptr;
    TcxDBDateEdit* edtDataValidade = nullptr;
    TLabel* Label16 = nullptr;
    TDBEdit* edtLote = nullptr;
    TLabel* Label17 = nullptr;
    TDBEdit* edtQuantidade = nullptr;
    TLabel* Label18 = nullptr;
    TDBEdit* edtPeso = nullptr;
    TDBText* DBText6 = nullptr;
    TPanel* Pnl_GeraCopias = nullptr;
    TLabel* Label19 = nullptr;
    TNumEdit* DBEdt_GerarCopia = nullptr;
    TLabel* Label20 = nullptr;

    // Inserts that many copies of the dataset's current slaughter record (the one just saved), with
    // consecutive sequences after its own.
    void GeraCopiasRastreabilidade(int Quantidade, TDataSet* DataSet);

    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    virtual void Btn_ProdutoClick(TObject* Sender);
    virtual void Btn_EspecieClick(TObject* Sender);
    virtual void Btn_IdadeClick(TObject* Sender);
    virtual void Btn_RacaClick(TObject* Sender);
    virtual void DBEdt_CodigoProdutoExit(TObject* Sender);
    virtual void DBEdt_EspecieExit(TObject* Sender);
    virtual void DBEdt_IdadeExit(TObject* Sender);
    virtual void DBEdt_RacaExit(TObject* Sender);

private:
    TF_OrdemRecebimentoDetalhe* FDetalhe;
    TQuery* Registro() const;
    TQuery* Ordem() const;
    TField* Campo(const char* nome) const;
    bool Abate() const;
    void LimpaCampos(std::initializer_list<const char*> campos);
    // Not found: the warning, the fields cleared and the focus back in the edit.
    [[noreturn]] void NaoLocalizado(const char* mensagem, std::initializer_list<const char*> campos, TDBEdit* edit);
    // The search's chosen code into the record's field, then the edit's exit.
    void Pesquisa(const std::string& sql, const char* campo, TDBEdit* edit,
                  void (TF_OrdemRecebimentoDetalheRastreabilidadeAbate::*saida)(TObject*));
    // A look-up exit by the edit's code: empty clears, then found fills and not found refuses.
    void Saida(TDBEdit* edit, const char* campo_codigo, std::initializer_list<const char*> limpa_vazio,
               const std::function<bool()>& preenche, const char* mensagem,
               std::initializer_list<const char*> limpa_nao_localizado);
};
