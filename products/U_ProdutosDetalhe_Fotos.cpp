/*
 * Builds the product sheet's three photo pages and its document link, and carries out their
 * buttons, menu and grids. The pages share one cached dataset: the picture type given to
 * AbreImagens decides which rows are loaded, and the active tab decides the type of a new row. A
 * chosen picture travels through vCaminhoImagem and vImagemSelecionada: the file picker sets them,
 * and posting the row stores the text columns first and the file's bytes second. The linked
 * document is kept as a path. Pictures and documents open as temporary copies, after their leading
 * bytes are checked.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/os/shell.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"

using produtos_detalhe::CampoProduto;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Registro;

namespace {

// Also works as a state: lblNomeDocumentoClick compares the label's caption with this text to tell
// that no document is linked, so the caption must be set from this constant.
constexpr const char* kSemDocumento = "Nenhum";
constexpr const char* kArquivoNaoEncontrado = "O arquivo não foi encontrado!";
constexpr const char* kSemFichaTecnica = "É necessário existir uma ficha técnica relacionada ao produto!";

// The first bytes of a file, at most `quantos`; empty when it cannot be read.
std::string Inicio(const std::string& arquivo, size_t quantos) {
    std::ifstream in(arquivo, std::ios::binary);
    // The buffer starts at full size and is cut to what was really read: a one-byte file asked for
    // two bytes gives one, and a file that did not open gives none.
    std::string bytes(quantos, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(quantos));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

bool EhPng(const std::string& bytes) {
    // Compares the whole eight-byte PNG signature. The literal holds no zero byte, so its length
    // as a C string is complete; an empty or shorter input fails.
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

// A location the document link does not take: an address, not a local path.
bool EhEndereco(const std::string& local) {
    return local.find("://") != std::string::npos;
}

bool ArquivoLocal(const std::string& caminho) {
    // The error_code overload keeps a bad path or a denied folder from throwing; such a path, like
    // a folder or a missing file, just gives false.
    std::error_code ec;
    return !caminho.empty() && !EhEndereco(caminho) && std::filesystem::is_regular_file(caminho, ec);
}

std::string NomeSemPasta(const std::string& caminho) {
    // Takes both separators, so "C:\fotos\a.png" and "fotos/a.png" both give "a.png". A path
    // ending in a separator gives an empty name, which callers must handle.
    const auto barra = caminho.find_last_of("/\\");
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

// The copy's path in the user's private folder: the stored name's last component (never a folder of its
// own), with the extension added when the name lacks it.
std::string CaminhoCopia(const std::string& nome, const std::string& extensao, const std::string& padrao) {
    std::string base = NomeSemPasta(nome);
    // An empty name, "." or ".." would point at a folder instead of a file, so the default takes
    // its place: with "imagem" and ".png" the result is "imagem.png".
    if (base.empty() || base == "." || base == "..") base = padrao;
    // Only the name is lowered for the comparison, so `extensao` must come in lower case with its
    // dot. "Foto.PNG" stays as it is, while "foto.jpg" becomes "foto.jpg.png".
    if (!LowerCase(base).ends_with(extensao)) base += extensao;
    return os::PrivateTemporaryFolder() + base;
}

// Writes the bytes to the file, replacing an older one (a file, or whatever stands in its place, is
// removed first and never written through), and hands it to the program of its type.
void AbreCopia(const std::string& caminho, const std::string& bytes) {
    std::error_code ec;
    // A failed removal, such as when there is no older copy, is ignored here; if the path really
    // cannot be written, the stream test below reports it.
    std::filesystem::remove(caminho, ec);
    std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a full disk shows up as a failed stream, and
    // the other program finds a complete file that is no longer held open.
    out.close();
    if (!out) throw Exception("Não foi possível gravar o arquivo \"" + caminho + "\".");
    os::OpenWithProgram(caminho);
}

// Lets a handler do nothing when it is called for a disabled button. A null sender, or one that is
// not a TControl, counts as enabled.
bool Desabilitado(TObject* Sender) {
    auto* c = dynamic_cast<TControl*>(Sender);
    return c && !c->Enabled();
}

}  // namespace

// The photo pages' buttons, grids and menu, the packaging's descriptions and the document link's buttons.
void TF_ProdutosDetalhe::CriaFotos() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    TDataSource* p = FonteProduto();

    // ARQUIVO, the column with the picture's bytes, is left out on purpose of use: the grids need
    // only text. Q_ImagemFichaTecnicaAfterPost writes it and btnAbrirFotoProdutoClick reads it,
    // one row at a time, with queries of their own.
    Q_ImagemFichaTecnica = kit::Query(
        *this, "Q_ImagemFichaTecnica",
        {"SELECT /*PRG# 1733*/ I.ID_IMAGENS_FICHA_TECNICA, I.SEQUENCIAL_PRODUTO, I.TIPO_IMAGEM, I.DESCRICAO,",
         "       I.NOME_ARQUIVO", "  FROM KORVA_PCP.IMAGENS_FICHA_TECNICA I",
         " WHERE I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND I.TIPO_IMAGEM = :TIPO_IMAGEM",
         " ORDER BY I.ID_IMAGENS_FICHA_TECNICA"});
    // With cached updates, Post and Delete change only the local cache. The database is reached
    // when ApplyUpdates runs the SQL of UPD_ImagemFichaTecnica, so code that posts or deletes has
    // to see that it is called.
    Q_ImagemFichaTecnica->SetCachedUpdates(true);
    UPD_ImagemFichaTecnica = Make<TUpdateSQL>(*this, "UPD_ImagemFichaTecnica", {}, [](TUpdateSQL& u) {
        kit::SetLines(
            u.InsertSQL(),
            {"INSERT /*PRG# 1733*/ INTO KORVA_PCP.IMAGENS_FICHA_TECNICA",
             "  (ID_IMAGENS_FICHA_TECNICA, SEQUENCIAL_PRODUTO, TIPO_IMAGEM, DESCRICAO, NOME_ARQUIVO)",
             "VALUES (:ID_IMAGENS_FICHA_TECNICA, :SEQUENCIAL_PRODUTO, :TIPO_IMAGEM, :DESCRICAO,", "   :NOME_ARQUIVO)"});
        // The row is found by the OLD_ value, the key as it was before the edit, because the key
        // column itself is among the columns being set.
        kit::SetLines(u.ModifySQL(), {"UPDATE /*PRG# 1733*/ KORVA_PCP.IMAGENS_FICHA_TECNICA",
                                      "   SET ID_IMAGENS_FICHA_TECNICA = :ID_IMAGENS_FICHA_TECNICA,",
                                      "       SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO, TIPO_IMAGEM = :TIPO_IMAGEM,",
                                      "       DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO",
                                      " WHERE ID_IMAGENS_FICHA_TECNICA = :OLD_ID_IMAGENS_FICHA_TECNICA"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1733*/ FROM KORVA_PCP.IMAGENS_FICHA_TECNICA",
                                      " WHERE ID_IMAGENS_FICHA_TECNICA = :OLD_ID_IMAGENS_FICHA_TECNICA"});
    });
    Q_ImagemFichaTecnica->SetUpdateObject(UPD_ImagemFichaTecnica);
    // These three events carry the life of a row: the insert fills key, product and type, the
    // check before the post can refuse it, and the one after sends it to the database.
    Q_ImagemFichaTecnica->AfterInsert = On(this, &S::Q_ImagemFichaTecnicaAfterInsert);
    Q_ImagemFichaTecnica->BeforePost = On(this, &S::Q_ImagemFichaTecnicaBeforePost);
    Q_ImagemFichaTecnica->AfterPost = On(this, &S::Q_ImagemFichaTecnicaAfterPost);
    DS_ImagemFichaTecnica = kit::Source(*this, "DS_ImagemFichaTecnica", Q_ImagemFichaTecnica);

    opdImagem = Make<TOpenDialog>(*this, "opdImagem");
    opdImagem->Filter = "All (*.png)|*.png|Portable Network Graphics (*.png)|*.png";
    opdCaminhoDocumento = Make<TOpenDialog>(*this, "opdCaminhoDocumento");
    opdCaminhoDocumento->Filter = "SomentePDF|*.pdf";

    PopupMenuFotos = Make<TPopupMenu>(*this, "PopupMenuFotos");
    // An item acts through the active page's button of its kind (0 add, 1 change, 2 delete, 3 open), only
    // while that button can be clicked.
    auto item = [this](const char* nome, const char* caption, const char* atalho, int botao) {
        return Make<TMenuItem>(*this, nome, PopupMenuFotos,
                               {.Caption = caption, .ShortCut = atalho, .OnClick = [this, botao](TObject*) {
                                    TTabSheet* aba = pgFichaTecnica->ActivePage();
                                    // The arrays are built at each click, not when the item is
                                    // created, because the buttons do not exist yet at that point:
                                    // `pagina` creates them further down. Their order must match
                                    // the `botao` numbers; for instance 2 on the secondary
                                    // packaging page reaches SpeedButton9. On another page nothing
                                    // is clicked.
                                    TSpeedButton* const produto[] = {btnAdicionarFotoProduto, btnAlterarFotoProduto,
                                                                     btnExcluirFotoProduto, btnAbrirFotoProduto};
                                    TSpeedButton* const primaria[] = {btnAddEmbalagensFoto, btnAlteraEmbalagensFoto,
                                                                      btnExcluiEmbalagensFoto,
                                                                      btnAbrirFotoEmbalagemPrimaria};
                                    TSpeedButton* const secundaria[] = {SpeedButton6, SpeedButton7, SpeedButton9,
                                                                        btnAbrirFotoEmbalagemSecundaria};
                                    if (aba == tabCaracteristicasProduto) ClicaSeHabilitado(produto[botao]);
                                    if (aba == tabFichaEmbalagemPrimaria) ClicaSeHabilitado(primaria[botao]);
                                    if (aba == tabFichaEmbalagemSecundaria) ClicaSeHabilitado(secundaria[botao]);
                                }});
    };
    AdicionaFoto1 = item("AdicionaFoto1", "Adiciona", "Ins", 0);
    ModificaFoto1 = item("ModificaFoto1", "Modifica", "Enter", 1);
    ExcluiFoto1 = item("ExcluiFoto1", "Exclui", "Ctrl+Del", 2);
    AbrirImagem1 = item("AbrirImagem1", "Abrir Imagem", "Ctrl+A", 3);

    // Holds references to the form's own button pointers, so that what `pagina` creates is stored
    // in the members, together with the component names in the same order.
    struct Botoes {
        TSpeedButton *&adiciona, *&altera, *&exclui, *&abre;
        const char *n_adiciona, *n_altera, *n_exclui, *n_abre;
    };
    // A photo page: its button panel, then its grid of description and file name.
    auto pagina = [&](TTabSheet* aba, TPanel*& painel, const char* nome_painel, Botoes b, TcxGrid*& grade,
                      const char* nome_grade, TcxGridDBTableView*& vista, const char* nome_vista) {
        painel = Make<TPanel>(*this, nome_painel, aba, {.Align = alTop});
        b.adiciona = Make<TSpeedButton>(
            *this, b.n_adiciona, painel,
            {.Caption = "Adiciona", .Hint = "Inserir Imagem", .OnClick = On(this, &S::btnAdicionarFotoProdutoClick)});
        b.altera = Make<TSpeedButton>(
            *this, b.n_altera, painel,
            {.Caption = "Altera", .Hint = "Alterar Imagem", .OnClick = On(this, &S::btnAlterarFotoProdutoClick)});
        b.exclui = Make<TSpeedButton>(
            *this, b.n_exclui, painel,
            {.Caption = "Exclui", .Hint = "Excluir Imagem", .OnClick = On(this, &S::btnExcluirFotoProdutoClick)});
        b.abre = Make<TSpeedButton>(
            *this, b.n_abre, painel,
            {.Caption = "Abrir", .Hint = "Abrir Imagem", .OnClick = On(this, &S::btnAbrirFotoProdutoClick)});
        grade = Make<TcxGrid>(*this, nome_grade, aba, {.Align = alClient, .OnExit = On(this, &S::grdFotosExit)});
        grade->PopupMenu = PopupMenuFotos;
        vista = Make<TcxGridDBTableView>(*this, nome_vista);
        vista->SetParent(grade);
        // The three views are bound to the same dataset, so they show the same rows and the same
        // current record, whichever page is in front.
        vista->DataController.DataSource = DS_ImagemFichaTecnica;
        // The pointer is copied and captured by value because `b` is a parameter of this lambda
        // and is gone by the time of a double click.
        TSpeedButton* altera = b.altera;
        vista->OnDblClick = [altera](TObject*) { ClicaSeHabilitado(altera); };
        kit::ViewColumn(this, vista, "DESCRICAO", "Descrição", 300)->Options.Editing = true;
        TcxGridDBColumn* arquivo = kit::ViewColumn(this, vista, "NOME_ARQUIVO", "Nome Arquivo", 250);
        // The cell can enter editing so that its button is reachable, but its text is read-only:
        // the name comes from the file picked through the button, which keeps it tied to the
        // picture stored with it.
        arquivo->Options.Editing = true;
        arquivo->Properties.Kind = ekButtonEdit;
        arquivo->Properties.ReadOnly = true;
        arquivo->Properties.OnButtonClick = On(this, &S::cxGridDBColumn23PropertiesButtonClick);
    };
    auto descricao = [&](TTabSheet* aba, TGroupBox*& caixa, const char* nome_caixa, const char* caption, TDBMemo*& memo,
                         const char* nome_memo, const char* campo) {
        caixa = Make<TGroupBox>(*this, nome_caixa, aba, {.Caption = caption, .Align = alTop, .Height = 90});
        memo = kit::Field<TDBMemo>(*this, nome_memo, caixa, p, campo);
        memo->Align = alClient;
    };

    // GroupBox1, DBMemo1, the tabs, pnlFichaTecnica and lblNomeDocumento are used here but not
    // created here, so they must exist before this method runs.
    GroupBox1->Align = alTop;
    GroupBox1->Height = 90;
    DBMemo1->Align = alClient;
    pagina(tabCaracteristicasProduto, pnlBotaoProduto, "pnlBotaoProduto",
           {btnAdicionarFotoProduto, btnAlterarFotoProduto, btnExcluirFotoProduto, btnAbrirFotoProduto,
            "btnAdicionarFotoProduto", "btnAlterarFotoProduto", "btnExcluirFotoProduto", "btnAbrirFotoProduto"},
           grdFotos, "grdFotos", cxGridDBTableViewFotos, "cxGridDBTableViewFotos");
    descricao(tabFichaEmbalagemPrimaria, GroupBox5, "GroupBox5", "Descritivo", DBMemoDescritivoPrimaria,
              "DBMemoDescritivoPrimaria", "DESCRITIVO_EMBALAGEM_PRIMARIA");
    descricao(tabFichaEmbalagemPrimaria, GroupBox6, "GroupBox6", "Informações Adicionais", DBMemoObsPrimaria,
              "DBMemoObsPrimaria", "OBS_ADIC_EMBALAGEM_PRIMARIA");
    pagina(
        tabFichaEmbalagemPrimaria, pnlBotaoEmbalagemPrimaria, "pnlBotaoEmbalagemPrimaria",
        {btnAddEmbalagensFoto, btnAlteraEmbalagensFoto, btnExcluiEmbalagensFoto, btnAbrirFotoEmbalagemPrimaria,
         "btnAddEmbalagensFoto", "btnAlteraEmbalagensFoto", "btnExcluiEmbalagensFoto", "btnAbrirFotoEmbalagemPrimaria"},
        grdEmbalensFoto, "grdEmbalensFoto", cxGridDBTableViewEmbalagensFoto, "cxGridDBTableViewEmbalagensFoto");
    descricao(tabFichaEmbalagemSecundaria, GroupBox12, "GroupBox12", "Descritivo", DBMemoDescritivoSecundaria,
              "DBMemoDescritivoSecundaria", "DESCRITIVO_EMB_SECUNDARIA");
    descricao(tabFichaEmbalagemSecundaria, GroupBox13, "GroupBox13", "Informações Adicionais", DBMemoObsSecundaria,
              "DBMemoObsSecundaria", "OBS_ADIC_EMB_SECUNDARIA");
    pagina(tabFichaEmbalagemSecundaria, pnlBotaoEmbalagemSecundaria, "pnlBotaoEmbalagemSecundaria",
           {SpeedButton6, SpeedButton7, SpeedButton9, btnAbrirFotoEmbalagemSecundaria, "SpeedButton6", "SpeedButton7",
            "SpeedButton9", "btnAbrirFotoEmbalagemSecundaria"},
           cxGridEmbalagemSecundaria, "cxGridEmbalagemSecundaria", cxGridEmbalagemSecundariaDBTV,
           "cxGridEmbalagemSecundariaDBTV");

    // The document link of the "Insumos" page, beside the document's name.
    btnAdicDocumento = Make<TSpeedButton>(
        *this, "btnAdicDocumento", pnlFichaTecnica,
        {.Caption = "+", .Hint = "Anexar Documento", .OnClick = On(this, &S::btnAdicDocumentoClick)});
    btnExcDocumento = Make<TSpeedButton>(
        *this, "btnExcDocumento", pnlFichaTecnica,
        {.Caption = "-", .Hint = "Remover Documento", .OnClick = On(this, &S::btnExcDocumentoClick)});
    // Underlined navy is the label's resting look; the mouse handlers at the end return to these
    // same values, so a change here must be repeated there.
    lblNomeDocumento->Font.Style = {fsUnderline};
    lblNomeDocumento->Font.Color = clNavy;
    lblNomeDocumento->OnClick = On(this, &S::lblNomeDocumentoClick);
    lblNomeDocumento->OnMouseEnter = On(this, &S::lblNomeDocumentoMouseEnter);
    lblNomeDocumento->OnMouseLeave = On(this, &S::lblNomeDocumentoMouseLeave);
    lblNomeDocumento->OnMouseDown = On(this, &S::lblNomeDocumentoMouseDown);
    lblNomeDocumento->OnMouseUp = On(this, &S::lblNomeDocumentoMouseUp);
}

