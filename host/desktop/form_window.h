#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/hostapi/presenter.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class QFormLayout;
class QMenu;
class QMenuBar;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class QTableWidget;

namespace host::desktop {

// A library form's window, built from its view and kept in step with the views that follow. What the
// user does becomes acts (hostapi::UserAct) handed to the act sink; the window changes nothing of the
// form by itself: a typed text, a ticked box or a chosen row shows as the library answers with its next
// view. Laid out automatically: buttons in a row at the top, fields in tab order beside their labels,
// memos, grids and page controls taking the free space, panels and group boxes as frames.
class FormWindow : public QWidget {
public:
    using ActSink = std::function<void(std::uint64_t handle, const hostapi::UserAct&)>;

    FormWindow(const hostapi::FormView& view, ActSink sink);

    std::uint64_t Handle() const { return FView.handle; }
    const hostapi::FormView& View() const { return FView; }
    // Shows the view: in place when the controls are the same, rebuilt when they are not.
    void Apply(const hostapi::FormView& view);
    // Sends the text typed into the focused field, if it differs from the view's, as a Type act.
    void FlushTyping();
    // Says in the status line why the form refused the user's last act; the next act clears it.
    void ShowRefusal(const std::string& why);
    // The widget of a control, by the control's name (the widget's object name), or nullptr.
    QWidget* WidgetOf(const std::string& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        hostapi::ControlView view;
        QWidget* widget = nullptr;  // the control's widget
        QWidget* row = nullptr;     // what to hide with it (its row of a form layout), or the widget
        QWidget* label = nullptr;   // the label shown beside it, if any
        bool typed = false;         // the user typed into it since the last view
        bool fitted = false;        // a grid: its columns took the width of the first rows shown
        bool columns_set = false;   // a grid: its columns' widths were set from a view
        bool edit_stale = false;    // a grid: a view came while a cell's editor was open
        // A scrolling control: the user's scroll was sent, and views still carrying the position from before
        // it (made before the form took it) leave the bars alone.
        bool scroll_sent = false;
        int scrolled_from_vert = 0, scrolled_from_horz = 0;
    };

    void Build();
    void BuildChildren(const std::string& parent, QWidget* host, QBoxLayout* layout);
    // Makes the control's widget in host and keeps its entry.
    QWidget* Add(const hostapi::ControlView& c, QWidget* host);
    // What a tool bar holds, in one row.
    void BuildRow(const std::string& parent, QWidget* host);
    // A control grid's controls side by side, under the titles declared before it.
    void BuildControlGrid(const hostapi::ControlView& grid, const std::vector<const hostapi::ControlView*>& titles,
                          QWidget* host, QBoxLayout* layout);
    // Whether something the control holds takes the free space.
    bool HoldsStretching(const std::string& parent) const;
    // Each label with a control is that control's buddy.
    void LinkLabels();
    // The size the layout needs, or the form's design size where larger, within the screen.
    QSize FittingSize();
    // Grows the window to what the layout needs now, within the screen; it never shrinks.
    void Grow();
    // Resizes the window and remembers the size asked, so a size given from elsewhere is known as the clerk's.
    void SizeTo(QSize size);
    QWidget* MakeWidget(const hostapi::ControlView& c);
    // The handler choosing the control's item at an index of its items.
    std::function<void(int)> ChooseItemAt(const std::string& name);
    void BuildMenus();
    void Update(Entry& e, const hostapi::ControlView& c);
    void ShowTree(QTreeWidget& t, const hostapi::ControlView& c, bool new_columns);
    static QTreeWidgetItem* FindTreeItem(QTreeWidget& t, int index);
    void FocusFromView();
    // Whether a menu that hears the control's keys has an item with the shortcut ("Ctrl+C"): the main menu
    // and the context menus along the control's parent chain, as the form looks for shortcuts.
    bool MenuTakes(const std::string& shortcut, const std::string& control) const;
    // The keys typed after Tab, held until the form moved the focus, sent to the control that has it.
    void ReleaseHeldKeys();
    // The scroll area of a scrolling control's picture, whose bars are the control's positions.
    QScrollArea* MakePictureArea(const std::string& name, QWidget* picture, QWidget* host);
    // Puts the scroll area's bars at the control's positions in the view.
    void ScrollFromView(const std::string& name);
    void Act(hostapi::UserAct act);
    // The button of a grid's cell on the current row, beside the cell's text; gone from every other cell.
    void CellButton(QTableWidget* grid, const std::string& name, int row, int column, bool shown, const QString& text);
    static bool SameShape(const hostapi::FormView& a, const hostapi::FormView& b);

    hostapi::FormView FView;
    ActSink FSink;
    std::map<std::string, Entry> FEntries;
    std::vector<std::string> FOrder;
    QMenuBar* FMenuBar = nullptr;
    std::map<std::string, QMenu*> FPopups;
    QWidget* FBody = nullptr;
    QScrollArea* FScroll = nullptr;  // the body, scrolled when the screen is smaller than it
    QLabel* FStatus = nullptr;       // the status line
    bool FOpening = true;            // no act of the clerk's yet: the window grows for what the form fills in
    QSize FAskedSize;                // the size the window last gave itself
    int FApplying = 0;               // while the view is applied, widget signals are not the user's
    // A Tab went to the form, whose view with the focus it moved is still to come, and the keys typed since.
    struct HeldKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    bool FAwaitingTab = false;
    std::string FTabbedFrom;  // the control focused when Tab was pressed
    std::vector<HeldKey> FHeldKeys;
    int FWheel = 0;  // a grid's wheel turn not yet a whole step (a touchpad's small ones add up)
};

// Whether the control is aligned to its parent's free area under a later visible control aligned there,
// which is laid over it, so it does not show.
bool Covered(const hostapi::FormView& view, const hostapi::ControlView& control);

// The virtual key of a Qt key ("F3", Enter, Escape ...), 0 for one the form layer does not take.
std::uint16_t VirtualKey(int qt_key);

}  // namespace host::desktop
