#include "host/desktop/form_window.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

namespace host::desktop {

using hostapi::ActKind;
using hostapi::ControlKind;
using hostapi::ControlView;
using hostapi::UserAct;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

bool IsField(ControlKind k) {
    return k == ControlKind::Edit || k == ControlKind::ComboBox || k == ControlKind::CheckBox ||
           k == ControlKind::RadioButton || k == ControlKind::Other;
}

// The control a label names: the one it focuses, else the display-only value it names.
const std::string& NamedBy(const ControlView& label) {
    return label.focus_control.empty() ? label.value_control : label.focus_control;
}

// A field a label that names no control may stand beside: a box carries its own caption.
bool NamedByCaption(ControlKind k) {
    return k == ControlKind::Edit || k == ControlKind::ComboBox;
}

constexpr int kAlignBottom = 2, kAlignClient = 5;

// Controls that take the free space of their container.
bool Stretches(ControlKind k) {
    return k == ControlKind::Memo || k == ControlKind::Grid || k == ControlKind::Tree ||
           k == ControlKind::PageControl || k == ControlKind::ListBox;
}

// A control that shows a picture (a report viewer's page) sits in a scroll area taking the free space.
bool ShowsImage(const ControlView& c) {
    return c.kind == ControlKind::Other && !c.image.empty();
}

bool IsSystemColor(std::int32_t c) {
    return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u;
}

// The desktop's colour for one of the class library's: a system colour from the desktop's own palette.
QColor DesktopColor(std::int32_t c) {
    if (c == hostapi::kColorDefault) return {};
    const auto u = static_cast<std::uint32_t>(c);
    if (IsSystemColor(c)) {
        const QPalette p = QApplication::palette();
        switch (u & 0xFFu) {
            case 4:   // the menu's
            case 15:  // the button face's
                return p.color(QPalette::Window);
            case 5:
                return p.color(QPalette::Base);
            case 6:
                return p.color(QPalette::Shadow);
            case 8:
                return p.color(QPalette::Text);
            case 17:
                return p.color(QPalette::Disabled, QPalette::Text);
            case 18:
                return p.color(QPalette::ButtonText);
            default:
                return {};
        }
    }
    return QColor(static_cast<int>(u & 0xFFu), static_cast<int>((u >> 8) & 0xFFu), static_cast<int>((u >> 16) & 0xFFu));
}

constexpr std::int32_t kWindowText = static_cast<std::int32_t>(0xFF000008u);
constexpr std::int32_t kBtnText = static_cast<std::int32_t>(0xFF000012u);
constexpr std::int32_t kWindow = static_cast<std::int32_t>(0xFF000005u);

// A control's colours over the desktop's palette. Text in the default text colours keeps the desktop's;
// frames, labels and buttons paint only a colour of their own, so a system colour there shows through
// what they sit on, as a label on a white tool bar does.
void PaintControl(QWidget* w, ControlKind kind, const hostapi::Colors& colors) {
    const bool field = kind == ControlKind::Edit || kind == ControlKind::Memo || kind == ControlKind::ComboBox ||
                       kind == ControlKind::ListBox || kind == ControlKind::Grid || kind == ControlKind::Tree;
    const QPalette::ColorRole back = field                         ? QPalette::Base
                                     : kind == ControlKind::Button ? QPalette::Button
                                                                   : QPalette::Window;
    const QPalette::ColorRole fore = field                         ? QPalette::Text
                                     : kind == ControlKind::Button ? QPalette::ButtonText
                                                                   : QPalette::WindowText;
    QPalette palette = QApplication::palette(w);
    const QColor background = field || !IsSystemColor(colors.background) ? DesktopColor(colors.background) : QColor();
    const QColor text = colors.text == kWindowText || colors.text == kBtnText ? QColor() : DesktopColor(colors.text);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        if (background.isValid()) palette.setColor(group, back, background);
        if (text.isValid()) palette.setColor(group, fore, text);
    }
    w->setPalette(palette);
    if (back == QPalette::Window) w->setAutoFillBackground(background.isValid());
}

// The band row of a banded grid, over the table's own header: one section for each run of columns under a
// band, as wide as those columns together, following their resizes and the table's horizontal scrolling.
class BandHeader : public QHeaderView {
public:
    BandHeader(QTableWidget* table, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), FTable(table), FModel(new QStandardItemModel(this)) {
        setModel(FModel);
        setSectionsClickable(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setDefaultAlignment(Qt::AlignCenter);
        QHeaderView* columns = table->horizontalHeader();
        connect(columns, &QHeaderView::sectionResized, this, [this] { Follow(); });
        connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Follow(); });
        columns->installEventFilter(this);  // its moves and resizes
    }

    void Show(const ControlView& grid) {
        FSpans = hostapi::BandSpans(grid);
        setFixedHeight(FTable->horizontalHeader()->sizeHint().height());  // one line, as the titles' row
        FModel->setColumnCount(static_cast<int>(FSpans.size()));
        for (size_t i = 0; i < FSpans.size(); ++i) {
            const int band = FSpans[i].band;
            const hostapi::GridBand* shown = band >= 0 ? &grid.bands[static_cast<size_t>(band)] : nullptr;
            const int section = static_cast<int>(i);
            FModel->setHeaderData(section, Qt::Horizontal, shown ? Q(shown->caption) : QString());
            // Its style's colours, else the desktop's header.
            const QColor back = shown ? DesktopColor(shown->colors.background) : QColor();
            const QColor text = shown ? DesktopColor(shown->colors.text) : QColor();
            FModel->setHeaderData(section, Qt::Horizontal, back.isValid() ? QVariant(QBrush(back)) : QVariant(),
                                  Qt::BackgroundRole);
            FModel->setHeaderData(section, Qt::Horizontal, text.isValid() ? QVariant(QBrush(text)) : QVariant(),
                                  Qt::ForegroundRole);
        }
        Follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) Follow();
        return QHeaderView::eventFilter(watched, event);
    }

private:
    void Follow() {
        QHeaderView* columns = FTable->horizontalHeader();
        for (size_t i = 0; i < FSpans.size(); ++i) {
            int width = 0;
            for (int k = 0; k < FSpans[i].column_count; ++k) width += columns->sectionSize(FSpans[i].first_column + k);
            resizeSection(static_cast<int>(i), width);
        }
        // The row stands where the table does: its sections start and end where the table's header does.
        const QMargins margins(columns->x(), 0, FTable->width() - columns->x() - columns->width(), 0);
        if (viewportMargins() != margins) setViewportMargins(margins);
        setOffset(columns->offset());
    }

    QTableWidget* FTable;
    QStandardItemModel* FModel;
    std::vector<hostapi::BandSpan> FSpans;
};