// Turns cell editing on or off in the three grids. The open buttons are enabled whatever `edicao`
// says, since looking at a picture does not depend on editing the product.
void TF_ProdutosDetalhe::LiberaFotos(bool edicao) {
    for (TcxGridDBTableView* v :
         {cxGridDBTableViewFotos, cxGridDBTableViewEmbalagensFoto, cxGridEmbalagemSecundariaDBTV})
        v->OptionsData.Editing = edicao;
    for (TSpeedButton* b : {btnAbrirFotoProduto, btnAbrirFotoEmbalagemPrimaria, btnAbrirFotoEmbalagemSecundaria})
        b->SetEnabled(true);
}

// Reloads the shared dataset with the current product's pictures of one type. `tipo` has to be one
// of the codes that Q_ImagemFichaTecnicaAfterInsert stores ("PR", "EP" or "ES"), otherwise no row
// added by these pages matches.
void TF_ProdutosDetalhe::AbreImagens(const char* tipo) {
    TQuery* q = Q_ImagemFichaTecnica;
    // Closed first, so that the Open below runs the query again with the new parameters; opening a
    // dataset that is already open would leave the old rows in place.
    q->Close();
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Registro()->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    q->ParamByName("TIPO_IMAGEM")->SetAsString(tipo);
    q->Open();
}

