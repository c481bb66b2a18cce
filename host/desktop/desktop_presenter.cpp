#include "host/desktop/desktop_presenter.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "host/desktop/form_window.h"
#include "platform/os/printers.h"
#include "platform/os/shell.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace host::desktop {

namespace {

// The print dialog's entry for a PDF file instead of a printer.
const QString kPdfFile = "Arquivo PDF";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// "Planilha|*.xlsx|Todos|*.*" as Qt writes it: "Planilha (*.xlsx);;Todos (*.*)".
QString QtFilter(const std::string& filter) {
    const QStringList parts = Q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out.join(";;");
}

struct ButtonOf {
    unsigned bit;
    const char* caption;
    QMessageBox::ButtonRole role;
    int result;
};

const ButtonOf kButtons[] = {
    {hostapi::kButtonYes, "&Sim", QMessageBox::YesRole, hostapi::kResultYes},
    {hostapi::kButtonNo, "&Não", QMessageBox::NoRole, hostapi::kResultNo},
    {hostapi::kButtonOk, "OK", QMessageBox::AcceptRole, hostapi::kResultOk},
    {hostapi::kButtonCancel, "Cancelar", QMessageBox::RejectRole, hostapi::kResultCancel},
    {hostapi::kButtonAbort, "&Abortar", QMessageBox::RejectRole, hostapi::kResultAbort},
    {hostapi::kButtonRetry, "&Repetir", QMessageBox::AcceptRole, hostapi::kResultRetry},
    {hostapi::kButtonIgnore, "&Ignorar", QMessageBox::AcceptRole, hostapi::kResultIgnore},
    {hostapi::kButtonAll, "&Todos", QMessageBox::YesRole, hostapi::kResultAll},
    {hostapi::kButtonNoToAll, "N&ão para todos", QMessageBox::NoRole, hostapi::kResultNoToAll},
    {hostapi::kButtonYesToAll, "Sim para t&odos", QMessageBox::YesRole, hostapi::kResultYesToAll},
    {hostapi::kButtonHelp, "A&juda", QMessageBox::HelpRole, hostapi::kResultNone},
};

// A message box's title where the library gives none: its kind's, as the class library's dialogs have.
std::string MessageTitle(hostapi::MessageKind kind) {
    switch (kind) {
        case hostapi::MessageKind::Warning:
            return "Aviso";
        case hostapi::MessageKind::Error:
            return "Erro";
        case hostapi::MessageKind::Information:
            return "Informação";
        case hostapi::MessageKind::Confirmation:
            return "Confirmação";
        case hostapi::MessageKind::Custom:
            break;
    }
    return "Korva";
}

QDialogButtonBox* OkCancel(QDialog& dialog) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Cancel)->setText("Cancelar");
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

}  // namespace

DesktopPresenter::DesktopPresenter() = default;

DesktopPresenter::~DesktopPresenter() {
    Close();
    for (auto& [handle, window] : FWindows) delete window;
}

void DesktopPresenter::Close() {
    std::lock_guard<std::mutex> lock(FLock);
    FClosed = true;
    FActed.notify_all();
}

FormWindow* DesktopPresenter::Window(const std::string& form_name) const {
    for (const auto& [handle, window] : FWindows)
        if (window->View().name == form_name) return window;
    return nullptr;
}

void DesktopPresenter::Acted(std::uint64_t handle, const hostapi::UserAct& act) {
    if (std::getenv("DESKTOP_DEBUG"))
        std::cerr << "act " << int(act.kind) << " " << act.control << " " << act.text << std::endl;
    std::lock_guard<std::mutex> lock(FLock);
    FActs.emplace_back(handle, act);
    FActed.notify_all();
}

FormWindow* DesktopPresenter::Show(const hostapi::FormView& view) {
    auto it = FWindows.find(view.handle);
    if (it != FWindows.end()) {
        it->second->Apply(view);
        return it->second;
    }
    auto* window =
        new FormWindow(view, [this](std::uint64_t handle, const hostapi::UserAct& act) { Acted(handle, act); });
    if (view.modal) window->setWindowModality(Qt::ApplicationModal);
    FWindows[view.handle] = window;
    window->show();
    window->raise();
    window->activateWindow();
    window->Apply(view);  // the focus, now that the window shows
    return window;
}

