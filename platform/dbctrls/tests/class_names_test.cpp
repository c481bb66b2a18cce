/*
 * Checks that components built through one factory signature report the exact class name listed
 * beside them. Make turns a type into a function that constructs it under a given owner, and the
 * test walks a table of name and factory pairs. Each pass creates one component, compares its name
 * and frees it. One owner serves the whole loop, so its final component count also covers the
 * cleanup.
 */
#include <functional>
#include <memory>
#include <string>

#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/translation.h"

#include <gtest/gtest.h>

namespace {

// The system tells components apart by their exact class-name text (a view-only pass disables every
// "TSpeedButton" and "TMenuItem" and makes every "TDBGrid" read-only), so each stand-in must report its
// own name, not its base's.
template <class T>
std::function<TComponent*(TComponent*)> Make() {
    // The lambda captures nothing: T is fixed by the template argument, so constructors of
    // different types share one signature. T must derive from TComponent and accept an owner
    // pointer.
    return [](TComponent* owner) { return new T(owner); };
}

TEST(ClassNames, EachStandInReportsItsOwnName) {
    struct Case {
        const char* name;
        std::function<TComponent*(TComponent*)> make;
    };
    // Bases and classes derived from them have separate rows: if TcxDBSpinEdit reported the
    // inherited "TcxSpinEdit", its own row would fail while the base's still passed.
    const Case cases[] = {
        {"TSpeedButton", Make<TSpeedButton>()},
        {"TMenuItem", Make<TMenuItem>()},
        {"TDBGrid", Make<TDBGrid>()},
        {"TBitBtn", Make<TBitBtn>()},
        {"TButton", Make<TButton>()},
        {"TLabel", Make<TLabel>()},
        {"TEdit", Make<TEdit>()},
        {"TMemo", Make<TMemo>()},
        {"TComboBox", Make<TComboBox>()},
        {"TCheckBox", Make<TCheckBox>()},
        {"TRadioButton", Make<TRadioButton>()},
        {"TRadioGroup", Make<TRadioGroup>()},
        {"TListBox", Make<TListBox>()},
        {"TPanel", Make<TPanel>()},
        {"TBevel", Make<TBevel>()},
        {"TImage", Make<TImage>()},
        {"TToolBar", Make<TToolBar>()},
        {"TToolButton", Make<TToolButton>()},
        {"TPageControl", Make<TPageControl>()},
        {"TTabSheet", Make<TTabSheet>()},
        {"TTabControl", Make<TTabControl>()},
        {"TPopupMenu", Make<TPopupMenu>()},
        {"TMainMenu", Make<TMainMenu>()},
        {"TSaveDialog", Make<TSaveDialog>()},
        {"TOpenDialog", Make<TOpenDialog>()},
        {"TPrintDialog", Make<TPrintDialog>()},
        {"TDBEdit", Make<TDBEdit>()},
        {"TDBMemo", Make<TDBMemo>()},
        {"TDBText", Make<TDBText>()},
        {"TDBCheckBox", Make<TDBCheckBox>()},
        {"TDBComboBox", Make<TDBComboBox>()},
        {"TDBLookupComboBox", Make<TDBLookupComboBox>()},
        {"TDBRadioGroup", Make<TDBRadioGroup>()},
        {"TDBNavigator", Make<TDBNavigator>()},
        {"TDBCtrlGrid", Make<TDBCtrlGrid>()},
        {"TcxGrid", Make<TcxGrid>()},
        {"TcxGridDBTableView", Make<TcxGridDBTableView>()},
        {"TcxGridDBBandedTableView", Make<TcxGridDBBandedTableView>()},
        {"TcxGridDBColumn", Make<TcxGridDBColumn>()},
        {"TcxGridDBBandedColumn", Make<TcxGridDBBandedColumn>()},
        {"TcxSpinEdit", Make<TcxSpinEdit>()},
        {"TcxDBSpinEdit", Make<TcxDBSpinEdit>()},
        {"TcxDateEdit", Make<TcxDateEdit>()},
        {"TcxDBDateEdit", Make<TcxDBDateEdit>()},
        {"TcxComboBox", Make<TcxComboBox>()},
        {"TsiLang", Make<TsiLang>()},
        {"TsiLangDispatcher", Make<TsiLangDispatcher>()},
        {"TForm", Make<TForm>()},
        {"TDataModule", Make<TDataModule>()},
    };
    TComponent owner(nullptr);
    for (const auto& c : cases) {
        // The same expectation runs for every row, so the trace puts the row's name into a failure
        // message.
        SCOPED_TRACE(c.name);
        TComponent* made = c.make(&owner);
        // Compares the characters, not the pointers, and case counts. A mismatch does not stop the
        // loop, so one run reports every wrong name.
        EXPECT_STREQ(made->ClassName(), c.name);
        made->Free();
    }
    // Zero holds only if Free also took each component off the owner's list.
    EXPECT_EQ(owner.ComponentCount(), 0);
}

}  // namespace