// Names the picture's format from its first two bytes, and from the extension when they are none
// of the three known pairs. A PNG renamed to "a.jpg" still gives "PNG", while a GIF named "a.gif"
// falls through to "GIF".
void TF_ProdutosDetalhe::retornaTipoImagem(const std::string& arquivo, std::string& tipo) {
    const std::string bytes = Inicio(arquivo, 2);
    // An empty or unreadable file leaves `tipo` untouched, so the caller must pass it in with the
    // value it wants for that case.
    if (bytes.empty()) return;
    if (bytes == "\xFF\xD8")
        tipo = "JPEG";
    else if (bytes == "BM")
        tipo = "BMP";
    else if (bytes == "\x89P")
        tipo = "PNG";
    else {
        const std::string nome = NomeSemPasta(arquivo);
        const auto ponto = nome.find_last_of('.');
        // The dot is sought in the bare name, so one in a folder's name is not taken for an
        // extension. With no dot the type is empty.
        tipo = UpperCase(ponto == std::string::npos ? std::string() : nome.substr(ponto + 1));
    }
}

// Moves the focus to the description cell of the active page's grid, ready for typing; on a tab
// without photos it changes nothing.
void TF_ProdutosDetalhe::focaDescricaoImagem() {
    TTabSheet* aba = pgFichaTecnica->ActivePage();
    TcxGrid* grade = nullptr;
    TcxGridDBTableView* vista = nullptr;
    if (aba == tabCaracteristicasProduto) {
        grade = grdFotos;
        vista = cxGridDBTableViewFotos;
    } else if (aba == tabFichaEmbalagemPrimaria) {
        grade = grdEmbalensFoto;
        vista = cxGridDBTableViewEmbalagensFoto;
    } else if (aba == tabFichaEmbalagemSecundaria) {
        grade = cxGridEmbalagemSecundaria;
        vista = cxGridEmbalagemSecundariaDBTV;
    } else {
        return;
    }
    // In the VCL, focusing a hidden or disabled control raises an exception, hence the question
    // first; the column is selected either way.
    if (grade->CanFocus()) grade->SetFocus();
    vista->Controller.SetFocusedColumn(vista->GetColumnByFieldName("DESCRICAO"));
}