// A caption as the class library draws it: "&&" is an ampersand, a single "&" marks the accelerator.
std::string WithoutAccelerator(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// The words of a button's hint and name, lower case: "btnAddGtin" gives "btn", "add", "gtin".
std::vector<std::string> WordsOf(const ControlView& c) {
    std::vector<std::string> words;
    std::string word;
    auto end_word = [&] {
        if (!word.empty()) words.push_back(QString::fromStdString(word).toLower().toStdString());
        word.clear();
    };
    for (const std::string& text : {c.hint, c.name}) {
        const QString t = QString::fromStdString(text);
        for (int i = 0; i < t.size(); ++i) {
            if (!t[i].isLetter()) {
                end_word();
                continue;
            }
            if (t[i].isUpper() && i > 0 && t[i - 1].isLower()) end_word();
            word += QString(t[i]).toStdString();
        }
        end_word();
    }
    return words;
}

// The icon of a button shown by its glyph alone, from the desktop's icon theme: what its hint or name says
// it does (a word starting with one of the kind's stems), else none.
QIcon GlyphIcon(const ControlView& c) {
    struct Kind {
        std::vector<const char*> stems;
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const Kind kKinds[] = {
        {{"pesquis", "localiz", "busca", "procura", "consult", "search", "find"},
         "edit-find",
         QStyle::SP_FileDialogContentsView},
        {{"novo", "nova", "adiciona", "inclui", "insere", "add", "new"}, "document-new", QStyle::SP_FileIcon},
        {{"grava", "salva", "save"}, "document-save", QStyle::SP_DialogSaveButton},
        {{"exclui", "remove", "apaga", "delete", "del"}, "edit-delete", QStyle::SP_TrashIcon},
        {{"altera", "modifica", "edit"}, "document-edit", QStyle::SP_FileDialogDetailedView},
        {{"imprim", "imprime", "print"}, "document-print", QStyle::SP_FileDialogListView},
        {{"sair", "fecha", "exit", "close"}, "application-exit", QStyle::SP_DialogCloseButton},
        {{"sobe", "cima", "up"}, "go-up", QStyle::SP_ArrowUp},
        {{"desce", "baixo", "down"}, "go-down", QStyle::SP_ArrowDown},
        {{"primeir", "first"}, "go-first", QStyle::SP_MediaSkipBackward},
        {{"anterior", "prior", "previous"}, "go-previous", QStyle::SP_ArrowBack},
        {{"próxim", "proxim", "next"}, "go-next", QStyle::SP_ArrowForward},
        {{"últim", "ultim", "last"}, "go-last", QStyle::SP_MediaSkipForward},
        {{"inverte", "invert"}, "object-flip-horizontal", QStyle::SP_BrowserReload},
        {{"desmarca", "nenhum", "none"}, "edit-clear", QStyle::SP_DialogNoButton},
        {{"seleciona", "marca", "todos", "all"}, "edit-select-all", QStyle::SP_DialogYesButton},
        {{"importa", "import"}, "document-open", QStyle::SP_DialogOpenButton},
        {{"layout", "leiaute"}, "document-properties", QStyle::SP_FileDialogInfoView},
    };
    const std::vector<std::string> words = WordsOf(c);
    auto says = [&](const Kind& k) {
        for (const std::string& w : words)
            for (const char* stem : k.stems)
                if (std::string_view(stem).size() <= 3 ? w == stem : w.rfind(stem, 0) == 0) return true;
        return false;
    };
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (says(k)) {
            kind = &k;
            break;
        }
    if (!kind) return {};
    // Where the desktop names no theme of its own, the one every desktop ships.
    static const bool themed = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setFallbackThemeName("Adwaita");
        return true;
    }();
    (void)themed;
    return QIcon::fromTheme(kind->theme, QApplication::style()->standardIcon(kind->fallback));
}

// A navigator's button as the class library draws it, by its glyph, with the hint it shows.
std::pair<std::string, std::string> NavigatorGlyph(const std::string& button) {
    static const std::map<std::string, std::pair<std::string, std::string>> kGlyphs = {
        {"First", {"|◀", "Primeiro registro"}},   {"Prior", {"◀", "Registro anterior"}},
        {"Next", {"▶", "Próximo registro"}},      {"Last", {"▶|", "Último registro"}},
        {"Insert", {"+", "Inserir registro"}},    {"Delete", {"−", "Excluir registro"}},
        {"Edit", {"▲", "Editar registro"}},       {"Post", {"✓", "Gravar alterações"}},
        {"Cancel", {"✗", "Cancelar alterações"}}, {"Refresh", {"↻", "Atualizar dados"}},
    };
    auto it = kGlyphs.find(button);
    return it != kGlyphs.end() ? it->second : std::pair{button, button};
}

// The shift keys of a key press, as the form takes them.
unsigned ShiftOf(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers();
    return (mods & Qt::ShiftModifier || key.key() == Qt::Key_Backtab ? hostapi::kShift : 0u) |
           (mods & Qt::AltModifier ? hostapi::kAlt : 0u) | (mods & Qt::ControlModifier ? hostapi::kCtrl : 0u);
}

// A grid as a table: it asks for the room of its columns and of the rows it shows first (a dozen at most),
// and never less than a few rows.
class GridTable : public QTableWidget {
public:
    QSize sizeHint() const override {
        int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
        for (int k = 0; k < columnCount(); ++k) width += columnWidth(k);
        const int rows = std::clamp(FFirstRows, 4, 12);
        return {width, horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize() +
                           2 * frameWidth() + horizontalScrollBar()->sizeHint().height()};
    }
    // The cell whose editor is open, if any.
    QModelIndex Edited() const { return state() == EditingState ? currentIndex() : QModelIndex(); }
    int FFirstRows = 0;  // the rows shown first
};

// The editor of a grid's editable cell: a list of the column's items or a line of text. What the user leaves
// in it goes to the form as an EditCell act; the cell keeps showing the form's value until the form's view
// says otherwise.
class CellDelegate : public QStyledItemDelegate {
public:
    using Items = std::function<std::vector<std::string>(int column)>;
    using Commit = std::function<void(int row, int column, const QString& text)>;
    CellDelegate(QObject* parent, Items items, Commit commit)
        : QStyledItemDelegate(parent), FItems(std::move(items)), FCommit(std::move(commit)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const auto items = FItems(index.column());
        if (items.empty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        for (const auto& i : items) combo->addItem(QString::fromStdString(i));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        if (text != index.data().toString()) FCommit(index.row(), index.column(), text);
    }

private:
    Items FItems;
    Commit FCommit;
};

std::string TextOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText().toStdString();
    return {};
}

}  // namespace

bool Covered(const hostapi::FormView& view, const ControlView& c) {
    if (c.align != kAlignClient || c.kind == ControlKind::TabSheet) return false;
    bool later = false;
    for (const auto& d : view.controls) {
        if (&d == &c || d.name == c.name) {
            later = true;
            continue;
        }
        if (later && d.parent == c.parent && d.align == kAlignClient && d.visible && d.kind != ControlKind::TabSheet)
            return true;
    }
    return false;
}

std::uint16_t VirtualKey(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<std::uint16_t>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<std::uint16_t>('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return static_cast<std::uint16_t>(0x70 + (k - Qt::Key_F1));
    switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0x09;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        default:
            return 0;
    }
}

namespace {
// A control of no kind of its own that holds others (a control grid's panel) shows as a frame.
hostapi::FormView Framed(hostapi::FormView view) {
    for (auto& c : view.controls)
        if (c.kind == ControlKind::Other && std::any_of(view.controls.begin(), view.controls.end(),
                                                        [&](const ControlView& d) { return d.parent == c.name; }))
            c.kind = ControlKind::Group;
    return view;
}
}  // namespace

FormWindow::FormWindow(const hostapi::FormView& view, ActSink sink) : FView(Framed(view)), FSink(std::move(sink)) {
    setObjectName(Q(view.name));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The body scrolls when the screen is smaller than what it needs, so no field is squeezed.
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(Q(view.name + "_body"));
    FScroll->setWidgetResizable(true);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FScroll, 1);
    FStatus = new QLabel(this);
    FStatus->setObjectName(Q(view.name + "_status"));
    FStatus->setContentsMargins(6, 2, 6, 2);
    FStatus->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(FStatus);
    Build();
    SizeTo(FittingSize());
}

QSize FormWindow::FittingSize() {
    // The nested layouts keep the sizes they worked out last: a text changed since is not in them yet.
    for (QLayout* l : FBody->findChildren<QLayout*>()) l->invalidate();
    QSize need = FBody->sizeHint().expandedTo(FBody->minimumSizeHint());
    for (const auto& c : FView.controls) {
        if (ShowsImage(c)) need = need.expandedTo(QSize(1000, 700));  // room for a page
        // Room for the tabs of the page controls that show, so every page's tab is there to click.
        if (auto* tabs = qobject_cast<QTabWidget*>(WidgetOf(c.name)); tabs && c.visible) {
            int across = 0;
            for (int i = 0; i < tabs->count(); ++i)
                across += tabs->tabBar()->fontMetrics().horizontalAdvance(tabs->tabText(i)) + 28;
            need.setWidth(std::max(need.width(), across + 48));
        }
    }
    need += QSize(2 * FScroll->frameWidth(), 2 * FScroll->frameWidth());
    need.rheight() += FStatus->sizeHint().height() + (FMenuBar ? FMenuBar->sizeHint().height() : 0);
    need = need.expandedTo(QSize(FView.width, FView.height));
    const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (shown_on) {
        // The window's frame takes its part of the screen too (a title bar's, where not known yet).
        QSize frame = frameGeometry().size() - geometry().size();
        if (frame.isEmpty()) frame = QSize(8, 8 + style()->pixelMetric(QStyle::PM_TitleBarHeight));
        need = need.boundedTo(shown_on->availableGeometry().size() - frame);
    }
    return need;
}

void FormWindow::Grow() {
    SizeTo(FittingSize().expandedTo(size()));
}

void FormWindow::SizeTo(QSize size) {
    FAskedSize = size;
    resize(size);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    // A window the clerk sized keeps the clerk's size: what the form fills in next no longer grows it.
    if (isVisible() && event->size() != FAskedSize) FOpening = false;
    QWidget::resizeEvent(event);
}

void FormWindow::ShowRefusal(const std::string& why) {
    FStatus->setText(Q(why));
}

QWidget* FormWindow::WidgetOf(const std::string& name) const {
    auto it = FEntries.find(name);
    return it == FEntries.end() ? nullptr : it->second.widget;
}

bool FormWindow::SameShape(const hostapi::FormView& a, const hostapi::FormView& b) {
    if (a.controls.size() != b.controls.size() || a.menus.size() != b.menus.size()) return false;
    for (size_t i = 0; i < a.controls.size(); ++i) {
        const auto &x = a.controls[i], &y = b.controls[i];
        if (x.name != y.name || x.kind != y.kind || x.parent != y.parent || ShowsImage(x) != ShowsImage(y) ||
            x.multi_select != y.multi_select || x.bands.empty() != y.bands.empty() ||
            x.footer.empty() != y.footer.empty())
            return false;
        // A panel gets a frame with a caption; a label pairs with its control.
        if ((x.kind == ControlKind::Group && x.text.empty() != y.text.empty()) || x.focus_control != y.focus_control ||
            x.value_control != y.value_control || x.searches != y.searches || x.align != y.align)
            return false;
        // A radio group's buttons and a navigator's are its items.
        if ((x.kind == ControlKind::RadioGroup || x.kind == ControlKind::Navigator) && x.items != y.items) return false;
        if (x.item_columns != y.item_columns) return false;
    }
    for (size_t i = 0; i < a.menus.size(); ++i)
        if (a.menus[i] != b.menus[i]) return false;
    return true;
}

