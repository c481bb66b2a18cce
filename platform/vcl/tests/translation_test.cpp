#include "platform/vcl/translation.h"

#include <memory>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

#include <gtest/gtest.h>

namespace {

class TF_Lista : public TForm {
    VCL_CLASS(TF_Lista)
public:
    TF_Lista(TComponent* AOwner, TsiLangDispatcher* dispatcher) : TForm(AOwner) {
        SetName("F_Lista");
        Caption = "Lista";
        B_Novo = Own<TSpeedButton>("B_Novo", this);
        B_Novo->Caption = "&Novo";
        B_Novo->Hint = "Cria um novo registro";
        PopupMenu1 = Own<TPopupMenu>("PopupMenu1");
        Novo1 = Own<TMenuItem>("Novo1", PopupMenu1);
        Novo1->Caption = "&Novo";
        siLang_F_Lista = Own<TsiLang>("siLang_F_Lista");
        siLang_F_Lista->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
        siLang_F_Lista->AddHint("B_Novo", {"Cria um novo registro"});
        siLang_F_Lista->AddCaption("Novo1", {"&Novo", "&Nuevo", "&New"});
        siLang_F_Lista->AddCaption("F_Lista", {"Lista", "", "List"});
        siLang_F_Lista->AddString("IDS_0", {"Listagem ", "Listado", "Report"});
        siLang_F_Lista->SetLangDispatcher(dispatcher);
    }
    TSpeedButton* B_Novo = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Novo1 = nullptr;
    TsiLang* siLang_F_Lista = nullptr;
};

TEST(Translation, SwitchingTheDispatcherSwitchesEveryLinkedForm) {
    TComponent module(nullptr);
    auto* dispatcher = module.Own<TsiLangDispatcher>("siLangDispatcher_Main");
    vcl::Owned<TF_Lista> a(new TF_Lista(nullptr, dispatcher));
    dispatcher->SetActiveLanguage(3);
    vcl::Owned<TF_Lista> b(new TF_Lista(nullptr, dispatcher));  // linked later: takes English at once
    for (TF_Lista* f : {a.get(), b.get()}) {
        EXPECT_EQ(f->B_Novo->Caption, "&New");
        EXPECT_EQ(f->Novo1->Caption, "&New");
        EXPECT_EQ(f->Caption, "List");
        EXPECT_EQ(f->B_Novo->Hint, "Cria um novo registro");  // no English hint: language 1
        EXPECT_EQ(f->siLang_F_Lista->GetTextOrDefault("IDS_0"), "Report");
    }
    dispatcher->SetActiveLanguage(2);
    EXPECT_EQ(a->Caption, "Lista");  // empty Spanish text: language 1
    EXPECT_EQ(a->siLang_F_Lista->GetTextOrDefault("IDS_0"), "Listado");
    dispatcher->SetActiveLanguage(1);
    EXPECT_EQ(b->B_Novo->Caption, "&Novo");
    EXPECT_EQ(b->siLang_F_Lista->GetTextOrDefault("IDS_0"), "Listagem ");
    EXPECT_EQ(b->siLang_F_Lista->GetTextOrDefault("IDS_9"), "IDS_9");

    // A language that does not exist is refused and changes nothing.
    EXPECT_THROW(dispatcher->SetActiveLanguage(4), EInvalidOperation);
    EXPECT_EQ(dispatcher->ActiveLanguage(), 1);

    // A freed form leaves the dispatcher.
    b.reset();
    EXPECT_EQ(dispatcher->StoreCount(), 1);
    dispatcher->SetActiveLanguage(3);
    EXPECT_EQ(a->B_Novo->Caption, "&New");
    dispatcher->Free();
    EXPECT_EQ(a->siLang_F_Lista->LangDispatcher(), nullptr);
}

}  // namespace