// ---- photos

void TF_ProdutosDetalhe::btnAdicionarFotoProdutoClick(TObject* Sender) {
    if (Desabilitado(Sender)) return;
    GravaProdutoEmEdicao();
    TQuery* q = Q_ImagemFichaTecnica;
    // The pending row is posted before the path and flag are cleared, because its AfterPost still
    // needs them to store the picture. If BeforePost refuses the row, its Abort ends this handler
    // too and no new row is started.
    if (IsEditState(q->State())) q->Post();
    vCaminhoImagem.clear();
    vImagemSelecionada = false;
    focaDescricaoImagem();
    q->Append();
}

void TF_ProdutosDetalhe::btnAlterarFotoProdutoClick(TObject* Sender) {
    if (Desabilitado(Sender)) return;
    GravaProdutoEmEdicao();
    TQuery* q = Q_ImagemFichaTecnica;
    if (IsEditState(q->State())) q->Post();
    vCaminhoImagem.clear();
    // Starting with the flag down means that editing just the description leaves the stored
    // picture bytes alone; they are replaced only if a new file is picked during this edit.
    vImagemSelecionada = false;
    if (!q->IsEmpty()) q->Edit();
}

void TF_ProdutosDetalhe::btnExcluirFotoProdutoClick(TObject* Sender) {
    if (Desabilitado(Sender)) return;
    GravaProdutoEmEdicao();
    TQuery* q = Q_ImagemFichaTecnica;
    if (q->IsEmpty() || MessageDlg("Deseja excluir registro?", mtConfirmation, mbYes | mbNo) != mrYes) return;
    // Delete only marks the row in the cache; ApplyUpdates sends the DELETE and CommitUpdates then
    // clears the applied change from the cache.
    q->Delete();
    q->ApplyUpdates();
    q->CommitUpdates();
}

