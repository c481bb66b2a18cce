#include "host/desktop/form_window.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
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

// Controls that take the free space of their container.
bool Stretches(ControlKind k) {
    return k == ControlKind::Memo || k == ControlKind::Grid || k == ControlKind::PageControl ||
           k == ControlKind::ListBox;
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
                       kind == ControlKind::ListBox || kind == ControlKind::Grid;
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

std::string TextOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText().toStdString();
    return {};
}

}  // namespace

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
    layout->setContentsMargins(6, 6, 6, 6);
    setMinimumSize(360, 200);
    Build();
    for (const auto& c : FView.controls)
        if (ShowsImage(c)) {
            resize(1000, 760);  // room for a page
            break;
        } else if (c.kind == ControlKind::Grid || c.kind == ControlKind::Memo) {
            resize(720, 480);  // room for the rows
            break;
        }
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
            x.multi_select != y.multi_select || x.bands.empty() != y.bands.empty())
            return false;
        // A radio group's buttons and a navigator's are its items.
        if ((x.kind == ControlKind::RadioGroup || x.kind == ControlKind::Navigator) && x.items != y.items) return false;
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
    delete FBody;
    if (FMenuBar) {
        delete FMenuBar;
        FMenuBar = nullptr;
    }
    setWindowTitle(Q(FView.caption));
    PaintControl(this, ControlKind::Group, FView.colors);
    FBody = new QWidget(this);
    auto* body = new QVBoxLayout(FBody);
    body->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(layout())->addWidget(FBody);
    BuildChildren("", FBody, body);
    BuildMenus();
    for (const auto& c : FView.controls) {
        auto it = FEntries.find(c.name);
        if (it != FEntries.end()) Update(it->second, c);
    }
    --FApplying;
    FocusFromView();
}

