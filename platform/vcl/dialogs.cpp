/*
 * Turns message boxes, input boxes and the common dialogs into requests to the presenter returned
 * by vcl::Ask. The message functions all end in MessageDlgCaption. The Execute methods fill a
 * request from their fields, ask, and write the answer back only when it was accepted, so a
 * cancelled dialog keeps its earlier values.
 */
#include "platform/vcl/dialogs.h"

#include "platform/vcl/form_view.h"
#include "platform/vcl/forms.h"

namespace {

// The titles of the class library's Portuguese dialogs.
std::string KindCaption(TMsgDlgType kind) {
    switch (kind) {
        case mtWarning:
            return "Aviso";
        case mtError:
            return "Erro";
        case mtInformation:
            return "Informação";
        case mtConfirmation:
            return "Confirmação";
        case mtCustom:
            // A custom box has no title of its own and takes the application's.
            break;
    }
    return Application->Title;
}

}  // namespace

int MessageDlgCaption(const std::string& msg, const std::string& caption, TMsgDlgType kind, TMsgDlgButtons buttons) {
    vcl::MessageRequest r;
    r.kind = kind;
    r.text = msg;
    r.caption = caption;
    // An empty button set becomes OK, so the request names at least one button.
    r.buttons = buttons ? buttons : static_cast<TMsgDlgButtons>(mbOK);
    return vcl::Ask().MessageBox(r);
}

int MessageDlg(const std::string& msg, TMsgDlgType kind, TMsgDlgButtons buttons, int) {
    return MessageDlgCaption(msg, KindCaption(kind), kind, buttons);
}

void ShowMessage(const std::string& msg) {
    MessageDlg(msg, mtCustom, mbOK);
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& default_value) {
    std::string value = default_value;
    // The result can be ignored because a cancelled query leaves value at the default.
    InputQuery(caption, prompt, value);
    return value;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    auto answer = vcl::Ask().InputBox(caption, prompt, value);
    if (!answer) return false;
    value = *answer;
    return true;
}

bool TOpenDialog::Execute() {
    vcl::FileDialogRequest r;
    r.save = IsSave();
    r.title = Title;
    r.filter = Filter;
    r.default_ext = DefaultExt;
    r.initial_dir = InitialDir;
    r.file_name = FileName;
    auto chosen = vcl::Ask().FileDialog(r);
    if (!chosen) return false;
    std::string path = *chosen;
    // The dialog adds the default extension to a name typed without one.
    if (!DefaultExt.empty()) {
        auto slash = path.find_last_of("/\\");
        auto dot = path.find_last_of('.');
        // A dot counts only after the last separator: with extension "txt", "/data.d/list" becomes
        // "/data.d/list.txt", while "list.csv" stays as it is.
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += "." + DefaultExt;
    }
    FileName = path;
    return true;
}

bool TPrintDialog::Execute() {
    vcl::PrintDialogRequest r;
    r.copies = Copies;
    r.page_numbers = AllowPageNums;
    r.from_page = FromPage;
    r.to_page = ToPage;
    r.min_page = MinPage;
    r.max_page = MaxPage;
    // The presenter edits the request in place, so the fields below are read only after
    // acceptance.
    if (!vcl::Ask().PrintDialog(r)) return false;
    Copies = r.copies;
    FromPage = r.from_page;
    ToPage = r.to_page;
    // Only these two ranges can result; prSelection is never set here.
    PrintRange = r.selected_pages ? prPageNums : prAllPages;
    return true;
}

bool TPrinterSetupDialog::Execute() {
    return vcl::Ask().PrinterSetup(PrinterName);
}
