#pragma once

#include <memory>
#include <string>

#include "framework/C_EntryGrid5.h"
#include "platform/dbctrls/db_pipeline.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/report/ppreport.h"
#include "platform/vcl/extctrls.h"
#include "supplier_files/LayoutArquivo.h"

class TF_LayoutArquivoExpedicaoRecepcaoDetalhe;

// The layouts of supplier and shipping files, active or inactive, with the printed description of a
// layout. No entry point shows it; the receipt order and the import create it only to preview a
// supplier's layout (ImprimeLayoutArquivo).
class TF_LayoutArquivoExpedicaoRecepcao : public TF_EntryGrid5 {
    VCL_CLASS(TF_LayoutArquivoExpedicaoRecepcao)
public:
    explicit TF_LayoutArquivoExpedicaoRecepcao(TComponent* AOwner);

    TPanel* pnlControle = nullptr;
    TRadioGroup* RDG_Controle = nullptr;
    TcxGrid* cxGridLayout = nullptr;
    TcxGridDBTableView* cxGridLayoutDBTableView = nullptr;
    TQuery* Q_ReatorioLayoutEtiqExpedRecp = nullptr;
    // The printed description over Q_ReatorioLayoutEtiqExpedRecp.
    std::unique_ptr<TppReport> RelLayoutEtiqExpedRecp;
    std::unique_ptr<TppDBPipeline> ppDBLayout;
    TppImage* ppImageLogo = nullptr;

    // The layout editor, owned by the list.
    vcl::Ref<TF_LayoutArquivoExpedicaoRecepcaoDetalhe> F_LayoutArquivoExpedicaoRecepcaoDetalhe;

    void atualizaLista();
    // Previews the description of a layout in a viewer owned by `dono`.
    void VisualizaDescricaoLayout(TComponent* dono, const Variant& id_layout);

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    virtual void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    virtual void B_Pesquisa_PrincipalClick(TObject* Sender);
    void B_PrintClick(TObject* Sender) override;
    virtual void RDG_ControleClick(TObject* Sender);
    virtual void MainTableAfterInsert(TDataSet* DataSet);
    virtual void MainTableBeforePost(TDataSet* DataSet);
    virtual void MainTableBeforeDelete(TDataSet* DataSet);
    virtual void cxGridLayoutDBTableViewDblClick(TObject* Sender);

private:
    void CriaRelLayout();
};

extern TF_LayoutArquivoExpedicaoRecepcao* F_LayoutArquivoExpedicaoRecepcao;

// The layout buttons of the receipt order and of the import: the list form is created through the
// application into its global reference, without being shown, previews the description of the
// supplier's layout in a viewer owned by `chamador`, and is freed again, also after a failure.
void ImprimeLayoutArquivo(TComponent* chamador, double id_layout);