void FormWindow::Build() {
    ++FApplying;
    FEntries.clear();
    FOrder.clear();
    FPopups.clear();
    if (FMenuBar) {
        delete FMenuBar;
        FMenuBar = nullptr;
    }
    setWindowTitle(Q(FView.caption));
    PaintControl(this, ControlKind::Group, FView.colors);
    FBody = new QWidget;
    FBody->setObjectName(Q(FView.name + "_client"));
    auto* body = new QVBoxLayout(FBody);
    body->setContentsMargins(6, 6, 6, 6);
    BuildChildren("", FBody, body);
    FScroll->setWidget(FBody);  // the body before goes
    BuildMenus();
    LinkLabels();
    for (const auto& c : FView.controls) {
        auto it = FEntries.find(c.name);
        if (it != FEntries.end()) Update(it->second, c);
    }
    --FApplying;
    FocusFromView();
}

QWidget* FormWindow::Add(const ControlView& c, QWidget* host) {
    QWidget* w = MakeWidget(c);
    w->setParent(host);
    Entry& e = FEntries[c.name];
    e.view = c;
    e.widget = w;
    e.row = w;
    FOrder.push_back(c.name);
    return w;
}

void FormWindow::BuildChildren(const std::string& parent, QWidget* host, QBoxLayout* layout) {
    std::vector<const ControlView*> children;
    for (const auto& c : FView.controls)
        if (c.parent == parent && c.kind != ControlKind::TabSheet) children.push_back(&c);
    // A label that names a field beside it stands on that field's row, wherever it comes in the order; one
    // that names a display-only value stands beside that value.
    std::map<std::string, const ControlView*> label_of;
    for (const ControlView* c : children) {
        if (c->kind != ControlKind::Label || NamedBy(*c).empty()) continue;
        for (const ControlView* f : children)
            if (f->name == NamedBy(*c) && (IsField(f->kind) || !c->value_control.empty()) && !ShowsImage(*f) &&
                !label_of.count(f->name))
                label_of[f->name] = c;
    }
    // A search button stands beside the fields it searches, as the form binds F3 there to it: the fields it
    // searches together (a year and a number) on the first one's row, then the button; a glyph button that
    // names no field stands beside the field declared just before it, its label between them.
    std::map<std::string, const ControlView*> button_of;
    std::map<std::string, std::vector<const ControlView*>> joined_to;  // the first field: the others on its row
    std::set<std::string> beside_field;
    auto free_field = [&](const ControlView& f) {
        return IsField(f.kind) && f.kind != ControlKind::Other && !button_of.count(f.name) &&
               !beside_field.count(f.name);
    };
    for (const ControlView* b : children) {
        if (b->kind != ControlKind::Button || b->searches.empty()) continue;
        const ControlView* first = nullptr;
        for (const std::string& searched : b->searches)
            for (const ControlView* f : children) {
                if (f->name != searched || !free_field(*f)) continue;
                if (!first) {
                    first = f;
                    button_of[f->name] = b;
                    beside_field.insert(b->name);
                } else {
                    joined_to[first->name].push_back(f);
                    beside_field.insert(f->name);
                }
            }
    }
    for (size_t k = 1; k < children.size(); ++k) {
        const ControlView* b = children[k];
        if (b->kind != ControlKind::Button || !b->text.empty() || !b->searches.empty()) continue;
        size_t j = k - 1;
        if (j > 0 && children[j]->kind == ControlKind::Label && NamedBy(*children[j]) == children[j - 1]->name) --j;
        if (free_field(*children[j])) {
            button_of[children[j]->name] = b;
            beside_field.insert(b->name);
        }
    }
    auto placed_with_field = [&](const ControlView& c) {
        auto it = label_of.find(NamedBy(c));
        return c.kind == ControlKind::Label && it != label_of.end() && it->second == &c;
    };
    // The field's row: the field, the fields searched with it and the button that serves them beside it.
    auto row_of = [&](const ControlView& f, QWidget* fw) {
        auto it = button_of.find(f.name);
        if (it == button_of.end()) return fw;
        auto* row = new QWidget(host);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(2);
        fw->setParent(row);
        line->addWidget(fw, 1);
        for (const ControlView* other : joined_to[f.name]) line->addWidget(Add(*other, row), 1);
        QWidget* button = Add(*it->second, row);
        button->setProperty("beside_field", true);
        line->addWidget(button);
        FEntries[f.name].row = row;
        return static_cast<QWidget*>(row);
    };
    QHBoxLayout* buttons = nullptr;
    QFormLayout* form = nullptr;
    int top = 0;  // tool bars placed at the top so far
    auto form_layout = [&] {
        if (!form) {
            layout->addLayout(form = new QFormLayout);
            form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        }
        return form;
    };
    // Labels that name nothing, declared right before a control grid, are its column titles.
    auto grid_after_titles = [&](size_t i) {
        size_t j = i;
        while (j < children.size() && children[j]->kind == ControlKind::Label && NamedBy(*children[j]).empty()) ++j;
        return j > i && j < children.size() && children[j]->class_name == "TDBCtrlGrid" ? j : i;
    };
    for (size_t i = 0; i < children.size(); ++i) {
        const ControlView& c = *children[i];
        if (placed_with_field(c) || beside_field.count(c.name)) continue;
        if (const size_t grid = grid_after_titles(i); grid != i) {
            form = nullptr;
            BuildControlGrid(*children[grid], {children.begin() + i, children.begin() + grid}, host, layout);
            i = grid;
            continue;
        }
        QWidget* w = Add(c, host);
        Entry& e = FEntries[c.name];
        QWidget* field_row = row_of(c, w);
        if (c.kind == ControlKind::Button || c.kind == ControlKind::Navigator) {
            if (!buttons) {
                buttons = new QHBoxLayout;
                layout->insertLayout(0, buttons);
                buttons->addStretch(1);
            }
            buttons->insertWidget(buttons->count() - 1, w);
            continue;
        }
        if ((IsField(c.kind) || c.kind == ControlKind::Label) && !ShowsImage(c) && label_of.count(c.name)) {
            QWidget* label = Add(*label_of[c.name], host);
            e.label = label;
            form_layout()->addRow(label, field_row);
            continue;
        }
        if (c.kind == ControlKind::Label && NamedBy(c).empty() && i + 1 < children.size() &&
            NamedByCaption(children[i + 1]->kind) && !label_of.count(children[i + 1]->name) &&
            !beside_field.count(children[i + 1]->name)) {
            // A label that names no control names the field after it; a box carries its own caption.
            const ControlView& f = *children[++i];
            FEntries[f.name].label = w;
            QWidget* fw = row_of(f, Add(f, host));
            form_layout()->addRow(w, fw);
            continue;
        }
        if ((c.kind == ControlKind::Label || IsField(c.kind)) && !ShowsImage(c)) {
            form_layout()->addRow(field_row);
            continue;
        }
        form = nullptr;  // fields after a frame start a layout of their own below it
        if (c.class_name == "TToolBar") {
            // Tool bars stand at the top, below the row of buttons, in their order, each one compact row.
            layout->insertWidget(top++ + (buttons ? 1 : 0), w);
            BuildRow(c.name, w);
            continue;
        }
        if (ShowsImage(c)) {
            QScrollArea* area = MakePictureArea(c.name, w, host);
            e.row = area;
            layout->addWidget(area, 1);
            continue;
        }
        if (c.kind == ControlKind::TabControl) {
            // Its tabs above what it holds, which shows whichever tab is chosen.
            auto* frame = new QWidget(host);
            auto* inner = new QVBoxLayout(frame);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->addWidget(w);
            BuildChildren(c.name, frame, inner);
            e.row = frame;
            layout->addWidget(frame, 1);
            continue;
        }
        if (c.kind == ControlKind::Grid && (!c.bands.empty() || !c.footer.empty())) {
            // The band row right above the table, the footer row right under it.
            auto* frame = new QWidget(host);
            auto* inner = new QVBoxLayout(frame);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->setSpacing(0);
            auto* table = static_cast<QTableWidget*>(w);
            if (!c.bands.empty()) {
                auto* bands = new BandHeader(table, frame);
                bands->setObjectName(Q(c.name + "_bands"));
                inner->addWidget(bands);
            }
            inner->addWidget(w, 1);
            if (!c.footer.empty()) {
                // One read-only row whose cells stand under the table's columns, following their widths and
                // the horizontal scrolling.
                auto* footer = new QTableWidget(1, 0, frame);
                footer->setObjectName(Q(c.name + "_footer"));
                footer->horizontalHeader()->hide();
                footer->verticalHeader()->hide();
                footer->setEditTriggers(QAbstractItemView::NoEditTriggers);
                footer->setFocusPolicy(Qt::NoFocus);
                footer->setSelectionMode(QAbstractItemView::NoSelection);
                footer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                footer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                footer->setFixedHeight(footer->verticalHeader()->defaultSectionSize() + 2 * footer->frameWidth());
                connect(table->horizontalHeader(), &QHeaderView::sectionResized, footer,
                        [footer](int index, int, int size) { footer->setColumnWidth(index, size); });
                connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, footer->horizontalScrollBar(),
                        &QScrollBar::setValue);
                inner->addWidget(footer);
            }
            e.row = frame;
            layout->addWidget(frame, 1);
            continue;
        }
        layout->addWidget(w, Stretches(c.kind) || HoldsStretching(c.name) ? 1 : 0);
        if (c.kind == ControlKind::Group) {
            auto* inner = new QVBoxLayout(w);
            if (!qobject_cast<QGroupBox*>(w)) inner->setContentsMargins(0, 0, 0, 0);
            BuildChildren(c.name, w, inner);
        } else if (c.kind == ControlKind::PageControl) {
            auto* tabs = static_cast<QTabWidget*>(w);
            for (const auto& t : FView.controls) {
                if (t.kind != ControlKind::TabSheet || t.parent != c.name) continue;
                auto* page = new QWidget;
                page->setObjectName(Q(t.name));
                auto* inner = new QVBoxLayout(page);
                BuildChildren(t.name, page, inner);
                if (!HoldsStretching(t.name)) inner->addStretch(1);
                tabs->addTab(page, Q(t.text));
                Entry& te = FEntries[t.name];
                te.view = t;
                te.widget = page;
                te.row = page;
                FOrder.push_back(t.name);
            }
        }
    }
    // What is aligned to the bottom stands below the rest, the first of it lowest.
    int placed = 0;
    for (const ControlView* c : children) {
        if (c->align != kAlignBottom) continue;
        auto it = FEntries.find(c->name);
        const int at = it == FEntries.end() ? -1 : layout->indexOf(it->second.row);
        if (at < 0) continue;
        const int stretch = layout->stretch(at);
        QLayoutItem* item = layout->takeAt(at);
        delete item;
        layout->insertWidget(layout->count() - placed++, it->second.row, stretch);
    }
}

