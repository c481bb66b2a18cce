/*
 * Runs the shared life of a record editor: its texts, its modal showing, the save and delete
 * transactions, and the view-only pass with its undoing. SaveRecord and DeleteRecord work on
 * cached updates and take the same path, differing in how a failure leaves the row. ArmViewOnly
 * and UndoViewOnly share the saved list, whose entry 0 belongs to the form and whose other entries
 * each belong to one changed component.
 */
#include "framework/kit/record_edit.h"

#include "platform/dbctrls/db_controls.h"

namespace kit {

// Each key is the name of a component or a message, followed by its Portuguese, Spanish and
// English texts in that order.
void EditorTranslations(TsiLang* store, TsiLangDispatcher* dispatcher) {
    store->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
    store->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
    store->AddCaption("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
    store->AddCaption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    store->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    store->AddString(
        "IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"});
    LinkTranslations(store, dispatcher);
}

void ShowAndSettle(TCustomForm& form, TQuery* table) {
    auto settle = [table] {
        if (table->Active() && IsEditState(table->State())) table->Cancel();
    };
    // Runs however the modal loop ends, also by an exception. After a successful save the query is
    // no longer in an edit state, so nothing is cancelled.
    vcl::ScopeExit restore([&] { settle(); });
    form.ShowModal();
}

void SaveRecord(TQuery& table, const CommitEvent& on_commit) {
    TDatabase* database = table.Database();
    {
        // A failure rolls back and keeps the change log: the row goes back into edit with the user's values,
        // and the first failure is the one the user sees.
        vcl::ScopeFail undo([&] {
            // No transaction is open here when starting it failed or the commit hook already ended
            // it.
            if (database->InTransaction()) database->Rollback();
            table.Edit();
        });
        // A transaction the caller opened is used, and committed here too.
        if (!database->InTransaction()) database->StartTransaction();
        table.Post();
        table.ApplyUpdates();
        // Called before the commit, so an error raised by the hook undoes the save as well.
        if (on_commit) on_commit(kSaveOperation);
        if (database->InTransaction()) database->Commit();
    }
    // Drops the change log only once the database has committed; done earlier, a failed commit
    // would leave no pending change to apply again.
    table.CommitUpdates();
}

void DeleteRecord(TQuery& table, const CommitEvent& on_commit) {
    TDatabase* database = table.Database();
    {
        // A failure rolls back and brings the deleted row back; the first failure is the one reported.
        vcl::ScopeFail undo([&] {
            if (database->InTransaction()) database->Rollback();
            // Discards the query's pending cached changes, where SaveRecord keeps them for another
            // try.
            table.CancelUpdates();
        });
        if (!database->InTransaction()) database->StartTransaction();
        table.Delete();
        table.ApplyUpdates();
        if (on_commit) on_commit(kDeleteOperation);
        if (database->InTransaction()) database->Commit();
    }
    table.CommitUpdates();
}

void ArmViewOnly(TCustomForm& form, std::vector<TSavedObject>& saved, const TComponent* keep_button,
                 const TComponent* keep_item) {
    // An earlier pass has to be undone first, or the disabled states it set would be recorded here
    // as the original ones.
    saved.clear();
    TSavedObject show;
    show.SavedObject = &form;
    show.SavedClass = form.ClassName();
    show.OnShow = form.OnShow;
    saved.push_back(std::move(show));
    form.OnShow = nullptr;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* c = form.Components(i);
        // Compared by exact class name, so components of derived classes are left as they are. The
        // two kept components match no branch and are not saved either.
        std::string class_name = c->ClassName();
        TSavedObject entry;
        entry.SavedObject = c;
        entry.SavedClass = class_name;
        if (class_name == "TSpeedButton" && c != keep_button) {
            auto* b = static_cast<TSpeedButton*>(c);
            // The real state is saved, not assumed: a button already disabled before the pass is
            // still disabled after the undo.
            entry.Enabled = b->Enabled();
            b->SetEnabled(false);
        } else if (class_name == "TMenuItem" && c != keep_item) {
            auto* m = static_cast<TMenuItem*>(c);
            entry.Enabled = m->Enabled();
            m->SetEnabled(false);
        } else if (class_name == "TDBGrid") {
            auto* g = static_cast<TDBGrid*>(c);
            entry.ReadOnly = g->ReadOnly;
            g->ReadOnly = true;
        } else {
            continue;
        }
        saved.push_back(std::move(entry));
    }
}

void UndoViewOnly(TCustomForm& form, std::vector<TSavedObject>& saved) {
    if (saved.empty()) return;
    form.OnShow = saved[0].OnShow;
    // Starts at 1 because entry 0 holds the form itself, whose handler is restored above.
    for (size_t i = 1; i < saved.size(); ++i) {
        TComponent* c = saved[i].SavedObject;
        if (!c) continue;  // freed since the pass
        if (saved[i].SavedClass == "TSpeedButton")
            static_cast<TSpeedButton*>(c)->SetEnabled(saved[i].Enabled);
        else if (saved[i].SavedClass == "TMenuItem")
            static_cast<TMenuItem*>(c)->SetEnabled(saved[i].Enabled);
        else if (saved[i].SavedClass == "TDBGrid")
            static_cast<TDBGrid*>(c)->ReadOnly = saved[i].ReadOnly;
    }
    // Emptying the list turns a second call into a no-op, so it cannot overwrite states changed
    // since.
    saved.clear();
}

}  // namespace kit