void TF_ProdutosDetalhe::btnAbrirFotoProdutoClick(TObject* Sender) {
    if (Desabilitado(Sender)) return;
    TQuery* q = Q_ImagemFichaTecnica;
    // A row being edited goes to the database first, together with a newly picked picture, because
    // the query below reads the stored bytes and not what is on screen.
    if (IsEditState(q->State())) q->Post();
    if (q->IsEmpty()) return;
    const double id = q->FieldByName("ID_IMAGENS_FICHA_TECNICA")->AsFloat();
    // Covers a row without a key as well, since AsFloat gives 0 for a null field.
    if (id <= 0) return;
    auto imagem =
        kit::CallQuery({"SELECT /*PRG# 1733*/ I.NOME_ARQUIVO, I.ARQUIVO", "  FROM KORVA_PCP.IMAGENS_FICHA_TECNICA I",
                        " WHERE I.ID_IMAGENS_FICHA_TECNICA = :ID_IMAGENS_FICHA_TECNICA"});
    imagem->ParamByName("ID_IMAGENS_FICHA_TECNICA")->SetAsFloat(id);
    imagem->Open();
    // Only a picture that is a PNG is written out and opened: the bytes decide, never the name.
    const std::string bytes = imagem->IsEmpty() ? std::string() : imagem->FieldByName("ARQUIVO")->AsString();
    // No row, a null picture and bytes of another format all end here: the first two give an empty
    // string, which has no PNG signature.
    if (!EhPng(bytes)) {
        MessageDlg("Atenção! Não foi possivem abrir a imagem ou imagem não localizada. Por favro verifique.", mtWarning,
                   mbOK);
        return;
    }
    AbreCopia(CaminhoCopia(imagem->FieldByName("NOME_ARQUIVO")->AsString(), ".png", "imagem"), bytes);
}