void FormWindow::BuildRow(const std::string& parent, QWidget* host) {
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (const auto& c : FView.controls) {
        if (c.parent != parent) continue;
        QWidget* w = Add(c, host);
        row->addWidget(w);
        if (c.kind == ControlKind::Group) {
            auto* inner = new QVBoxLayout(w);
            inner->setContentsMargins(0, 0, 0, 0);
            BuildChildren(c.name, w, inner);
        }
    }
    row->addStretch(1);
}

void FormWindow::BuildControlGrid(const ControlView& grid, const std::vector<const ControlView*>& titles, QWidget* host,
                                  QBoxLayout* layout) {
    QWidget* frame = Add(grid, host);
    layout->addWidget(frame);
    auto* table = new QGridLayout(frame);
    table->setContentsMargins(4, 4, 4, 4);
    table->setHorizontalSpacing(4);
    std::vector<const ControlView*> cells;
    for (const auto& c : FView.controls)
        if (c.parent == grid.name) cells.push_back(&c);
    // With more controls than titles the first control (the filter's "E"/"OU") has none, and the last title
    // stands over the controls left (the two values of "ENTRE").
    const int first_titled = cells.size() > titles.size() ? 1 : 0;
    for (size_t k = 0; k < titles.size(); ++k) {
        const int column = first_titled + static_cast<int>(k);
        const int span = k + 1 == titles.size() ? std::max(1, static_cast<int>(cells.size()) - column) : 1;
        table->addWidget(Add(*titles[k], frame), 0, column, 1, span);
    }
    for (size_t k = 0; k < cells.size(); ++k) {
        table->addWidget(Add(*cells[k], frame), 1, static_cast<int>(k));
        table->setColumnStretch(static_cast<int>(k), 1);
    }
}

bool FormWindow::HoldsStretching(const std::string& parent) const {
    for (const auto& c : FView.controls)
        if (c.parent == parent && (Stretches(c.kind) || ShowsImage(c) || c.kind == ControlKind::TabControl ||
                                   (c.kind == ControlKind::Group && HoldsStretching(c.name))))
            return true;
    return false;
}

void FormWindow::LinkLabels() {
    for (auto& [name, e] : FEntries) {
        if (e.view.kind != ControlKind::Label || e.view.focus_control.empty()) continue;
        if (QWidget* control = WidgetOf(e.view.focus_control)) static_cast<QLabel*>(e.widget)->setBuddy(control);
    }
}

std::function<void(int)> FormWindow::ChooseItemAt(const std::string& name) {
    return [this, name](int index) {
        const auto& items = FEntries[name].view.items;
        if (index >= 0 && index < static_cast<int>(items.size()))
            Act({ActKind::ChooseItem, name, items[static_cast<size_t>(index)]});
    };
}

