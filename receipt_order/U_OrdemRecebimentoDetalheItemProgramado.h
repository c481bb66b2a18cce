#pragma once

#include <memory>
#include <string>

#include "framework/C_DetailGrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

class TF_OrdemRecebimento;
class TF_OrdemRecebimentoDetalhe;

// The active destination of that code whose stock update suits the reception type ("N" only those that do
// not update stock), with its chamber, its address and the address's warehouse; from the view of active
// destinations when PelaView. Open; empty when there is none.
std::unique_ptr<TQuery> LeDestinoRecepcao(const Variant& CodigoDestino, const std::string& TipoRecepcao, bool PelaView);

// What sets the entry-form dialog apart from the programmed-item dialog: both are one implementation.
struct DiferencasItemRecepcao {
    const char* nome;
    const char* titulo;
    // Product, reception date and "Ignorar Peso Padrão do Produto", with the product's rules.
    bool produto;
    // A "Paletizar" check of the row's own; the programmed item copies the order's.
    bool paletizar;
    const char* legenda_etiqueta;
    // Orders of type "I" take their destinations from the view of the active ones.
    bool destino_pela_view;
    const char* categoria_nao_localizada;
    const char* ordem_producao_nao_localizada;
};

// The record dialog of one programmed item of a receipt order: how and where the reception terminals take
// one product (entry form, warehouse, destination, weighing category, production order, hook rack, label,
// reception date). It edits the current row of the detail form's Q_RecepcaoItemProgramado through the
// detail form's data source; the detail form's dataset events hold the defaults and the checks.
class TF_OrdemRecebimentoDetalheItemProgramado : public TF_DetailGrid5 {
    VCL_CLASS(TF_OrdemRecebimentoDetalheItemProgramado)
public:
    explicit TF_OrdemRecebimentoDetalheItemProgramado(TF_OrdemRecebimentoDetalhe* AOwner);

    TPanel* Panel1 = nullptr;
    TDBRadioGroup* rgFormaEntrada = nullptr;
    TDBEdit* DBEdt_DataRecepcao = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdt_CodigoProduto = nullptr;
    TLabel* Label2 = nullptr;
    TSpeedButton* Btn_Produto = nullptr;
    TDBText* DBText1 = nullptr;
    TDBEdit* DBEdt_Almoxarifado = nullptr;
    TLabel* Label3 = nullptr;
    TSpeedButton* Btn_Almoxarifado = nullptr;
    TDBText* DBText2 = nullptr;
    TDBEdit* DBEdt_Destino = nullptr;
    TLabel* Label4 = nullptr;
    TSpeedButton* Btn_Destino = nullptr;
    TDBText* DBText3 = nullptr;
    TLabel* Label5 = nullptr;
    TDBText* DBText4 = nullptr;
    TLabel* Label6 = nullptr;
    TDBText* DBText5 = nullptr;
    TDBEdit* DBEdt_CategoriaPesagem = nullptr;
    TLabel* Label7 = nullptr;
    TSpeedButton* Btn_CategoriaPesagem = nullptr;
    TDBText* DBText6 = nullptr;
    TDBEdit* DBEdt_OrdemProducao = nullptr;
    TLabel* Label8 = nullptr;
    TSpeedButton* Btn_OrdemProducao = nullptr;
    TDBText* DBText7 = nullptr;
    TDBCheckBox* DBCkBQuantidadeProgramada = nullptr;
    TDBEdit* DBEdt_QuantidadeProgramada = nullptr;
    TLabel* Label9 = nullptr;
    TDBCheckBox* DBCkBPaletizar = nullptr;
    TDBCheckBox* DBCkBImprimeEtiqueta = nullptr;
    TDBCheckBox* DBCkBGancheira = nullptr;
    TDBEdit* DBEdt_QuantidadeGancheira = nullptr;
    TLabel* Label10 = nullptr;
    TDBCheckBox* chkIgnorarPesoPadrao = nullptr;

    // The product code the product exit last accepted.
    std::string vCodigoProdutoOLD;

    const DiferencasItemRecepcao& Diferencas() const { return FDiferencas; }

    void AplicaConfiguracaoProduto(const std::string& CodigoProduto);
    void AplicaFormaEntrada(const std::string& FormaEntrada);
    void HabilitaOrdemProducao(bool Habilita);
    void HabilitaQuantidadeGancheira(bool Habilita);
    void HabilitaQuantidadeProgramada(bool Habilita);

    void FormShow(TObject* Sender) override;
    void FormActivate(TObject* Sender) override;
    virtual void rgFormaEntradaClick(TObject* Sender);
    virtual void DBEdt_CodigoProdutoExit(TObject* Sender);
    virtual void DBEdt_AlmoxarifadoExit(TObject* Sender);
    virtual void DBEdt_DestinoExit(TObject* Sender);
    virtual void DBEdt_CategoriaPesagemExit(TObject* Sender);
    virtual void DBEdt_OrdemProducaoExit(TObject* Sender);
    virtual void Btn_ProdutoClick(TObject* Sender);
    virtual void Btn_AlmoxarifadoClick(TObject* Sender);
    virtual void Btn_DestinoClick(TObject* Sender);
    virtual void Btn_CategoriaPesagemClick(TObject* Sender);
    virtual void Btn_OrdemProducaoClick(TObject* Sender);
    virtual void DBCkBGancheiraClick(TObject* Sender);
    virtual void DBCkBQuantidadeProgramadaClick(TObject* Sender);
    virtual void DBCkBImprimeEtiquetaClick(TObject* Sender);

protected:
    TF_OrdemRecebimentoDetalheItemProgramado(TF_OrdemRecebimentoDetalhe* AOwner, const DiferencasItemRecepcao& d,
                                             TDataSource* fonte);

    TF_OrdemRecebimentoDetalhe* FDetalhe;
    DiferencasItemRecepcao FDiferencas;
    TDataSource* FFonte;
    bool FPronto = false;

    TQuery* Item() const;
    TF_OrdemRecebimento* Lista() const;
    TQuery* Ordem() const;

private:
    void CriaControles();
    TField* Campo(const char* nome) const;
    bool EditandoItem() const;
    void Edita();
    void LimpaCampos(std::initializer_list<const char*> campos);
    void LimpaProduto();
    void Foca(TWinControl* c);
    double Empresa() const;
    std::string TipoRecepcao() const;
    // The search's chosen value into the item's field, then the edit's exit.
    void Pesquisa(const std::string& sql, int resultado, int coluna, int operador, const char* campo, TDBEdit* edit,
                  void (TF_OrdemRecebimentoDetalheItemProgramado::*saida)(TObject*));
    void PermiteIgnorarPeso();
};