// Lets the user pick the row's picture. Nothing is stored yet: only the path, the flag and the
// file name are set, and the file is read when the row is posted, so it must still be in place
// then.
void TF_ProdutosDetalhe::cxGridDBColumn23PropertiesButtonClick(TObject*, int) {
    if (!opdImagem->Execute()) return;
    const std::string arquivo = opdImagem->FileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec)) return;
    vCaminhoImagem = arquivo;
    vImagemSelecionada = true;
    std::string tipo;
    retornaTipoImagem(arquivo, tipo);
    // The type is checked before the row is touched, so a refused file leaves NOME_ARQUIVO as it
    // was. Lowering the flag is enough to drop the choice, because AfterPost reads the path only
    // when the flag is up.
    if (tipo != "PNG") {
        MessageDlg("É possível inserir somente imagens com extensão (.PNG). A imagem selecionada é (." + tipo + ").",
                   mtCustom, mbOK);
        vImagemSelecionada = false;
        return;
    }
    TQuery* q = Q_ImagemFichaTecnica;
    if (!IsEditState(q->State())) q->Edit();
    q->FieldByName("NOME_ARQUIVO")->SetAsString(NomeSemPasta(arquivo));
}

// Leaving any of the three grids saves the row being edited. An incomplete row is refused by
// BeforePost with its message and stays in editing.
void TF_ProdutosDetalhe::grdFotosExit(TObject*) {
    TQuery* q = Q_ImagemFichaTecnica;
    if (q->Active() && IsEditState(q->State())) q->Post();
}