QWidget* FormWindow::MakeWidget(const ControlView& c) {
    QWidget* w = nullptr;
    const std::string name = c.name;
    switch (c.kind) {
        case ControlKind::Label:
            w = new QLabel;
            break;
        case ControlKind::Edit: {
            auto* e = new QLineEdit;
            connect(e, &QLineEdit::textEdited, this, [this, name] {
                if (!FApplying) FEntries[name].typed = true;
            });
            w = e;
            break;
        }
        case ControlKind::Memo: {
            auto* m = new QPlainTextEdit;
            connect(m, &QPlainTextEdit::textChanged, this, [this, name] {
                if (!FApplying) FEntries[name].typed = true;
            });
            w = m;
            break;
        }
        case ControlKind::Button: {
            auto* b = new QPushButton;
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, name] { Act({ActKind::Click, name}); });
            w = b;
            break;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox;
            // As wide as its box and caption, which take its clicks: a full-width row would look clickable.
            b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            connect(b, &QCheckBox::clicked, this, [this, name] { Act({ActKind::Click, name}); });
            w = b;
            break;
        }
        case ControlKind::RadioButton: {
            auto* b = new QRadioButton;
            b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
            b->setAutoExclusive(false);
            connect(b, &QRadioButton::clicked, this, [this, name] { Act({ActKind::Click, name}); });
            w = b;
            break;
        }
        case ControlKind::ComboBox: {
            auto* b = new QComboBox;
            connect(b, &QComboBox::activated, this, ChooseItemAt(name));
            w = b;
            break;
        }
        case ControlKind::ListBox: {
            auto* l = new QListWidget;
            connect(l, &QListWidget::itemClicked, this, [this, name](QListWidgetItem* item) {
                Act({ActKind::ChooseItem, name, item->text().toStdString()});
            });
            w = l;
            break;
        }
        case ControlKind::RadioGroup: {
            auto* g = new QGroupBox;
            // The buttons fill the group's columns row by row, as the form's Columns lays them out.
            auto* inner = new QGridLayout(g);
            const int colunas = std::max(1, c.item_columns);
            int n = 0;
            for (const auto& item : c.items) {
                auto* b = new QRadioButton(Q(item), g);
                b->setAutoExclusive(false);
                inner->addWidget(b, n / colunas, n % colunas);
                ++n;
                connect(b, &QRadioButton::clicked, this, [this, name, item] {
                    Act({ActKind::ChooseItem, name, item});
                });
                b->setFocusPolicy(Qt::NoFocus);  // the group takes the focus, as the form's control
            }
            g->setFocusPolicy(Qt::StrongFocus);
            w = g;
            break;
        }
        case ControlKind::Group: {
            const bool holds = std::any_of(FView.controls.begin(), FView.controls.end(),
                                           [&](const ControlView& d) { return d.parent == c.name; });
            if (!holds && c.text.empty()) {
                // An empty panel draws nothing.
                w = new QWidget;
                w->setFixedSize(0, 0);
            } else if (c.text.empty() && c.class_name != "TGroupBox") {
                w = new QWidget;  // a panel only arranges what it holds
            } else {
                w = new QGroupBox;
            }
            break;
        }
        case ControlKind::PageControl: {
            // Only the form changes the page: a click on a tab is the form's Page act, and the page in
            // front is the one its view says (see eventFilter).
            auto* t = new QTabWidget;
            t->tabBar()->setObjectName(Q(name + "_tabs"));
            t->tabBar()->installEventFilter(this);
            w = t;
            break;
        }
        case ControlKind::TabControl: {
            auto* t = new QTabBar;
            connect(t, &QTabBar::tabBarClicked, this, ChooseItemAt(name));
            w = t;
            break;
        }
        case ControlKind::Grid: {
            auto* g = new GridTable;
            g->setWordWrap(false);
            // Only the cells the view calls editable take an editor (their items' flags say which).
            g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
            g->setItemDelegate(new CellDelegate(
                g,
                [this, name](int column) {
                    const auto& cols = FEntries[name].view.columns;
                    return column >= 0 && column < static_cast<int>(cols.size())
                               ? cols[static_cast<size_t>(column)].items
                               : std::vector<std::string>{};
                },
                [this, name](int row, int column, const QString& text) {
                    const ControlView& view = FEntries[name].view;
                    if (column < 0 || column >= static_cast<int>(view.columns.size())) return;
                    UserAct a{ActKind::EditCell, name, text.toStdString()};
                    a.row = view.first_row + row;
                    a.column = view.columns[static_cast<size_t>(column)].name;
                    Act(a);
                }));
            connect(g->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this, name] {
                // The editor is gone once this returns: the cell then shows what the last view said.
                QTimer::singleShot(0, this, [this, name] {
                    auto it = FEntries.find(name);
                    if (it == FEntries.end() || !it->second.edit_stale) return;
                    it->second.edit_stale = false;
                    const ControlView last = it->second.view;
                    ++FApplying;
                    Update(it->second, last);
                    --FApplying;
                });
            });
            g->setSelectionBehavior(QAbstractItemView::SelectRows);
            g->setSelectionMode(c.multi_select ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
            g->verticalHeader()->setVisible(false);
            g->horizontalHeader()->setStretchLastSection(true);
            g->setMinimumHeight(g->horizontalHeader()->sizeHint().height() +
                                4 * g->verticalHeader()->defaultSectionSize() + 2 * g->frameWidth());
            connect(g, &QTableWidget::cellClicked, this, [this, g, name](int row, int column) {
                if (FApplying) return;
                const ControlView& view = FEntries[name].view;
                // A cell the user works in (a check box, an editable cell, one with a button) is clicked as a
                // cell, so the form focuses its column and a check box flips.
                if (!view.multi_select && column >= 0 && column < static_cast<int>(view.columns.size())) {
                    const hostapi::GridColumn& col = view.columns[static_cast<size_t>(column)];
                    if (col.check_box || col.editable || col.button) {
                        UserAct a{ActKind::ClickCell, name};
                        a.row = view.first_row + row;
                        a.column = col.name;
                        Act(a);
                        return;
                    }
                }
                std::vector<int> chosen;
                if (view.multi_select)
                    for (const QModelIndex& i : g->selectionModel()->selectedRows())
                        if (i.row() != row) chosen.push_back(view.first_row + i.row());
                std::sort(chosen.begin(), chosen.end());
                if (chosen.empty()) {
                    UserAct a{ActKind::ChooseRow, name};
                    a.row = view.first_row + row;
                    Act(a);
                    return;
                }
                // Several rows at once: the one clicked last becomes the current one.
                chosen.push_back(view.first_row + row);
                std::string rows;
                for (int r : chosen) rows += (rows.empty() ? "" : ",") + std::to_string(r);
                Act({ActKind::ChooseRows, name, rows});
            });
            connect(g, &QTableWidget::cellDoubleClicked, this, [this, name](int, int) {
                Act({ActKind::DoubleClick, name});
            });
            connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, name](int column) {
                const auto& cols = FEntries[name].view.columns;
                if (column >= 0 && column < static_cast<int>(cols.size()))
                    Act({ActKind::TitleClick, name, cols[static_cast<size_t>(column)].name});
            });
            w = g;
            break;
        }
        case ControlKind::Tree: {
            // The nodes come top to bottom with their levels; a click chooses the node by that index, a
            // double click is the form's.
            auto* t = new QTreeWidget;
            t->setRootIsDecorated(true);
            t->setUniformRowHeights(true);
            t->setSelectionMode(QAbstractItemView::SingleSelection);
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            t->setMinimumHeight(8 * t->fontMetrics().height());
            connect(t, &QTreeWidget::itemClicked, this, [this, name](QTreeWidgetItem* item, int) {
                if (FApplying || !item) return;
                UserAct a{ActKind::ChooseRow, name};
                a.row = item->data(0, Qt::UserRole).toInt();
                Act(a);
            });
            connect(t, &QTreeWidget::itemDoubleClicked, this, [this, name](QTreeWidgetItem*, int) {
                Act({ActKind::DoubleClick, name});
            });
            w = t;
            break;
        }
        case ControlKind::Navigator: {
            auto* n = new QWidget;
            auto* row = new QHBoxLayout(n);
            row->setContentsMargins(0, 0, 0, 0);
            for (const auto& item : c.items) {
                auto* b = new QToolButton(n);
                b->setObjectName(Q(item));
                const auto [glyph, hint] = NavigatorGlyph(item);
                b->setText(Q(glyph));
                b->setToolTip(Q(hint));
                row->addWidget(b);
                connect(b, &QToolButton::clicked, this, [this, name, item] { Act({ActKind::ChooseItem, name, item}); });
            }
            w = n;
            break;
        }
        case ControlKind::Other:
            if (c.class_name == "TToolButton") {
                // A tool bar's separator: a thin line between its buttons.
                auto* line = new QFrame;
                line->setFrameShape(QFrame::VLine);
                line->setFrameShadow(QFrame::Sunken);
                w = line;
                break;
            }
            [[fallthrough]];
        case ControlKind::TabSheet: {
            auto* l = new QLabel;
            if (ShowsImage(c)) l->setAlignment(Qt::AlignCenter);
            w = l;
            break;
        }
    }
    w->setObjectName(Q(name));
    // Tab stops only where the form's Tab does; a speed button never takes the focus.
    if (c.kind == ControlKind::Button && !c.tab_stop)
        w->setFocusPolicy(Qt::NoFocus);
    else if (!c.tab_stop && (w->focusPolicy() & Qt::TabFocus))
        w->setFocusPolicy(Qt::ClickFocus);
    else if (c.tab_stop && c.kind == ControlKind::Group)
        w->setFocusPolicy(Qt::StrongFocus);  // a frame that is a tab stop of its own (a control grid)
    w->installEventFilter(this);
    if (auto* g = qobject_cast<QTableWidget*>(w)) g->viewport()->installEventFilter(this);
    if (!c.popup_menu.empty()) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        const std::string menu = c.popup_menu;
        connect(w, &QWidget::customContextMenuRequested, this, [this, w, menu](const QPoint& at) {
            auto it = FPopups.find(menu);
            if (it != FPopups.end()) it->second->exec(w->mapToGlobal(at));
        });
    }
    return w;
}

void FormWindow::BuildMenus() {
    for (const auto& m : FView.menus) {
        QMenu* root = nullptr;
        if (m.main) {
            FMenuBar = new QMenuBar(this);
            FMenuBar->setObjectName(Q(m.name));
            layout()->setMenuBar(FMenuBar);
        } else {
            root = new QMenu(this);
            root->setObjectName(Q(m.name));
            FPopups[m.name] = root;
        }
        std::map<std::string, QMenu*> submenus;
        auto has_children = [&](const std::string& item) {
            for (const auto& i : m.items)
                if (i.parent == item) return true;
            return false;
        };
        for (const auto& item : m.items) {
            if (!item.visible) continue;
            QMenu* parent = item.parent.empty() ? root : submenus[item.parent];
            if (!item.parent.empty() && !parent) continue;  // under a hidden item
            QString caption = Q(item.caption);
            if (!item.shortcut.empty()) caption += "\t" + Q(item.shortcut);
            if (item.caption == "-") {
                if (parent) parent->addSeparator();
                continue;
            }
            if (has_children(item.name)) {
                QMenu* sub = parent ? parent->addMenu(caption) : FMenuBar->addMenu(caption);
                sub->setObjectName(Q(item.name));
                sub->setEnabled(item.enabled);
                submenus[item.name] = sub;
                continue;
            }
            QAction* a = parent ? parent->addAction(caption) : FMenuBar->addAction(caption);
            a->setObjectName(Q(item.name));
            a->setEnabled(item.enabled);
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            const std::string name = item.name;
            connect(a, &QAction::triggered, this, [this, name] { Act({ActKind::Click, name}); });
        }
    }
}

