#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/pipeline.h"
#include "platform/rtl/class_name.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/graphics.h"

// The banded report engine that both report packs stand on: a report of bands, each band of printables,
// laid out into pages (report::Document) that the PDF device, the printer and the viewer draw.
namespace report {

class Band;
class Engine;
class Region;
class Report;

// Units of the band and printable geometry. Page size and margins are always millimetres.
enum class Units { Millimeters, Inches, ScreenPixels, MMThousandths };
double ToPoints(double value, Units units);
double FromPoints(double points, Units units);

enum TPrinterOrientation { poPortrait, poLandscape };

struct PageSetup {
    double PaperWidth = 210;  // millimetres, as the paper stands in portrait (A4)
    double PaperHeight = 297;
    TPrinterOrientation Orientation = poPortrait;
    double TopMargin = 10, BottomMargin = 10, LeftMargin = 10, RightMargin = 10;
    std::string DocumentName;  // the PDF title and the print job's name
    std::string PrinterName;   // empty: the default printer
    int Copies = 1;

    double PageWidth() const { return Orientation == poPortrait ? PaperWidth : PaperHeight; }
    double PageHeight() const { return Orientation == poPortrait ? PaperHeight : PaperWidth; }
};

class Element : public TObject {
    VCL_CLASS(Element)
public:
    std::string Name;
    int Tag = 0;
    bool Visible = true;
    TNotifyEvent BeforePrint;

    // Runs the before-print event; false leaves the element out of this print. The band-report pack's
    // classes give the event its own shape.
    virtual bool FireBeforePrint();
};

class Printable : public Element {
    VCL_CLASS(Printable)
public:
    double Left = 0, Top = 0, Width = 0, Height = 0;  // in the report's units, relative to the band
    bool Enabled = true;                              // a disabled printable stays on the band and prints nothing
    // Keeps the designed gap below another printable of the band as that one grows, shrinks or hides.
    Printable* ShiftRelativeTo = nullptr;

    Band* GetBand() const { return FBand; }
    Region* GetRegion() const { return FRegion; }
    // Puts the printable inside a region: it hides and moves with it.
    void SetRegion(Region* region);

protected:
    friend class Band;
    friend class Engine;
    // The height this print needs, in the report's units; the designed height unless the printable grows.
    virtual double PrintHeight(Engine& engine);
    // Appends what the printable draws at (x, y) with size (w, h), in points relative to the band.
    virtual void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) = 0;

    Band* FBand = nullptr;
    Region* FRegion = nullptr;
};

class TextPrintable : public Printable {
    VCL_CLASS(TextPrintable)
public:
    report::Font Font;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = false;     // the width follows the text (right-justified text keeps its right edge)
    bool AlignToBand = false;  // aligned across the whole band's width instead of its own box
    bool WordWrap = false;
    // A text wider than its box shows its start, cut at its end, whatever the alignment (a name in a
    // right-justified column); without it a right-justified text keeps its end, as a figure does.
    bool KeepStart = false;
    bool Transparent = true;
    std::uint32_t Color = 0xFFFFFF;  // background when not transparent

    // The text this print shows.
    virtual std::string GetText(Engine& engine) const = 0;
    DrawItem TextItem(double x, double y, double w, double h, std::string text) const;

protected:
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;
};

class Label : public TextPrintable {
    VCL_CLASS(Label)
public:
    std::string Caption;
    std::string GetText(Engine&) const override { return Caption; }
};

// A field of the current row. Without its own pipeline it reads the pipeline of the report it prints in.
class DBText : public TextPrintable {
    VCL_CLASS(DBText)
public:
    DataPipeline* Pipeline = nullptr;
    std::string DataField;
    std::string DisplayFormat;  // a FormatFloat mask for numbers, a FormatDateTime format for dates
    std::string GetText(Engine& engine) const override;
};

enum class SystemVariable {
    PageNo,
    PageCount,
    PageSet,
    PageSetDesc,
    PageNoDesc,
    PrintDateTime,
    Date,
    Time,
    DateTime,
    ReportTitle
};

class SystemData : public TextPrintable {
    VCL_CLASS(SystemData)
public:
    SystemVariable VarType = SystemVariable::PageNo;
    std::string Text;           // printed before the value
    std::string DisplayFormat;  // for the dates and times; empty: the short formats
    std::string GetText(Engine& engine) const override;

protected:
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;
};

