#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The presenter: whoever shows the user what a library puts on screen and brings back what the user
// does. It sees forms only as data (a form's view) and answers with the user's acts as data, so it may
// live in another shared library, or in the host, without touching a library's objects. The scripted
// user of the tests, the host's console presenter and a desktop presenter implement it.
namespace hostapi {

// Message boxes. The kind and the buttons carry the class library's numbering, so a library passes its
// own values through unchanged.
enum class MessageKind { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message box, as bits of MessageRequest::buttons.
inline constexpr unsigned kButtonYes = 1u << 0;
inline constexpr unsigned kButtonNo = 1u << 1;
inline constexpr unsigned kButtonOk = 1u << 2;
inline constexpr unsigned kButtonCancel = 1u << 3;
inline constexpr unsigned kButtonAbort = 1u << 4;
inline constexpr unsigned kButtonRetry = 1u << 5;
inline constexpr unsigned kButtonIgnore = 1u << 6;
inline constexpr unsigned kButtonAll = 1u << 7;
inline constexpr unsigned kButtonNoToAll = 1u << 8;
inline constexpr unsigned kButtonYesToAll = 1u << 9;
inline constexpr unsigned kButtonHelp = 1u << 10;

// The answer to a message box: the modal result of the chosen button.
inline constexpr int kResultNone = 0;
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;
inline constexpr int kResultAbort = 3;
inline constexpr int kResultRetry = 4;
inline constexpr int kResultIgnore = 5;
inline constexpr int kResultYes = 6;
inline constexpr int kResultNo = 7;
inline constexpr int kResultAll = 8;
inline constexpr int kResultNoToAll = 9;
inline constexpr int kResultYesToAll = 10;

struct MessageRequest {
    MessageKind kind = MessageKind::Custom;
    std::string text;
    std::string caption;
    unsigned buttons = kButtonOk;
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string filter;       // "Planilha|*.xlsx|Todos|*.*"
    std::string default_ext;  // without the dot
    std::string initial_dir;
    std::string file_name;  // proposed name
};

struct PrintDialogRequest {
    int copies = 1;
    bool page_numbers = false;  // the page range may be chosen
    int from_page = 0, to_page = 0, min_page = 0, max_page = 0;
    bool selected_pages = false;  // out: the user chose a page range
    // The printers to choose from, by name in the machine's order, and the one proposed, which the
    // user's choice replaces; none listed: no printer is chosen here.
    std::vector<std::string> printers;
    std::string printer;
    bool pdf_file = false;     // a PDF file ("Arquivo PDF") is offered beside the printers
    bool to_pdf_file = false;  // out: the user chose the PDF file
};

// Shift keys, as bits of UserAct::shift.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kAlt = 2;
inline constexpr unsigned kCtrl = 4;

// What a control is to the eye; a presenter renders each kind its own way.
enum class ControlKind {
    Other,        // anything else: an image, a bevel, a progress bar
    Label,        // text only
    Edit,         // one line of text (text: what it shows; value: the value behind it, where that differs)
    Memo,         // several lines of text
    Button,       // a push or speed button, a tool button
    CheckBox,     // checked
    RadioButton,  // checked
    ComboBox,     // items and item index, text
    ListBox,      // items and item index
    RadioGroup,   // items and item index
    Group,        // a container with an optional caption: group box, panel, tool bar, scroll box
    PageControl,  // pages and the active page
    TabSheet,     // one page of a page control
    TabControl,   // tabs as items, the chosen one as item index
    Grid,         // columns, the rows in view and the current row
    Navigator,    // the buttons shown, as items
    Tree,         // a tree with columns: columns, the nodes top to bottom and the current node
};

// Colours are the class library's numbers: $00BBGGRR, or a system colour $FF0000nn (the window's, the
// button face's ...) that a presenter takes from its own palette.
inline constexpr std::int32_t kColorDefault = 0x20000000;  // nothing set: the presenter's own

// The background and text colour of a control, or of a grid row as the form draws it.
struct Colors {
    std::int32_t background = kColorDefault;
    std::int32_t text = kColorDefault;

    bool operator==(const Colors&) const = default;
};

struct GridColumn {
    std::string name;     // the field name or the column's name
    std::string caption;  // the title
    int width = 0;
    int band = -1;      // a banded grid: the index into its bands of the band it stands under, -1 for none
    int alignment = 0;  // a tree's column: 0 left, 1 right, 2 centred (the class library's TAlignment)
    // How the user edits its cells in the current row: typing into them, ticking a check box (values for
    // ticked and not ticked), pressing a button beside the text, choosing from a list or a date.
    bool editable = false;
    bool check_box = false;
    std::string checked_value{}, unchecked_value{};
    bool button = false;
    std::vector<std::string> items{};
    bool date = false;

