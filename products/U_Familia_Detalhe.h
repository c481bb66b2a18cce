#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The family's record editor, bound to the family form's DS_Familia. Each code field looks its code up on
// leaving it and has a search button, also pressed by F3 in the edit.
class TF_Familia_Detalhe : public TF_DetailGrid2 {
    VCL_CLASS(TF_Familia_Detalhe)
public:
    explicit TF_Familia_Detalhe(TComponent* AOwner);
    ~TF_Familia_Detalhe() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit12 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* tabGeral = nullptr;
    TDBCheckBox* DBCheckBox1 = nullptr;
    TDBCheckBox* DBCheckBox2 = nullptr;
    TTabSheet* tabInformacoesIniciais = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label4 = nullptr;
    TDBEdit* DBEdit4 = nullptr;
    TSpeedButton* b_identificacao = nullptr;
    TDBText* DBText4 = nullptr;
    TLabel* Label5 = nullptr;
    TDBEdit* DBEdit5 = nullptr;
    TSpeedButton* b_almoxarifado = nullptr;
    TDBText* DBText5 = nullptr;
    TLabel* Label6 = nullptr;
    TDBEdit* DBEdit6 = nullptr;
    TSpeedButton* b_unidade = nullptr;
    TDBText* DBText6 = nullptr;
    TLabel* Label7 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TSpeedButton* b_marca = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* lblTipoEFD = nullptr;
    TDBEdit* edtTipoEFD = nullptr;
    TSpeedButton* btnTipoEFD = nullptr;
    TDBText* txtTipoEFD = nullptr;
    TLabel* Label10 = nullptr;
    TDBEdit* DBEdit10 = nullptr;
    TDBCheckBox* DBCheckBox3 = nullptr;
    TDBRadioGroup* DBRadioGroup1 = nullptr;
    TDBRadioGroup* DBRadioGroup2 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TLabel* lblLinha = nullptr;
    TDBEdit* edtLinha = nullptr;
    TSpeedButton* b_Linha = nullptr;
    TDBText* txtLinha = nullptr;
    TLabel* lblGrupoICMS = nullptr;
    TDBEdit* edtGrupoICMS = nullptr;
    TSpeedButton* btnGrupoICMS = nullptr;
    TDBText* txtGrupoICMS = nullptr;
    TLabel* lblEspecieVolume = nullptr;
    TDBEdit* edtEspecieVolume = nullptr;

    void FormShow(TObject* Sender) override;
    virtual void b_identificacaoClick(TObject* Sender);
    virtual void b_almoxarifadoClick(TObject* Sender);
    virtual void b_unidadeClick(TObject* Sender);
    virtual void b_marcaClick(TObject* Sender);
    virtual void btnTipoEFDClick(TObject* Sender);
    virtual void b_LinhaClick(TObject* Sender);
    virtual void btnGrupoICMSClick(TObject* Sender);
    virtual void DBEdit4Exit(TObject* Sender);
    virtual void DBEdit5Exit(TObject* Sender);
    virtual void DBEdit6Exit(TObject* Sender);
    virtual void DBEdit1Exit(TObject* Sender);
    virtual void edtTipoEFDExit(TObject* Sender);
    virtual void edtGrupoICMSExit(TObject* Sender);
    virtual void edtLinhaExit(TObject* Sender);

private:
    // The EFD type and the ICMS group: the stored key and the description of the typed code, or a
    // message, both cleared and the focus kept when the code does not exist.
    void CodigoComChave(TDBEdit* edit, const char* tabela, const char* chave, const char* codigo, const char* descricao,
                        const char* mensagem);
};

extern TF_Familia_Detalhe* F_Familia_Detalhe;