// Text of several lines; with Stretch the printable grows to hold all of it, line by line across pages.
class Memo : public TextPrintable {
    VCL_CLASS(Memo)
public:
    Memo() { WordWrap = true; }
    std::string Lines;  // lines separated by line breaks
    bool Stretch = false;
    std::string GetText(Engine&) const override { return Lines; }

protected:
    double PrintHeight(Engine& engine) override;
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;
};

class DBMemo : public Memo {
    VCL_CLASS(DBMemo)
public:
    DataPipeline* Pipeline = nullptr;
    std::string DataField;
    std::string GetText(Engine& engine) const override;
};

enum class LinePosition { Top, Bottom, Left, Right, HorzCenter, VertCenter };

class Line : public Printable {
    VCL_CLASS(Line)
public:
    LinePosition Position = LinePosition::Top;
    double Weight = 0.75;  // points
    std::uint32_t Color = 0x000000;

protected:
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;
};

enum class ShapeType { Rectangle, RoundRect, Ellipse, HorLine, VertLine };

class Shape : public Printable {
    VCL_CLASS(Shape)
public:
    ShapeType ShapeKind = ShapeType::Rectangle;
    double PenWidth = 0.75;  // points
    std::uint32_t PenColor = 0x000000;
    bool BrushClear = true;
    std::uint32_t BrushColor = 0xFFFFFF;

protected:
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;
};

class Image : public Printable {
    VCL_CLASS(Image)
public:
    std::shared_ptr<const report::Picture> Picture;
    bool Stretch = false;  // fill the box; else drawn at its own size (72 dpi)
    bool Center = false;
    bool MaintainAspectRatio = false;  // with Stretch: as large as fits, proportions kept

    // The file or bytes are decoded now, so a bad picture fails where it is loaded.
    void LoadFromFile(const std::string& path);
    void LoadFromBytes(std::string_view bytes);
    // Copies a picture of the class library (the caller keeps its own); nullptr or an empty one clears.
    void Assign(const TGraphic* graphic);
    void Clear() { Picture.reset(); }
    bool Empty() const { return !Picture; }

protected:
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;
    virtual std::shared_ptr<const report::Picture> PictureToPrint(Engine&) { return Picture; }
};

// A picture held in a blob field; an empty blob prints nothing.
class DBImage : public Image {
    VCL_CLASS(DBImage)
public:
    DataPipeline* Pipeline = nullptr;
    std::string DataField;
    std::string GraphicType;  // what the caller says the blob holds; the content decides how it is read
    // Bytes that cannot be decoded print nothing instead of failing the report (a photo someone stored in
    // a format the report cannot read).
    bool SkipUndecodable = false;

protected:
    std::shared_ptr<const report::Picture> PictureToPrint(Engine& engine) override;
};

class CheckBox : public Printable {
    VCL_CLASS(CheckBox)
public:
    bool Checked = false;
    std::uint32_t Color = 0x000000;

protected:
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;
    virtual bool IsChecked(Engine&) const { return Checked; }
};

// Ticked when the field's text equals BooleanTrue.
class DBCheckBox : public CheckBox {
    VCL_CLASS(DBCheckBox)
public:
    DataPipeline* Pipeline = nullptr;
    std::string DataField;
    std::string BooleanTrue = "1";

protected:
    bool IsChecked(Engine& engine) const override;
};

// A group of printables that hide and move together; with Stretch it grows to hold what grows inside it.
class Region : public Printable {
    VCL_CLASS(Region)
public:
    bool Stretch = true;
    bool ShowBorder = false;
    const std::vector<Printable*>& Children() const { return FChildren; }

protected:
    friend class Printable;
    friend class Engine;
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;
    std::vector<Printable*> FChildren;
};

class SubReport;

enum class BandKind { Title, PageHeader, ColumnHeader, Detail, GroupHeader, GroupFooter, Summary, PageFooter };
enum class PrintHeightMode { Static, Dynamic };

class Band : public Element {
    VCL_CLASS(Band)
public:
    Band(Report* report, BandKind kind) : FReport(report), FKind(kind) {}