    bool operator==(const GridColumn&) const = default;
};

// A band of a banded grid: a header over the columns that stand under it.
struct GridBand {
    std::string caption;
    int width = 0;    // its columns' widths summed
    Colors colors{};  // its header's, when its style sets them

    bool operator==(const GridBand&) const = default;
};

// One node of a tree, in the tree's top-to-bottom order.
struct TreeNodeView {
    int level = 0;                   // 0 at the top
    int image_index = -1;            // into the tree's images, -1 for none
    std::vector<std::string> texts;  // one per column
    bool expanded = true;

    bool operator==(const TreeNodeView&) const = default;
};

// One control of a form as the user sees it.
struct ControlView {
    ControlKind kind = ControlKind::Other;
    std::string class_name;  // the library's class ("TDBEdit"), for a presenter that renders some specially
    std::string name;        // the name acts address it by
    std::string parent;      // the name of the control it sits in; empty for the form itself
    std::string text;        // the caption or the text
    std::string value;       // the value behind the text, where it differs (a field's, a look-up's key)
    bool enabled = true;
    bool visible = true;
    bool read_only = false;
    bool checked = false;
    bool tab_stop = false;  // Tab stops at it (a windowed control's TabStop)
    std::vector<std::string> items;
    std::vector<std::string> disabled_items;  // items the user cannot choose (a radio group's switched-off ones)
    int item_index = -1;
    int item_columns = 1;  // a radio group: its buttons side by side in that many columns
    std::vector<GridColumn> columns;
    std::vector<std::vector<std::string>> rows;  // the rows in view, one text per column
    int first_row = 0;                           // the number (from 0) of the first row in view
    int current_row = -1;                        // the index into rows of the current row, -1 for none
    std::vector<std::string> pages;              // page captions of a page control, in order
    int active_page = -1;
    bool tab_visible = true;  // a tab sheet: its tab shows (visible is false off the active page)
    // Its font's style as the form sets it, and whether a click acts on it where it is no button (a label
    // shown as a link).
    bool font_bold = false;
    bool font_underline = false;
    bool takes_clicks = false;

    std::string popup_menu;     // the name of the menu its context click opens, if any
    std::string hint;           // the hint shown over it
    std::string focus_control;  // a label: the control it names and focuses (its FocusControl), if any
    std::string value_control;  // a label: the display-only value it names (no focus to give), if any
    // A search button: the fields it searches (F3 there presses it), in the order bound, if any.
    std::vector<std::string> searches;
    // How it fills what holds it: the class library's TAlign (0 none, 1 top, 2 bottom, 3 left, 4 right,
    // 5 the area the others leave).
    int align = 0;
    Colors colors;                   // its colour and its font's
    std::vector<Colors> row_colors;  // a grid: the colours of each row in view, as drawn
    // A grid whose form draws its cells: the colours of each shown cell of each row in view, as drawn.
    std::vector<std::vector<Colors>> cell_colors{};
    bool multi_select = false;       // a grid taking several rows at once (ChooseRows)
    std::vector<int> selected_rows;  // a grid taking several rows: the chosen ones, indices into rows
    std::string image;               // a picture it shows, as PNG bytes (a report viewer's page)
    std::vector<GridBand> bands;     // a banded grid: the bands shown, left to right; none without
    std::string grid_view;           // a grid of table views: the name of the view it shows
    // A tree: its nodes top to bottom (current_row the selected one's index), the header's height and
    // whether the user may resize its columns, and its image list as a short text per image (a letter a
    // presenter without the pictures shows in their place).
    std::vector<TreeNodeView> nodes;
    int header_height = 0;
    bool header_resizable = false;
    std::vector<std::string> images;
    // A grid whose view shows a footer: the footer's text under each column shown, empty where none; no
    // cells for a grid without a footer.
    std::vector<std::string> footer;

    // A control that scrolls what it shows within its client area (the report viewer): its bars' positions
    // (from 0 to the range less the client size), their ranges and the client size it lays out for; all 0
    // for a control that does not scroll. Scroll and Resize set them.
    int vert_position = 0, vert_range = 0;
    int horz_position = 0, horz_range = 0;
    int client_width = 0, client_height = 0;

    bool operator==(const ControlView&) const = default;
};

// A run of a grid's consecutive columns under one band (band -1: under none), as a band header spans them.
struct BandSpan {
    int band = -1;
    int first_column = 0;
    int column_count = 0;
};

// The band header's runs, left to right; none for a grid without bands.
inline std::vector<BandSpan> BandSpans(const ControlView& grid) {
    std::vector<BandSpan> spans;
    if (grid.bands.empty()) return spans;
    for (int i = 0; i < static_cast<int>(grid.columns.size()); ++i) {
        const int band = grid.columns[static_cast<size_t>(i)].band;
        if (spans.empty() || spans.back().band != band) spans.push_back({band, i, 0});
        ++spans.back().column_count;
    }
    return spans;
}

// One item of a menu; a Click act on its name carries it out.
struct MenuItemView {
    std::string name;
    std::string parent;    // the item it sits under; empty for the menu's own items
    std::string caption;   // "-" for a separator line
    std::string shortcut;  // "Ctrl+S", empty for none
    bool enabled = true;
    bool visible = true;
    bool checked = false;