void DesktopPresenter::FormShown(const hostapi::FormView& view) {
    OnGui([&] { Show(view); });
}

void DesktopPresenter::FormChanged(const hostapi::FormView& view) {
    OnGui([&] { Show(view); });
}

void DesktopPresenter::FormHidden(const hostapi::FormView& view) {
    OnGui([&] {
        auto it = FWindows.find(view.handle);
        if (it == FWindows.end()) return;
        it->second->hide();
        it->second->deleteLater();
        FWindows.erase(it);
    });
    std::lock_guard<std::mutex> lock(FLock);
    std::erase_if(FActs, [&](const auto& a) { return a.first == view.handle; });
}

hostapi::UserAct DesktopPresenter::ModalStep(const hostapi::FormView& view) {
    OnGui([&] { Show(view); });
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        // Acts on other windows are dropped (they are disabled while it is shown); a wake stays for the loop.
        for (auto it = FActs.begin(); it != FActs.end();) {
            if (it->first == 0) {
                ++it;
                continue;
            }
            auto [handle, act] = *it;
            it = FActs.erase(it);
            if (handle == view.handle) return act;
        }
        if (FClosed) throw hostapi::ScriptFailure("the desktop closed while " + view.name + " was open");
        FActed.wait(lock);
    }
}

std::optional<std::pair<std::uint64_t, hostapi::UserAct>> DesktopPresenter::NextAct() {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        if (!FActs.empty()) {
            auto act = FActs.front();
            FActs.pop_front();
            return act;
        }
        if (FClosed) return std::nullopt;
        FActed.wait(lock);
    }
}

void DesktopPresenter::Wake() {
    Acted(0, hostapi::UserAct{});
}

void DesktopPresenter::ActRefused(const hostapi::FormView& view, const std::string& why) {
    std::cerr << "erp-host: " << view.name << ": " << why << std::endl;
    OnGui([&] {
        auto it = FWindows.find(view.handle);
        if (it != FWindows.end()) it->second->ShowRefusal(why);
        QApplication::beep();
    });
}

int DesktopPresenter::MessageBox(const hostapi::MessageRequest& request) {
    return OnGui([&] {
        QMessageBox box;
        switch (request.kind) {
            case hostapi::MessageKind::Warning:
                box.setIcon(QMessageBox::Warning);
                break;
            case hostapi::MessageKind::Error:
                box.setIcon(QMessageBox::Critical);
                break;
            case hostapi::MessageKind::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case hostapi::MessageKind::Confirmation:
                box.setIcon(QMessageBox::Question);
                break;
            case hostapi::MessageKind::Custom:
                break;
        }
        box.setWindowTitle(Q(request.caption.empty() ? MessageTitle(request.kind) : request.caption));
        box.setText(Q(request.text));
        std::vector<std::pair<QAbstractButton*, int>> results;
        for (const auto& b : kButtons)
            if (request.buttons & b.bit) results.emplace_back(box.addButton(Q(b.caption), b.role), b.result);
        if (results.empty()) results.emplace_back(box.addButton("OK", QMessageBox::AcceptRole), hostapi::kResultOk);
        box.exec();
        for (const auto& [button, result] : results)
            if (button == box.clickedButton()) return result;
        // Closed by its window: Cancel when offered, else the last button.
        for (const auto& [button, result] : results)
            if (result == hostapi::kResultCancel) return result;
        return results.back().second;
    });
}

std::optional<std::string> DesktopPresenter::InputBox(const std::string& caption, const std::string& prompt,
                                                      const std::string& default_value) {
    return OnGui([&]() -> std::optional<std::string> {
        QInputDialog dialog;
        dialog.setWindowTitle(Q(caption));
        dialog.setLabelText(Q(prompt));
        dialog.setTextValue(Q(default_value));
        dialog.setCancelButtonText("Cancelar");
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue().toStdString();
    });
}

std::optional<std::string> DesktopPresenter::FileDialog(const hostapi::FileDialogRequest& request) {
    return OnGui([&]() -> std::optional<std::string> {
        QFileDialog dialog(nullptr, Q(request.title), Q(request.initial_dir), QtFilter(request.filter));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.default_ext.empty()) dialog.setDefaultSuffix(Q(request.default_ext));
        if (!request.file_name.empty()) dialog.selectFile(Q(request.file_name));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().front().toStdString();
    });
}