void FormWindow::Update(Entry& e, const ControlView& c) {
    QWidget* w = e.widget;
    const bool new_image = ShowsImage(c) && (e.view.image != c.image || static_cast<QLabel*>(w)->pixmap().isNull());
    // A grid's widths are set when its columns come or change, so the widths its rows gave it, or the user,
    // stay.
    const bool new_columns = !e.columns_set || e.view.columns != c.columns;
    e.view = c;
    w->setEnabled(c.enabled);
    // A page shows while it is in front, as its page control's stack decides.
    if (c.kind != ControlKind::TabSheet) {
        const bool shown = c.visible && !Covered(FView, c);
        w->setVisible(shown);
        if (e.row != w) e.row->setVisible(shown);
        if (e.label) e.label->setVisible(shown && FEntries[e.label->objectName().toStdString()].view.visible);
    }
    w->setToolTip(Q(c.hint));
    if (c.kind != ControlKind::TabSheet) PaintControl(w, c.kind, c.colors);
    switch (c.kind) {
        case ControlKind::Label: {
            // A label with its control shows its accelerator underlined (Alt and the letter focus the
            // control); one without shows the caption as the class library draws it, without the "&".
            auto* label = static_cast<QLabel*>(w);
            label->setText(label->buddy() ? Q(c.text) : Q(WithoutAccelerator(c.text)));
            // A label that acts on a click is a link: the hand over it, in the font style the form gives it.
            QFont font = label->font();
            font.setBold(c.font_bold);
            font.setUnderline(c.font_underline);
            label->setFont(font);
            label->setCursor(c.takes_clicks ? Qt::PointingHandCursor : Qt::ArrowCursor);
            break;
        }
        case ControlKind::Other: {
            auto* label = qobject_cast<QLabel*>(w);
            if (!label) break;
            if (!ShowsImage(c)) {
                label->setText(Q(c.text));
                break;
            }
            if (new_image) {
                QPixmap page;
                page.loadFromData(reinterpret_cast<const uchar*>(c.image.data()), static_cast<uint>(c.image.size()),
                                  "PNG");
                label->setPixmap(page);
            }
            // The picture amid the control's dead space: the area holds the control's whole range.
            const QSize picture = label->pixmap().size();
            label->resize(std::max(picture.width(), c.horz_range), std::max(picture.height(), c.vert_range));
            ScrollFromView(c.name);
            break;
        }
        case ControlKind::Edit: {
            auto* edit = static_cast<QLineEdit*>(w);
            edit->setReadOnly(c.read_only);
            if (!e.typed && edit->text() != Q(c.text)) edit->setText(Q(c.text));
            break;
        }
        case ControlKind::Memo: {
            auto* memo = static_cast<QPlainTextEdit*>(w);
            memo->setReadOnly(c.read_only);
            if (!e.typed && memo->toPlainText() != Q(c.text)) memo->setPlainText(Q(c.text));
            break;
        }
        case ControlKind::Button: {
            auto* b = static_cast<QPushButton*>(w);
            b->setText(Q(c.text));
            // A button shown by its glyph alone shows an icon of what it does.
            if (c.text.empty()) {
                // A glyph that says what it does; a search beside a look-up's field; else its hint as a caption.
                QIcon icon = GlyphIcon(c);
                if (icon.isNull() && (b->property("beside_field").toBool() || c.hint.empty())) {
                    ControlView search = c;
                    search.hint = "pesquisa";
                    icon = GlyphIcon(search);
                }
                if (icon.isNull())
                    b->setText(Q(WithoutAccelerator(c.hint)));
                else
                    b->setIcon(icon);
            }
            b->setCheckable(c.checked);
            b->setChecked(c.checked);
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* b = static_cast<QAbstractButton*>(w);
            b->setText(Q(c.text));
            b->setChecked(c.checked);
            break;
        }
        case ControlKind::ComboBox: {
            auto* b = static_cast<QComboBox*>(w);
            QStringList items;
            for (const auto& i : c.items) items << Q(i);
            QStringList shown;
            for (int i = 0; i < b->count(); ++i) shown << b->itemText(i);
            if (items != shown) {
                b->clear();
                b->addItems(items);
            }
            b->setCurrentIndex(c.item_index);
            if (c.item_index < 0 && !c.text.empty()) {
                b->setEditable(false);
                b->setPlaceholderText(Q(c.text));
            }
            break;
        }
        case ControlKind::ListBox: {
            auto* l = static_cast<QListWidget*>(w);
            l->clear();
            for (const auto& i : c.items) l->addItem(Q(i));
            l->setCurrentRow(c.item_index);
            break;
        }
        case ControlKind::RadioGroup: {
            auto* g = static_cast<QGroupBox*>(w);
            g->setTitle(Q(c.text));
            const auto buttons = g->findChildren<QRadioButton*>();
            for (int i = 0; i < buttons.size(); ++i) {
                buttons[i]->setChecked(i == c.item_index);
                // A switched-off item shows greyed and takes no click.
                const std::string item = buttons[i]->text().toStdString();
                buttons[i]->setEnabled(std::find(c.disabled_items.begin(), c.disabled_items.end(), item) ==
                                       c.disabled_items.end());
            }
            break;
        }
        case ControlKind::Group:
            if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(Q(c.text));
            break;
        case ControlKind::PageControl: {
            auto* t = static_cast<QTabWidget*>(w);
            const std::string active = c.active_page >= 0 && c.active_page < static_cast<int>(c.pages.size())
                                           ? c.pages[static_cast<size_t>(c.active_page)]
                                           : "";
            for (int i = 0; i < t->count(); ++i)
                if (t->tabText(i) == Q(active)) t->setCurrentIndex(i);
            break;
        }
        case ControlKind::TabSheet: {
            // The page's own tab: its caption and whether it shows.
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* t = qobject_cast<QTabWidget*>(p)) {
                    const int index = t->indexOf(w);
                    if (index >= 0) {
                        t->setTabText(index, Q(c.text));
                        t->setTabVisible(index, c.tab_visible);
                        t->setTabEnabled(index, c.enabled);
                    }
                    break;
                }
            break;
        }
        case ControlKind::TabControl: {
            auto* t = static_cast<QTabBar*>(w);
            while (t->count() > static_cast<int>(c.items.size())) t->removeTab(t->count() - 1);
            for (size_t i = 0; i < c.items.size(); ++i) {
                if (static_cast<int>(i) < t->count())
                    t->setTabText(static_cast<int>(i), Q(c.items[i]));
                else
                    t->addTab(Q(c.items[i]));
            }
            t->setCurrentIndex(c.item_index);
            break;
        }
        case ControlKind::Grid: {
            auto* g = static_cast<QTableWidget*>(w);
            g->setColumnCount(static_cast<int>(c.columns.size()));
            QStringList titles;
            for (const auto& col : c.columns) titles << Q(col.caption);
            g->setHorizontalHeaderLabels(titles);
            if (new_columns) {
                e.columns_set = true;
                for (size_t i = 0; i < c.columns.size(); ++i)
                    g->setColumnWidth(static_cast<int>(i),
                                      std::max(c.columns[i].width,
                                               g->fontMetrics().horizontalAdvance(titles[static_cast<int>(i)]) + 24));
            }
            if (e.row != w)
                if (auto* bands = e.row->findChild<QHeaderView*>(Q(c.name + "_bands"), Qt::FindDirectChildrenOnly))
                    static_cast<BandHeader*>(bands)->Show(c);
            if (e.row != w)
                if (auto* footer = e.row->findChild<QTableWidget*>(Q(c.name + "_footer"), Qt::FindDirectChildrenOnly)) {
                    footer->setColumnCount(static_cast<int>(c.footer.size()));
                    for (int k = 0; k < footer->columnCount(); ++k) {
                        auto* item = footer->item(0, k);
                        if (!item) footer->setItem(0, k, item = new QTableWidgetItem);
                        item->setText(Q(c.footer[static_cast<size_t>(k)]));
                        QFont bold = item->font();
                        bold.setBold(true);
                        item->setFont(bold);
                        if (k < g->columnCount()) footer->setColumnWidth(k, g->columnWidth(k));
                    }
                }
            g->setRowCount(static_cast<int>(c.rows.size()));
            const bool first_rows = !e.fitted && !c.rows.empty();
            // A cell the user is typing into keeps its editor and what it holds; the cell shows the form's
            // value once the editor closes.
            const QModelIndex editing = static_cast<GridTable*>(g)->Edited();
            for (size_t r = 0; r < c.rows.size(); ++r)
                for (size_t k = 0; k < c.rows[r].size() && k < c.columns.size(); ++k) {
                    if (editing.isValid() && editing.row() == static_cast<int>(r) &&
                        editing.column() == static_cast<int>(k)) {
                        e.edit_stale = true;
                        continue;
                    }
                    auto* item = g->item(static_cast<int>(r), static_cast<int>(k));
                    if (!item) g->setItem(static_cast<int>(r), static_cast<int>(k), item = new QTableWidgetItem);
                    const hostapi::GridColumn& col = c.columns[k];
                    const bool current = static_cast<int>(r) == c.current_row;
                    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
                    if (col.check_box) {
                        item->setText(QString());
                        item->setCheckState(c.rows[r][k] == col.checked_value ? Qt::Checked : Qt::Unchecked);
                    } else {
                        item->setText(Q(c.rows[r][k]));
                        item->setData(Qt::CheckStateRole, QVariant());
                        if (col.editable && current) flags |= Qt::ItemIsEditable;
                    }
                    item->setFlags(flags);
                    CellButton(g, c.name, static_cast<int>(r), static_cast<int>(k), col.button && current,
                               Q(c.rows[r][k]));
                    const hostapi::Colors colors = r < c.cell_colors.size() && k < c.cell_colors[r].size()
                                                       ? c.cell_colors[r][k]
                                                   : r < c.row_colors.size() ? c.row_colors[r]
                                                                             : hostapi::Colors{};
                    const QColor back = colors.background == kWindow ? QColor() : DesktopColor(colors.background);
                    const QColor fore = colors.text == kWindowText ? QColor() : DesktopColor(colors.text);
                    item->setData(Qt::BackgroundRole, back.isValid() ? QVariant(QBrush(back)) : QVariant());
                    item->setData(Qt::ForegroundRole, fore.isValid() ? QVariant(QBrush(fore)) : QVariant());
                }
            if (first_rows) {
                // The rows shown first widen their columns to what they hold, so dates show whole.
                e.fitted = true;
                static_cast<GridTable*>(g)->FFirstRows = static_cast<int>(c.rows.size());
                const QFontMetrics metrics(g->font());
                for (int k = 0; k < g->columnCount(); ++k) {
                    int widest = g->columnWidth(k);
                    for (const auto& row : c.rows)
                        if (static_cast<size_t>(k) < row.size())
                            widest = std::max(widest, metrics.horizontalAdvance(Q(row[static_cast<size_t>(k)])) + 16);
                    g->setColumnWidth(k, std::min(widest, 400));
                }
            }
            // Moving the current cell would close the open editor and send its half-typed text.
            if (editing.isValid()) break;
            g->clearSelection();
            for (int r : c.selected_rows)
                g->selectionModel()->select(g->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            if (c.current_row >= 0) {
                if (c.multi_select)
                    g->selectionModel()->select(g->model()->index(c.current_row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
                else
                    g->selectRow(c.current_row);
            }
            break;
        }
        case ControlKind::Tree:
            ShowTree(*static_cast<QTreeWidget*>(w), c, new_columns);
            e.columns_set = true;
            break;
        case ControlKind::Navigator:
            break;
    }
}

// A tree's view applied in place: the header as the view gives it, the nodes rebuilt from their levels,
// each with its type's image (the image list's letter) and expanded as the view says.
void FormWindow::ShowTree(QTreeWidget& t, const ControlView& c, bool new_columns) {
    QStringList titles;
    for (const auto& col : c.columns) titles << Q(col.caption);
    t.setColumnCount(static_cast<int>(c.columns.size()));
    t.setHeaderLabels(titles);
    QHeaderView* header = t.header();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionResizeMode(c.header_resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    if (c.header_height > 0) header->setMinimumHeight(c.header_height);
    // A column is at least as wide as its header's caption.
    if (new_columns)
        for (size_t i = 0; i < c.columns.size(); ++i)
            t.setColumnWidth(
                static_cast<int>(i),
                std::max(c.columns[i].width, t.fontMetrics().horizontalAdvance(titles[static_cast<int>(i)]) + 16));
    t.clear();
    std::vector<QTreeWidgetItem*> path;  // the last item added at each level
    QTreeWidgetItem* current = nullptr;
    for (size_t i = 0; i < c.nodes.size(); ++i) {
        const auto& n = c.nodes[i];
        const size_t level = static_cast<size_t>(std::max(0, n.level));
        QTreeWidgetItem* parent = level > 0 && level <= path.size() ? path[level - 1] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&t);
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        for (size_t k = 0; k < n.texts.size() && k < c.columns.size(); ++k) {
            QString text = Q(n.texts[k]);
            if (k == 0 && n.image_index >= 0 && static_cast<size_t>(n.image_index) < c.images.size())
                text = "[" + Q(c.images[static_cast<size_t>(n.image_index)]) + "] " + text;
            item->setText(static_cast<int>(k), text);
            const int align = c.columns[k].alignment;
            item->setTextAlignment(static_cast<int>(k), (align == 1   ? Qt::AlignRight
                                                         : align == 2 ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft) |
                                                            Qt::AlignVCenter);
        }
        path.resize(level);
        path.push_back(item);
        if (static_cast<int>(i) == c.current_row) current = item;
    }
    for (size_t i = 0; i < c.nodes.size(); ++i)
        if (QTreeWidgetItem* item = FindTreeItem(t, static_cast<int>(i))) item->setExpanded(c.nodes[i].expanded);
    if (current) t.setCurrentItem(current);
}

QTreeWidgetItem* FormWindow::FindTreeItem(QTreeWidget& t, int index) {
    for (QTreeWidgetItemIterator it(&t); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == index) return *it;
    return nullptr;
}

void FormWindow::CellButton(QTableWidget* g, const std::string& name, int row, int column, bool shown,
                            const QString& text) {
    if (!shown) {
        if (g->cellWidget(row, column)) g->removeCellWidget(row, column);
        return;
    }
    const std::string column_name = FEntries[name].view.columns[static_cast<size_t>(column)].name;
    auto* cell = g->cellWidget(row, column);
    if (!cell) {
        // The cell's text with its button beside it, as the pack's button editor shows it.
        cell = new QWidget;
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(2, 0, 0, 0);
        line->setSpacing(0);
        auto* label = new QLabel(cell);
        label->setObjectName(Q(name + "_" + column_name + "_text"));
        line->addWidget(label, 1);
        auto* button = new QToolButton(cell);
        button->setObjectName(Q(name + "_" + column_name + "_button"));
        button->setText(QStringLiteral("…"));
        button->setFocusPolicy(Qt::NoFocus);
        line->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, name, column_name, row] {
            UserAct a{ActKind::CellButton, name};
            a.row = FEntries[name].view.first_row + row;
            a.column = column_name;
            Act(a);
        });
        g->setCellWidget(row, column, cell);
    }
    if (auto* label = cell->findChild<QLabel*>()) label->setText(text);
}