void TF_ProdutosDetalhe::Q_ImagemFichaTecnicaAfterInsert(TDataSet* DataSet) {
    TTabSheet* aba = pgFichaTecnica->ActivePage();
    // The key is taken from the sequence at once, not at the insert in the database, because
    // AfterPost uses it to find the row when it stores the picture.
    DataSet->FieldByName("ID_IMAGENS_FICHA_TECNICA")
        ->SetAsFloat(ProximoSequencial("KORVA_PCP.SQ_IMAGENS_FICHA_TECNICA"));
    DataSet->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(Registro()->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    // The tab in front decides the type, and a tab other than the first two counts as secondary
    // packaging. AbreImagens filters on this same column, so the codes must stay equal on both
    // sides.
    DataSet->FieldByName("TIPO_IMAGEM")
        ->SetAsString(aba == tabCaracteristicasProduto   ? "PR"
                      : aba == tabFichaEmbalagemPrimaria ? "EP"
                                                         : "ES");
}

void TF_ProdutosDetalhe::Q_ImagemFichaTecnicaBeforePost(TDataSet* DataSet) {
    // Blanks alone count as missing. Abort raises the VCL's silent exception, which stops the Post
    // and whatever code called it, and leaves the row open for correction.
    if (Trim(DataSet->FieldByName("DESCRICAO")->AsString()).empty()) {
        MessageDlg("Atenção! É Obrigatório Informar a Descrição da Foto. Por favro verifique.", mtWarning, mbOK);
        Abort();
    }
    if (Trim(DataSet->FieldByName("NOME_ARQUIVO")->AsString()).empty()) {
        MessageDlg("Atenção! É Obrigatório Informar a Foto do Produto. Por favro verifique.", mtWarning, mbOK);
        Abort();
    }
}

void TF_ProdutosDetalhe::Q_ImagemFichaTecnicaAfterPost(TDataSet* DataSet) {
    auto* q = static_cast<TQuery*>(DataSet);
    // The row must reach the database before the picture: for a new photo the UPDATE below would
    // otherwise match no row and the bytes would be lost.
    q->ApplyUpdates();
    q->CommitUpdates();
    if (!vImagemSelecionada) return;
    auto grava = kit::CallQuery({"UPDATE /*PRG# 1733*/ KORVA_PCP.IMAGENS_FICHA_TECNICA SET ARQUIVO = :ARQUIVO",
                                 " WHERE ID_IMAGENS_FICHA_TECNICA = :ID_IMAGENS_FICHA_TECNICA"});
    grava->ParamByName("ARQUIVO")->LoadFromFile(vCaminhoImagem, ftBlob);
    grava->ParamByName("ID_IMAGENS_FICHA_TECNICA")->SetValue(q->FieldByName("ID_IMAGENS_FICHA_TECNICA")->Value());
    grava->ExecSQL();
    // Cleared once stored, so that the next post, perhaps of another row, does not write this
    // picture again.
    vCaminhoImagem.clear();
    vImagemSelecionada = false;
}

// ---- the sheet's document

namespace {

// The sheet's code must be typed before a document is linked, removed or opened.
void ExigeFichaTecnica(TDBEdit* codigo) {
    // Returns only when a code is present; otherwise Abort also leaves the calling handler, so
    // callers need no test of their own after this call.
    if (!Trim(codigo->Text()).empty()) return;
    if (codigo->CanFocus()) codigo->SetFocus();
    MessageDlg(kSemFichaTecnica, mtError, mbOK);
    Abort();
}

// Writes the path straight to the sheet's table, where Null removes the link. The product's field
// is not touched, so callers set it themselves to keep the screen in step.
void GravaCaminhoDocumento(const Variant& caminho, const Variant& codigo_ficha) {
    auto q = kit::CallQuery({"UPDATE /*PRG#7207*/ KORVA_PCP.FICHA_TECNICA SET CAMINHO_DOCUMENTO = :CAMINHO_DOCUMENTO",
                             " WHERE CODIGO_FICHA_TECNICA = :CODIGO_FICHA_TECNICA"});
    q->ParamByName("CAMINHO_DOCUMENTO")->SetValue(caminho);
    q->ParamByName("CODIGO_FICHA_TECNICA")->SetValue(codigo_ficha);
    q->ExecSQL();
}

}  // namespace

void TF_ProdutosDetalhe::btnAdicDocumentoClick(TObject*) {
    ExigeFichaTecnica(edtFichaTecnica);
    if (!opdCaminhoDocumento->Execute()) return;
    const std::string caminho = opdCaminhoDocumento->FileName;
    // Only a file of this computer is linked; an address is not fetched.
    if (!ArquivoLocal(caminho)) {
        MessageDlg(kArquivoNaoEncontrado, mtError, mbOK);
        Abort();
    }
    // The label shows just the name while the full path is what gets stored: for
    // "C:\docs\ficha.pdf" the caption is "ficha.pdf".
    const std::string nome = NomeSemPasta(caminho);
    lblNomeDocumento->Caption = Trim(nome).empty() ? kSemDocumento : nome;
    try {
        // The table comes first: if the UPDATE raises an exception, the line that puts the new
        // path in the product's field is skipped and the catch takes over.
        GravaCaminhoDocumento(Variant(caminho), Variant(Trim(edtFichaTecnica->Text())));
        EscreveCampo(CampoProduto("CAMINHO_DOCUMENTO"), Variant(caminho));
    } catch (const Exception& e) {
        MessageDlg(std::string("Erro ao Anexar o Arquivo. Por favor verifique.") + e.what(), mtError, mbOK);
        lblNomeDocumento->Caption = kSemDocumento;
        EscreveCampo(CampoProduto("CAMINHO_DOCUMENTO"), Null());
    }
}

void TF_ProdutosDetalhe::btnExcDocumentoClick(TObject*) {
    ExigeFichaTecnica(edtFichaTecnica);
    // Only the link is removed; the document itself stays on disk.
    GravaCaminhoDocumento(Null(), CampoProduto("CODIGO_FICHA_TECNICA")->Value());
    lblNomeDocumento->Caption = kSemDocumento;
    EscreveCampo(CampoProduto("CAMINHO_DOCUMENTO"), Null());
}

void TF_ProdutosDetalhe::lblNomeDocumentoClick(TObject* Sender) {
    // The caption is reset before the check, because ExigeFichaTecnica does not return when the
    // code is blank.
    if (Trim(edtFichaTecnica->Text()).empty()) lblNomeDocumento->Caption = kSemDocumento;
    ExigeFichaTecnica(edtFichaTecnica);
    if (Trim(lblNomeDocumento->Caption) == kSemDocumento) {
        // With no document linked, a click on the label works as the attach button.
        btnAdicDocumentoClick(Sender);
        return;
    }
    // The path comes from the product's field, since the label holds only the last part of it. The
    // file may have been moved since it was linked, so it is looked for again.
    const std::string caminho = Trim(CampoProduto("CAMINHO_DOCUMENTO")->AsString());
    if (!ArquivoLocal(caminho)) {
        MessageDlg(kArquivoNaoEncontrado, mtError, mbOK);
        Abort();
    }
    std::ifstream in(caminho, std::ios::binary);
    // The braces matter: with parentheses this line would declare a function instead of reading
    // the file.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A PDF begins with these four characters; an empty or unreadable file fails the test as well.
    // The bytes checked are the same ones written to the copy, so the file is not read twice.
    if (!bytes.starts_with("%PDF")) {
        MessageDlg("O arquivo não é um documento PDF!", mtError, mbOK);
        Abort();
    }
    AbreCopia(CaminhoCopia(lblNomeDocumento->Caption, ".pdf", "documento"), bytes);
}

// The name behaves as a link: bold while the pointer is over it, red while pressed.
void TF_ProdutosDetalhe::lblNomeDocumentoMouseEnter(TObject*) {
    lblNomeDocumento->Cursor = crHandPoint;
    // The assignment replaces the whole set of styles, so the underline has to be named again or
    // it would vanish under the pointer.
    lblNomeDocumento->Font.Style = {fsBold, fsUnderline};
}

void TF_ProdutosDetalhe::lblNomeDocumentoMouseLeave(TObject*) {
    lblNomeDocumento->Cursor = crDefault;
    lblNomeDocumento->Font.Style = {fsUnderline};
}

void TF_ProdutosDetalhe::lblNomeDocumentoMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // Press and release change only the colour, while entering and leaving change only the style
    // and cursor, so neither pair undoes the other.
    lblNomeDocumento->Font.Color = clRed;
}

void TF_ProdutosDetalhe::lblNomeDocumentoMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    lblNomeDocumento->Font.Color = clNavy;
}