    bool operator==(const MenuItemView&) const = default;
};

// A menu of the form: its main menu (the menu bar) or a context menu, with its items depth first.
struct MenuView {
    std::string name;
    bool main = false;
    std::vector<MenuItemView> items;

    bool operator==(const MenuView&) const = default;
};

// A form as the user sees it: sent when it is shown and again whenever what the user sees changes.
struct FormView {
    // Names the shown form while it is shown, across every library of the process (a window handle);
    // it is not an object anyone may use.
    std::uint64_t handle = 0;
    std::string name;
    std::string class_name;
    std::string caption;
    bool modal = false;
    std::vector<ControlView> controls;  // in tab order, each container followed by what it holds
    std::string focused;                // the name of the control with the focus, empty for none
    std::vector<MenuView> menus;        // the main menu first, then the context menus, in creation order
    Colors colors;                      // the form's colour and its font's
    int width = 0, height = 0;          // the client size the form is designed for; 0 where it sets none

    bool operator==(const FormView&) const = default;
};

// What the user does inside a form. The library carries it out by the control's name.
enum class ActKind {
    None,         // nothing to carry out (the presenter acted itself, as a test may)
    Click,        // control (a control or a menu item)
    DoubleClick,  // control
    Focus,        // control
    Type,         // control, text: replaces what it holds by typing each character
    Key,          // key (a virtual key), shift: pressed on the focused control
    ChooseItem,   // control, text: an item of a combo, list box, radio group, tab control, navigator
    ChooseRow,    // control, row (from 0)
    ChooseRows,   // control, text: several rows at once, "N,M,..." (from 0)
    TitleClick,   // control, text: a column title, by field name or caption
    Page,         // control, text: a page of a page control, by caption or name
    Close,        // the form
    Scroll,       // control, vert_position, horz_position: a scrolling control's bars moved by the user
    Resize,       // control, client_width, client_height: the client area the presenter gives the control
    ClickCell,    // control, row, column: a cell of a grid clicked (a check-box cell flips)
    EditCell,     // control, row, column, text: a value typed into a grid's cell, then the cell left
    CellButton,   // control, row, column: the button of a grid's cell pressed
    MouseEnter,   // control: the pointer came over it
    MouseLeave,   // control: the pointer left it
};

struct UserAct {
    ActKind kind = ActKind::None;
    std::string control;
    std::string text;
    int row = 0;
    std::uint16_t key = 0;
    unsigned shift = 0;
    // A step the user may get wrong at a terminal: a refusal is reported through ActRefused and the
    // form waits for the next act, instead of ending the session.
    bool tolerant = false;
    int vert_position = 0, horz_position = 0;  // Scroll
    int client_width = 0, client_height = 0;   // Resize
    std::string column;                        // ClickCell, EditCell, CellButton: by field name or caption
};

// A failure of the one who answers (a script that ran out, an answer that does not fit). It is not part
// of a library's runtime exception family, so no application exception handler swallows it.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything the user sees or answers goes through here.
class Presenter {
public:
    // The modal result of the chosen button, which must be one of the request's buttons.
    virtual int MessageBox(const MessageRequest& request) = 0;
    // The typed value, or nothing when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& default_value) = 0;

    virtual void FormShown(const FormView& view) = 0;
    // What the user sees of a shown form changed; at most once per act handled or modal step.
    virtual void FormChanged(const FormView& view) = 0;
    // The last view sent.
    virtual void FormHidden(const FormView& view) = 0;
    // The next act of the user inside the modal form (type, press a key, click, choose a row, close).
    // Raises ScriptFailure naming the form when there is nothing left to do, instead of waiting for ever.
    virtual UserAct ModalStep(const FormView& view) = 0;
    // A tolerant act could not be carried out (no such control, a disabled one ...).
    virtual void ActRefused(const FormView& view, const std::string& why) = 0;

    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> FileDialog(const FileDialogRequest& request) = 0;
    virtual bool PrintDialog(PrintDialogRequest& request) = 0;
    // Printer set-up for the printer of that name: true when confirmed.
    virtual bool PrinterSetup(const std::string& printer_name) = 0;
    // Opens the file (an existing one, by its absolute path) with the program of its type, without waiting.
    virtual void OpenWithProgram(const std::string& path) = 0;

    // The class library's cursor numbers: 0 the default, -11 the hourglass, -17 the SQL wait.
    virtual void CursorChanged(int cursor) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void Beep() = 0;

protected:
    virtual ~Presenter() = default;
};

}  // namespace hostapi