    BandKind Kind() const { return FKind; }
    Report* GetReport() const { return FReport; }
    double Height = 0;  // report units
    // Static: at least the designed height; Dynamic: exactly what the visible printables need.
    PrintHeightMode PrintHeight = PrintHeightMode::Static;
    bool HasColor = false;
    std::uint32_t Color = 0xFFFFFF;

    // The width the band prints across: the page between its margins, in the report's units.
    double Width() const;

    template <class T>
    T* Add(std::string name = {}) {
        auto owned = std::make_unique<T>();
        T* p = owned.get();
        p->Name = std::move(name);
        Adopt(std::move(owned));
        return p;
    }
    // Frees a printable of this band; references to it from other printables are cleared.
    void Remove(Printable* printable);
    const std::vector<std::unique_ptr<Printable>>& Printables() const { return FPrintables; }
    Printable* Find(std::string_view name) const;

private:
    void Adopt(std::unique_ptr<Printable> printable);
    Report* FReport;
    BandKind FKind;
    std::vector<std::unique_ptr<Printable>> FPrintables;
};

// A break on the value of a field, with its header and footer bands.
class Group : public Element {
    VCL_CLASS(Group)
public:
    std::string BreakName;
    bool NewPage = false;  // each group after the first starts on a new page
    Band* Header = nullptr;
    Band* Footer = nullptr;
};

class Report : public Element {
    VCL_CLASS(Report)
public:
    Report();
    ~Report() override;

    PageSetup Page;
    report::Units Units = report::Units::Millimeters;
    DataPipeline* Pipeline = nullptr;  // no pipeline: the detail band prints once
    bool PrintIfEmpty = true;          // without rows: pages with the frame, or no page at all
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
    int Columns = 1;                // detail rows side by side (a sub-report's photos in two columns)
    bool AllowPrintToFile = false;  // the print dialog may send the pages to a PDF file instead

    // The bands, created once per kind except group bands; printed in the engine's order. A second band
    // of a kind raises EReportError.
    Band* AddBand(BandKind kind, std::string name = {}) { return AddBandOf<Band>(kind, std::move(name)); }
    template <class B>
    B* AddBandOf(BandKind kind, std::string name = {}) {
        CheckNewBand(kind);
        auto band = std::make_unique<B>(this, kind);
        B* b = band.get();
        b->Name = std::move(name);
        FBands.push_back(std::move(band));
        return b;
    }
    Band* FindBand(BandKind kind) const;
    Group* AddGroup(std::string name, std::string break_field);
    const std::vector<std::unique_ptr<Band>>& Bands() const { return FBands; }
    const std::vector<std::unique_ptr<Group>>& Groups() const { return FGroups; }

    // Lays the report out: fires the report's and the bands' before-print events, walks the pipeline, and
    // returns the pages. The page count is known when the page variables are drawn.
    Document Generate();
    // The moment of the last generation, which the print-date variables show.
    TDateTime PrintDateTime() const { return FPrintDateTime; }

protected:
    friend class Band;
    friend class Engine;
    friend class SubReport;
    Report* FParent = nullptr;            // set on a sub-report's child
    Printable* FHostPrintable = nullptr;  // the sub-report a child prints in

private:
    void CheckNewBand(BandKind kind) const;
    std::vector<std::unique_ptr<Band>> FBands;
    std::vector<std::unique_ptr<Group>> FGroups;
    TDateTime FPrintDateTime;
    Document FLast;
};

// A report inside a band, over its own pipeline, printed where it stands and as tall as its content.
class SubReport : public Printable {
    VCL_CLASS(SubReport)
public:
    SubReport();
    report::Report& Child() { return *FChild; }

protected:
    friend class Engine;
    double PrintHeight(Engine& engine) override;
    void Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) override;

private:
    std::unique_ptr<report::Report> FChild;
};

// The text measurer shared by layout and drawing, so that what was measured is what is drawn.
struct TextLine {
    std::string Text;
    double Top = 0, Height = 0;  // points from the top of the text
};
double TextWidth(const std::string& text, const Font& font);
double LineHeight(const Font& font);
// Breaks the text at its line breaks and, when width > 0, at words that pass the width (points).
std::vector<TextLine> BreakLines(const std::string& text, const Font& font, double width);
// Hands back the measuring context and the default font map. Only for the very end of a process, such as
// a test run; nothing may draw text afterwards. Fontconfig's and cairo's own caches live until the process
// ends.
void ReleaseFontCaches();

}  // namespace report