bool DesktopPresenter::PrintDialog(hostapi::PrintDialogRequest& request) {
    return OnGui([&] {
        QDialog dialog;
        dialog.setWindowTitle("Imprimir");
        auto* form = new QFormLayout(&dialog);
        // The printers by name, then the PDF file; the proposed printer chosen, else the first entry.
        QComboBox* printers = nullptr;
        if (!request.printers.empty() || request.pdf_file) {
            printers = new QComboBox(&dialog);
            printers->setObjectName("printers");
            for (const std::string& p : request.printers) printers->addItem(Q(p), Q(p));
            if (request.pdf_file) printers->addItem(kPdfFile);
            printers->setCurrentIndex(std::max(0, printers->findData(Q(request.printer))));
            form->addRow("&Impressora:", printers);
        }
        auto* copies = new QSpinBox(&dialog);
        copies->setRange(1, 999);
        copies->setValue(std::max(1, request.copies));
        form->addRow("Cópias:", copies);
        QRadioButton* range = nullptr;
        QSpinBox *from = nullptr, *to = nullptr;
        if (request.page_numbers) {
            auto* all = new QRadioButton("Todas as páginas", &dialog);
            range = new QRadioButton("Páginas:", &dialog);
            all->setChecked(!request.selected_pages);
            range->setChecked(request.selected_pages);
            from = new QSpinBox(&dialog);
            to = new QSpinBox(&dialog);
            for (QSpinBox* s : {from, to}) s->setRange(request.min_page, std::max(request.min_page, request.max_page));
            from->setValue(request.from_page);
            to->setValue(request.to_page);
            form->addRow(all);
            form->addRow(range);
            form->addRow("De:", from);
            form->addRow("Até:", to);
        }
        form->addRow(OkCancel(dialog));
        if (dialog.exec() != QDialog::Accepted) return false;
        request.copies = copies->value();
        if (printers) {
            request.to_pdf_file = request.pdf_file && !printers->currentData().isValid();
            if (!request.to_pdf_file) request.printer = printers->currentData().toString().toStdString();
        }
        if (range) {
            request.selected_pages = range->isChecked();
            request.from_page = from->value();
            request.to_page = to->value();
        }
        return true;
    });
}

bool DesktopPresenter::PrinterSetup(const std::string& printer_name) {
    return OnGui([&] {
        QDialog dialog;
        dialog.setWindowTitle("Configurar impressão");
        auto* form = new QFormLayout(&dialog);
        auto* printers = new QComboBox(&dialog);
        for (const std::string& p : os::InstalledPrinters()) printers->addItem(Q(p));
        if (printers->findText(Q(printer_name)) < 0) printers->addItem(Q(printer_name));
        printers->setCurrentText(Q(printer_name));
        printers->setEnabled(false);  // the report names its printer; the set-up confirms it
        form->addRow("Impressora:", printers);
        form->addRow(OkCancel(dialog));
        return dialog.exec() == QDialog::Accepted;
    });
}

// A file the desktop cannot open is said in a box of the host's own; nothing of the host's failure
// reaches the library that asked.
void DesktopPresenter::OpenWithProgram(const std::string& path) {
    try {
        os::OpenWithProgram(path);
    } catch (const std::exception& e) {
        OnGui([&] { QMessageBox::warning(nullptr, "Abrir arquivo", Q(e.what())); });
    }
}

void DesktopPresenter::CursorChanged(int cursor) {
    OnGui([&] {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        if (cursor == -11 || cursor == -17) QApplication::setOverrideCursor(Qt::WaitCursor);
    });
}

void DesktopPresenter::SetClipboardText(const std::string& text) {
    OnGui([&] { QGuiApplication::clipboard()->setText(Q(text)); });
}

std::string DesktopPresenter::ClipboardText() {
    return OnGui([&] { return QGuiApplication::clipboard()->text().toStdString(); });
}

void DesktopPresenter::Beep() {
    OnGui([] { QApplication::beep(); });
}

}  // namespace host::desktop