void FormWindow::BuildChildren(const std::string& parent, QWidget* host, QBoxLayout* layout) {
    std::vector<const ControlView*> children;
    for (const auto& c : FView.controls)
        if (c.parent == parent && c.kind != ControlKind::TabSheet) children.push_back(&c);
    QHBoxLayout* buttons = nullptr;
    QFormLayout* form = nullptr;
    int top = 0;  // tool bars placed at the top so far
    for (size_t i = 0; i < children.size(); ++i) {
        const ControlView& c = *children[i];
        QWidget* w = MakeWidget(c);
        w->setParent(host);
        Entry& e = FEntries[c.name];
        e.view = c;
        e.widget = w;
        e.row = w;
        FOrder.push_back(c.name);
        if (c.kind == ControlKind::Button || c.kind == ControlKind::Navigator) {
            if (!buttons) {
                buttons = new QHBoxLayout;
                layout->insertLayout(0, buttons);
                buttons->addStretch(1);
            }
            buttons->insertWidget(buttons->count() - 1, w);
            continue;
        }
        if (c.kind == ControlKind::Label && i + 1 < children.size() && IsField(children[i + 1]->kind) &&
            children[i + 1]->kind != ControlKind::Other) {
            // A label before a field names it.
            const ControlView& f = *children[++i];
            QWidget* fw = MakeWidget(f);
            fw->setParent(host);
            Entry& fe = FEntries[f.name];
            fe.view = f;
            fe.widget = fw;
            fe.row = fw;
            fe.label = w;
            FOrder.push_back(f.name);
            if (!form) layout->addLayout(form = new QFormLayout);
            form->addRow(w, fw);
            continue;
        }
        if ((c.kind == ControlKind::Label || IsField(c.kind)) && !ShowsImage(c)) {
            if (!form) layout->addLayout(form = new QFormLayout);
            form->addRow(w);
            continue;
        }
        form = nullptr;  // fields after a frame start a layout of their own below it
        if (c.class_name == "TToolBar") {
            // Tool bars stand at the top, below the row of buttons, in their order.
            layout->insertWidget(top++ + (buttons ? 1 : 0), w);
            BuildChildren(c.name, w, new QVBoxLayout(w));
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
        if (c.kind == ControlKind::Grid && !c.bands.empty()) {
            // The band row right above the table.
            auto* frame = new QWidget(host);
            auto* inner = new QVBoxLayout(frame);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->setSpacing(0);
            auto* bands = new BandHeader(static_cast<QTableWidget*>(w), frame);
            bands->setObjectName(Q(c.name + "_bands"));
            inner->addWidget(bands);
            inner->addWidget(w, 1);
            e.row = frame;
            layout->addWidget(frame, 1);
            continue;
        }
        layout->addWidget(w, Stretches(c.kind) ? 1 : 0);
        if (c.kind == ControlKind::Group) {
            auto* inner = new QVBoxLayout(w);
            BuildChildren(c.name, w, inner);
        } else if (c.kind == ControlKind::PageControl) {
            auto* tabs = static_cast<QTabWidget*>(w);
            for (const auto& t : FView.controls) {
                if (t.kind != ControlKind::TabSheet || t.parent != c.name) continue;
                auto* page = new QWidget;
                page->setObjectName(Q(t.name));
                auto* inner = new QVBoxLayout(page);
                BuildChildren(t.name, page, inner);
                inner->addStretch(0);
                tabs->addTab(page, Q(t.text));
                Entry& te = FEntries[t.name];
                te.view = t;
                te.widget = page;
                te.row = page;
                FOrder.push_back(t.name);
            }
        }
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
            connect(b, &QCheckBox::clicked, this, [this, name] { Act({ActKind::Click, name}); });
            w = b;
            break;
        }
        case ControlKind::RadioButton: {
            auto* b = new QRadioButton;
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
            auto* inner = new QVBoxLayout(g);
            for (const auto& item : c.items) {
                auto* b = new QRadioButton(Q(item), g);
                b->setAutoExclusive(false);
                inner->addWidget(b);
                connect(b, &QRadioButton::clicked, this, [this, name, item] {
                    Act({ActKind::ChooseItem, name, item});
                });
            }
            w = g;
            break;
        }
        case ControlKind::Group: {
            auto* g = new QGroupBox;
            w = g;
            break;
        }
        case ControlKind::PageControl: {
            auto* t = new QTabWidget;
            connect(t->tabBar(), &QTabBar::tabBarClicked, this, [this, t, name](int index) {
                if (index < 0 || FApplying) return;
                QWidget* page = t->widget(index);
                if (page) Act({ActKind::Page, name, page->objectName().toStdString()});
            });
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
            auto* g = new QTableWidget;
            g->setEditTriggers(QAbstractItemView::NoEditTriggers);
            g->setSelectionBehavior(QAbstractItemView::SelectRows);
            g->setSelectionMode(c.multi_select ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
            g->verticalHeader()->setVisible(false);
            g->horizontalHeader()->setStretchLastSection(true);
            connect(g, &QTableWidget::cellClicked, this, [this, g, name](int row, int) {
                if (FApplying) return;
                const ControlView& view = FEntries[name].view;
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
        case ControlKind::Navigator: {
            auto* n = new QWidget;
            auto* row = new QHBoxLayout(n);
            row->setContentsMargins(0, 0, 0, 0);
            for (const auto& item : c.items) {
                auto* b = new QToolButton(n);
                b->setText(Q(item));
                row->addWidget(b);
                connect(b, &QToolButton::clicked, this, [this, name, item] { Act({ActKind::ChooseItem, name, item}); });
            }
            w = n;
            break;
        }
        case ControlKind::TabSheet:
        case ControlKind::Other: {
            auto* l = new QLabel;
            if (ShowsImage(c)) l->setAlignment(Qt::AlignCenter);
            w = l;
            break;
        }
    }
    w->setObjectName(Q(name));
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
    e.view = c;
    w->setEnabled(c.enabled);
    w->setVisible(c.visible);
    if (e.row != w) e.row->setVisible(c.visible);
    if (e.label) e.label->setVisible(c.visible);
    w->setToolTip(Q(c.hint));
    if (c.kind != ControlKind::TabSheet) PaintControl(w, c.kind, c.colors);
    switch (c.kind) {
        case ControlKind::Label:
            static_cast<QLabel*>(w)->setText(Q(c.text));
            break;
        case ControlKind::Other: {
            auto* label = static_cast<QLabel*>(w);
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
            b->setText(Q(c.text.empty() ? c.hint : c.text));  // a button shown by its glyph alone: its hint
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
            for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == c.item_index);
            break;
        }
        case ControlKind::Group:
            static_cast<QGroupBox*>(w)->setTitle(Q(c.text));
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
            w->setVisible(true);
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
            for (size_t i = 0; i < c.columns.size(); ++i)
                g->setColumnWidth(
                    static_cast<int>(i),
                    std::max(c.columns[i].width, g->fontMetrics().horizontalAdvance(titles[static_cast<int>(i)]) + 24));
            if (e.row != w)
                if (auto* bands = e.row->findChild<QHeaderView*>(Q(c.name + "_bands"), Qt::FindDirectChildrenOnly))
                    static_cast<BandHeader*>(bands)->Show(c);
            g->setRowCount(static_cast<int>(c.rows.size()));
            for (size_t r = 0; r < c.rows.size(); ++r)
                for (size_t k = 0; k < c.rows[r].size() && k < c.columns.size(); ++k) {
                    auto* item = g->item(static_cast<int>(r), static_cast<int>(k));
                    if (!item) g->setItem(static_cast<int>(r), static_cast<int>(k), item = new QTableWidgetItem);
                    item->setText(Q(c.rows[r][k]));
                    const hostapi::Colors colors = r < c.row_colors.size() ? c.row_colors[r] : hostapi::Colors{};
                    const QColor back = colors.background == kWindow ? QColor() : DesktopColor(colors.background);
                    const QColor fore = colors.text == kWindowText ? QColor() : DesktopColor(colors.text);
                    item->setData(Qt::BackgroundRole, back.isValid() ? QVariant(QBrush(back)) : QVariant());
                    item->setData(Qt::ForegroundRole, fore.isValid() ? QVariant(QBrush(fore)) : QVariant());
                }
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
        case ControlKind::Navigator:
            break;
    }
}

void FormWindow::Apply(const hostapi::FormView& shown) {
    const hostapi::FormView view = Framed(shown);
    const bool rebuild = !SameShape(FView, view);
    FView = view;
    if (rebuild) {
        Build();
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
    FocusFromView();
}

void FormWindow::FocusFromView() {
    QWidget* w = WidgetOf(FView.focused);
    if (!w || w->hasFocus()) return;
    ++FApplying;
    w->setFocus(Qt::OtherFocusReason);
    --FApplying;
}

void FormWindow::FlushTyping() {
    for (const std::string& name : FOrder) {
        Entry& e = FEntries[name];
        if (!e.typed) continue;
        e.typed = false;
        UserAct a{ActKind::Type, name, TextOf(e.widget)};
        a.tolerant = true;
        FSink(FView.handle, a);
    }
}

void FormWindow::Act(UserAct act) {
    if (FApplying) return;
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
    const std::uint16_t vk = VirtualKey(key->key());
    if (!vk) return QWidget::eventFilter(watched, event);
    const Qt::KeyboardModifiers mods = key->modifiers();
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
    a.shift = (mods & Qt::ShiftModifier || key->key() == Qt::Key_Backtab ? hostapi::kShift : 0u) |
              (mods & Qt::AltModifier ? hostapi::kAlt : 0u) | (mods & Qt::ControlModifier ? hostapi::kCtrl : 0u);
    Act(a);
    return true;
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
        if (a.vert_position != it->second.view.vert_position || a.horz_position != it->second.view.horz_position)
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
    ++FApplying;
    area->verticalScrollBar()->setValue(it->second.view.vert_position);
    area->horizontalScrollBar()->setValue(it->second.view.horz_position);
    --FApplying;
}

}  // namespace host::desktop