void FormWindow::Apply(const hostapi::FormView& shown) {
    const hostapi::FormView view = Framed(shown);
    const bool rebuild = !SameShape(FView, view);
    FView = view;
    if (rebuild) {
        // Other controls may need more room than the window has: it grows to show them.
        Build();
        Grow();
        return;
    }
    ++FApplying;
    setWindowTitle(Q(view.caption));
    PaintControl(this, ControlKind::Group, view.colors);
    for (const auto& c : view.controls) {
        auto it = FEntries.find(c.name);
        if (it != FEntries.end()) Update(it->second, c);
    }
    --FApplying;
    // What the form fills in as it opens (a look-up's description, the rows shown first) may need more room
    // than the window opened with; once the clerk works in the window it keeps its size.
    if (FOpening) Grow();
    FocusFromView();
    // A view from before the Tab took effect (the typed text's) leaves the keys waiting.
    if (FView.focused != FTabbedFrom) ReleaseHeldKeys();
}

void FormWindow::FocusFromView() {
    QWidget* w = WidgetOf(FView.focused);
    if (!w || w->hasFocus()) return;
    // Focus inside the control (a grid cell's editor) stays where it is; focus in another control it holds
    // (a field of a control grid) moves to it.
    QWidget* focus = QApplication::focusWidget();
    bool inside = w->isAncestorOf(focus);
    for (QWidget* p = focus; inside && p && p != w; p = p->parentWidget()) {
        auto it = FEntries.find(p->objectName().toStdString());
        if (it != FEntries.end() && it->second.widget == p) inside = false;
    }
    if (inside) return;
    ++FApplying;
    // The focus Tab moved shows as the keyboard's: the focus frame drawn, the page tabs' included.
    if (FAwaitingTab) setAttribute(Qt::WA_KeyboardFocusChange);
    w->setFocus(FAwaitingTab ? Qt::TabFocusReason : Qt::OtherFocusReason);
    --FApplying;
}

void FormWindow::FlushTyping() {
    for (const std::string& name : FOrder) {
        Entry& e = FEntries[name];
        if (!e.typed) continue;
        e.typed = false;
        // Typing that left the text as the form has it changes nothing (a key typed, then erased).
        if (TextOf(e.widget) == e.view.text) continue;
        UserAct a{ActKind::Type, name, TextOf(e.widget)};
        a.tolerant = true;
        FSink(FView.handle, a);
    }
}

void FormWindow::Act(UserAct act) {
    if (FApplying) return;
    FOpening = false;
    FStatus->clear();
    if (act.kind != ActKind::Type) FlushTyping();
    act.tolerant = true;
    FSink(FView.handle, act);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides whether it closes; its view's end hides the window.
    event->ignore();
    Act({ActKind::Close});
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (auto* bar = qobject_cast<QTabBar*>(watched); bar && qobject_cast<QTabWidget*>(bar->parentWidget())) {
        // A click on a page's tab asks the form for that page; the tab bar does not change it by itself, and
        // the keys pressed on it (it stands for its page control) are the form's.
        auto* tabs = static_cast<QTabWidget*>(bar->parentWidget());
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (const std::uint16_t vk = VirtualKey(key->key())) {
                UserAct a{ActKind::Key};
                a.key = vk;
                a.shift = ShiftOf(*key);
                Act(a);
            }
            return true;
        }
        if (event->type() == QEvent::FocusIn && !FApplying &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason &&
            tabs->objectName().toStdString() != FView.focused)
            Act({ActKind::Focus, tabs->objectName().toStdString()});
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick &&
            event->type() != QEvent::Wheel)
            return false;
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            const int index = bar->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (index >= 0 && index != tabs->currentIndex() && bar->isTabEnabled(index))
                Act({ActKind::Page, tabs->objectName().toStdString(), tabs->widget(index)->objectName().toStdString()});
        }
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        // A label that takes clicks hears the pointer come and go, and a left click acts on it.
        auto it = FEntries.find(label->objectName().toStdString());
        if (it != FEntries.end() && it->second.view.kind == ControlKind::Label && it->second.view.takes_clicks) {
            const std::string name = it->first;
            if (event->type() == QEvent::Enter) Act({ActKind::MouseEnter, name});
            if (event->type() == QEvent::Leave) Act({ActKind::MouseLeave, name});
            if (event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                Act({ActKind::Click, name});
                return true;
            }
        }
    }
    if (event->type() == QEvent::Wheel) {
        // The wheel over the focused grid moves its current row, as a data grid's wheel does: the rows in
        // view are the form's, so the form moves through them (a step of the wheel is a row).
        auto* grid = qobject_cast<QTableWidget*>(watched->parent());
        if (!grid || watched != grid->viewport() || grid->objectName().toStdString() != FView.focused) return false;
        FWheel += static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (; FWheel >= 120 || FWheel <= -120; FWheel += FWheel > 0 ? -120 : 120) {
            UserAct a{ActKind::Key};
            a.key = FWheel > 0 ? 0x26 : 0x28;  // up, down
            Act(a);
        }
        return true;
    }
    if (event->type() == QEvent::FocusIn && !FApplying) {
        const std::string name = watched->objectName().toStdString();
        auto it = FEntries.find(name);
        auto* focus = static_cast<QFocusEvent*>(event);
        // A click on a button or box focuses it as its own act does, so the mouse's focus is not one more.
        const bool clicked =
            it != FEntries.end() && focus->reason() == Qt::MouseFocusReason &&
            (it->second.view.kind == ControlKind::Button || it->second.view.kind == ControlKind::CheckBox ||
             it->second.view.kind == ControlKind::RadioButton);
        if (it != FEntries.end() && !clicked && name != FView.focused && focus->reason() != Qt::PopupFocusReason &&
            focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::OtherFocusReason)
            Act({ActKind::Focus, name});
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    // What is typed after Tab into the control Tab left, before the form has moved the focus, waits for the
    // control Tab moves to; a key that reaches another control shows the focus has moved already.
    if (FAwaitingTab && !key->text().isEmpty() && key->text()[0].isPrint() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget* left = WidgetOf(FTabbedFrom);
        auto* target = qobject_cast<QWidget*>(watched);
        if (left && target && (target == left || left->isAncestorOf(target))) {
            FHeldKeys.push_back({key->key(), mods, key->text()});
            return true;
        }
        ReleaseHeldKeys();
    }
    const std::uint16_t vk = VirtualKey(key->key());
    if (!vk) return QWidget::eventFilter(watched, event);
    // Ctrl with A, C, X, V or Z in a text is the edit's own (select all, copy, cut, paste, undo), unless the
    // form's menus take that shortcut.
    const bool text = qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched);
    if (text && mods == Qt::ControlModifier &&
        std::string_view("ACXVZ").find(static_cast<char>(vk)) != std::string_view::npos &&
        !MenuTakes("Ctrl+" + std::string(1, static_cast<char>(vk)), watched->objectName().toStdString()))
        return QWidget::eventFilter(watched, event);
    const bool ctrl_alt = mods & (Qt::ControlModifier | Qt::AltModifier);
    const bool dialog_key = vk == 0x0D || vk == 0x09 || vk == 0x1B || (vk >= 0x70 && vk <= 0x7B);
    const bool grid = qobject_cast<QTableWidget*>(watched) != nullptr;
    const bool grid_key = grid && (vk == 0x21 || vk == 0x22 || vk == 0x23 || vk == 0x24 || vk == 0x26 || vk == 0x28 ||
                                   vk == 0x2D || vk == 0x2E);
    // Page Up and Down, Up and Down do nothing in a line of text, so they are the form's (the viewer's page
    // box scrolls the page with them).
    const bool edit_key = qobject_cast<QLineEdit*>(watched) && (vk == 0x21 || vk == 0x22 || vk == 0x26 || vk == 0x28);
    if (!dialog_key && !ctrl_alt && !grid_key && !edit_key) return QWidget::eventFilter(watched, event);
    UserAct a{ActKind::Key};
    a.key = vk;
    a.shift = ShiftOf(*key);
    Act(a);
    if (vk == 0x09 && !ctrl_alt) {
        FAwaitingTab = true;
        FTabbedFrom = FView.focused;
        // A Tab the form answers with no new view (a single tab stop) lets the keys go where the focus is.
        QTimer::singleShot(3000, this, [this] { ReleaseHeldKeys(); });
    }
    return true;
}

bool FormWindow::MenuTakes(const std::string& shortcut, const std::string& control) const {
    std::set<std::string> heard;  // the context menus along the control's parent chain
    for (auto it = FEntries.find(control); it != FEntries.end(); it = FEntries.find(it->second.view.parent)) {
        if (!it->second.view.popup_menu.empty()) heard.insert(it->second.view.popup_menu);
        if (it->second.view.parent.empty()) break;
    }
    for (const auto& m : FView.menus)
        if (m.main || heard.count(m.name))
            for (const auto& item : m.items)
                if (item.shortcut == shortcut) return true;
    return false;
}

void FormWindow::ReleaseHeldKeys() {
    if (!FAwaitingTab) return;
    FAwaitingTab = false;
    const auto keys = std::move(FHeldKeys);
    FHeldKeys.clear();
    QWidget* target = QApplication::focusWidget();
    if (!target || !isAncestorOf(target)) return;
    for (const auto& held : keys) {
        QKeyEvent press(QEvent::KeyPress, held.key, held.modifiers, held.text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, held.key, held.modifiers, held.text);
        QCoreApplication::sendEvent(target, &release);
    }
}

namespace {
// Runs its handler on every resize of the object it watches.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QObject* watched, std::function<void()> resized) : QObject(watched), FResized(std::move(resized)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) FResized();
        return false;
    }

private:
    std::function<void()> FResized;
};

// The user's scrolling and resizing are sent once they settle, not at every step of a wheel or a drag.
constexpr int kSettleMs = 150;
}  // namespace

QScrollArea* FormWindow::MakePictureArea(const std::string& name, QWidget* picture, QWidget* host) {
    auto* area = new QScrollArea(host);
    area->setObjectName(Q(name + "_area"));
    area->setAlignment(Qt::AlignHCenter);
    area->setBackgroundRole(QPalette::Dark);
    area->setWidget(picture);
    // The vertical bar always takes its room: a page fitted to the width would otherwise make it come and
    // go as the page's height follows the width it is given.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* scrolled = new QTimer(area);
    scrolled->setObjectName("scrolled");
    scrolled->setSingleShot(true);
    scrolled->setInterval(kSettleMs);
    auto send_scroll = [this, area, name] {
        auto it = FEntries.find(name);
        if (it == FEntries.end()) return;
        UserAct a{ActKind::Scroll, name};
        a.vert_position = area->verticalScrollBar()->value();
        a.horz_position = area->horizontalScrollBar()->value();
        Entry& e = it->second;
        if (a.vert_position == e.view.vert_position && a.horz_position == e.view.horz_position) return;
        e.scroll_sent = true;
        e.scrolled_from_vert = e.view.vert_position;
        e.scrolled_from_horz = e.view.horz_position;
        Act(a);
    };
    connect(scrolled, &QTimer::timeout, this, send_scroll);
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this, bar, scrolled] {
            if (!FApplying && !bar->isSliderDown()) scrolled->start();
        });
        connect(bar, &QScrollBar::sliderReleased, this, [scrolled, send_scroll] {
            scrolled->stop();
            send_scroll();
        });
        // A range that changes (a new picture, a resized window) takes the view's position again.
        connect(bar, &QScrollBar::rangeChanged, this, [this, name] { ScrollFromView(name); });
    }
    auto* resized = new QTimer(area);
    resized->setSingleShot(true);
    resized->setInterval(kSettleMs);
    connect(resized, &QTimer::timeout, this, [this, area, name] {
        auto it = FEntries.find(name);
        if (it == FEntries.end()) return;
        const QSize client = area->viewport()->size();
        if (client.isEmpty() ||
            (client.width() == it->second.view.client_width && client.height() == it->second.view.client_height))
            return;
        UserAct a{ActKind::Resize, name};
        a.client_width = client.width();
        a.client_height = client.height();
        Act(a);
    });
    new ResizeWatch(area->viewport(), [resized] { resized->start(); });
    return area;
}

void FormWindow::ScrollFromView(const std::string& name) {
    auto it = FEntries.find(name);
    if (it == FEntries.end()) return;
    auto* area = qobject_cast<QScrollArea*>(it->second.row);
    if (!area) return;
    // The user's own scrolling, not yet sent or still dragged, wins over the view's older position.
    auto* scrolled = area->findChild<QTimer*>("scrolled");
    if ((scrolled && scrolled->isActive()) || area->verticalScrollBar()->isSliderDown() ||
        area->horizontalScrollBar()->isSliderDown())
        return;
    Entry& e = it->second;
    if (e.scroll_sent) {
        if (e.view.vert_position == e.scrolled_from_vert && e.view.horz_position == e.scrolled_from_horz) return;
        e.scroll_sent = false;
    }
    ++FApplying;
    area->verticalScrollBar()->setValue(e.view.vert_position);
    area->horizontalScrollBar()->setValue(e.view.horz_position);
    --FApplying;
}

}  // namespace host::desktop
