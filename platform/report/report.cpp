#include "platform/report/report.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

namespace report {

double ToPoints(double value, Units units) {
    switch (units) {
        case Units::Millimeters:
            return value * 72.0 / 25.4;
        case Units::Inches:
            return value * 72.0;
        case Units::ScreenPixels:
            return value * 72.0 / 96.0;
        case Units::MMThousandths:
            return value * 72.0 / 25400.0;
    }
    return value;
}

double FromPoints(double points, Units units) {
    return points / ToPoints(1.0, units);
}

bool Element::FireBeforePrint() {
    vcl::Fire(BeforePrint, this);
    return true;
}

void Printable::SetRegion(Region* region) {
    if (FRegion) std::erase(FRegion->FChildren, this);
    FRegion = region;
    if (region) region->FChildren.push_back(this);
}

double Printable::PrintHeight(Engine&) {
    return Height;
}

// ---- The engine ----

constexpr double kEps = 1e-6;

class Engine {
public:
    explicit Engine(Report& root) : FRoot(root) {}

    Document Run();

    struct Layout {
        double Height = 0;  // points
        std::vector<DrawItem> Items;
    };

    double Scale(const Printable& p) const { return ToPoints(1.0, p.GetBand()->GetReport()->Units); }
    const std::string& Title() const { return FDoc.Title; }
    TDateTime PrintTime() const { return FRoot.FPrintDateTime; }

    Layout LayoutBand(Band& band);
    Layout LayoutChild(Report& child);
    std::map<const SubReport*, Layout> ChildLayouts;

private:
    void StartPage();
    void FinishPage(bool last);
    void NewPage() {
        FinishPage(false);
        StartPage();
    }
    void PlaceBand(Band* band);
    void Place(Layout layout);
    void Append(std::vector<DrawItem>& items, double y);
    Band* Find(BandKind kind) const { return FRoot.FindBand(kind); }
    double PageHeight() const { return ToPoints(FRoot.Page.PageHeight(), Units::Millimeters); }
    double PageWidth() const { return ToPoints(FRoot.Page.PageWidth(), Units::Millimeters); }
    double Margin(double mm) const { return ToPoints(mm, Units::Millimeters); }

    Report& FRoot;
    Document FDoc;
    double FCursor = 0;
    double FBottom = 0;
    double FContentTop = 0;
    bool FFresh = true;
};

void Engine::Append(std::vector<DrawItem>& items, double y) {
    const double x = Margin(FRoot.Page.LeftMargin);
    for (auto& item : items) {
        item.X += x;
        item.Y += y;
        if (item.Clipped) {
            item.ClipX += x;
            item.ClipY += y;
        }
        FDoc.Pages.back().Items.push_back(std::move(item));
    }
    items.clear();
}

void Engine::StartPage() {
    FDoc.Pages.push_back(Page{PageWidth(), PageHeight(), {}});
    FCursor = Margin(FRoot.Page.TopMargin);
    FBottom = PageHeight() - Margin(FRoot.Page.BottomMargin);
    if (Band* footer = Find(BandKind::PageFooter); footer && footer->Visible)
        FBottom -= ToPoints(footer->Height, FRoot.Units);
    auto direct = [this](Band* band) {
        if (!band || !band->FireBeforePrint() || !band->Visible) return;
        Layout l = LayoutBand(*band);
        Append(l.Items, FCursor);
        FCursor += l.Height;
    };
    if (FDoc.PageCount() > 1 || FRoot.FirstPageHeader) direct(Find(BandKind::PageHeader));
    if (FDoc.PageCount() == 1) {
        if (Band* title = Find(BandKind::Title); title && title->FireBeforePrint() && title->Visible) {
            FContentTop = FCursor;
            FFresh = true;
            Place(LayoutBand(*title));
        }
    }
    direct(Find(BandKind::ColumnHeader));
    FContentTop = FCursor;
    FFresh = true;
}

void Engine::FinishPage(bool last) {
    Band* footer = Find(BandKind::PageFooter);
    if (!footer || (last && !FRoot.LastPageFooter)) return;
    if (!footer->FireBeforePrint() || !footer->Visible) return;
    Layout l = LayoutBand(*footer);
    Append(l.Items, PageHeight() - Margin(FRoot.Page.BottomMargin) - l.Height);
}

void Engine::PlaceBand(Band* band) {
    if (!band || !band->FireBeforePrint() || !band->Visible) return;
    Place(LayoutBand(*band));
}

namespace {

// Where to end the part of a band that fits in `avail` points: above any text or picture that would be
// cut, so those move whole to the next page.
double FindCut(const std::vector<DrawItem>& items, double avail) {
    double cut = avail;
    bool changed = true;
    while (changed) {
        changed = false;
        for (const auto& item : items) {
            if (item.Splittable) continue;
            if (item.Y < cut - kEps && item.Y + item.H > cut + kEps) {
                cut = item.Y;
                changed = true;
            }
        }
    }
    return cut;
}

void Clip(DrawItem& item, double top, double bottom) {
    double x = item.X - 1e4, w = 2e4, y = top, h = bottom - top;
    if (item.Clipped) {
        x = item.ClipX;
        w = item.ClipW;
        const double y2 = std::min(item.ClipY + item.ClipH, bottom);
        y = std::max(item.ClipY, top);
        h = std::max(0.0, y2 - y);
    }
    item.Clipped = true;
    item.ClipX = x;
    item.ClipY = y;
    item.ClipW = w;
    item.ClipH = h;
}

}  // namespace

void Engine::Place(Layout layout) {
    if (layout.Height <= FBottom - FCursor + kEps) {
        Append(layout.Items, FCursor);
        FCursor += layout.Height;
        FFresh = false;
        return;
    }
    if (!FFresh && layout.Height <= FBottom - FContentTop + kEps) {
        NewPage();
        Append(layout.Items, FCursor);
        FCursor += layout.Height;
        FFresh = false;
        return;
    }
    // Taller than a page: the band continues on the following pages, cut between its lines.
    for (;;) {
        const double avail = FBottom - FCursor;
        if (layout.Height <= avail + kEps) {
            Append(layout.Items, FCursor);
            FCursor += layout.Height;
            FFresh = false;
            return;
        }
        if (FFresh && avail < 1.0)
            throw EReportError("As margens, o cabeçalho e o rodapé não deixam espaço na página para o relatório.");
        double cut = FindCut(layout.Items, avail);
        if (cut <= kEps) {
            if (!FFresh) {
                NewPage();
                continue;
            }
            cut = avail;  // a single text or picture taller than the page: it is cut where the page ends
        }
        std::vector<DrawItem> head, tail;
        for (auto& item : layout.Items) {
            if (item.Y + item.H <= cut + kEps) {
                head.push_back(std::move(item));
            } else if (item.Y >= cut - kEps) {
                item.Y -= cut;
                if (item.Clipped) item.ClipY -= cut;
                tail.push_back(std::move(item));
            } else {
                DrawItem upper = item;
                Clip(upper, item.Y, cut);
                head.push_back(std::move(upper));
                Clip(item, cut, item.Y + item.H);
                item.Y -= cut;
                item.ClipY -= cut;
                tail.push_back(std::move(item));
            }
        }
        Append(head, FCursor);
        FFresh = false;
        NewPage();
        layout.Items = std::move(tail);
        layout.Height -= cut;
    }
}

Engine::Layout Engine::LayoutBand(Band& band) {
    Layout out;
    const double s = ToPoints(1.0, band.GetReport()->Units);
    const auto& printables = band.Printables();
    const size_t n = printables.size();
    std::map<const Printable*, size_t> index;
    for (size_t i = 0; i < n; ++i) index[printables[i].get()] = i;

    struct Placed {
        int State = 0;
        bool Printing = true;
        bool Visible = false;
        double Top = 0, Height = 0;
    };
    std::vector<Placed> placed(n);
    for (size_t i = 0; i < n; ++i) placed[i].Printing = printables[i]->FireBeforePrint();

    std::function<Placed&(Printable*)> resolve = [&](Printable* p) -> Placed& {
        Placed& pl = placed[index.at(p)];
        if (pl.State != 0) return pl;  // done, or being resolved (a cycle keeps the designed place)
        pl.State = 1;
        pl.Top = p->Top;
        pl.Visible = p->Visible && p->Enabled && pl.Printing;
        if (Region* region = p->GetRegion(); region && index.count(region)) {
            Placed& rg = resolve(region);
            pl.Visible = pl.Visible && rg.Visible;
            pl.Top += rg.Top - region->Top;
        }
        if (Printable* target = p->ShiftRelativeTo; target && index.count(target)) {
            Placed& t = resolve(target);
            pl.Top += (t.Top + t.Height) - (target->Top + target->Height);
        }
        if (auto* region = dynamic_cast<Region*>(p)) {
            double bottom = pl.Top + region->Height;
            double content = pl.Top;
            for (Printable* child : region->Children()) {
                if (!index.count(child)) continue;
                Placed& c = resolve(child);
                if (c.Visible) content = std::max(content, c.Top + c.Height);
            }
            if (region->Stretch) bottom = std::max(bottom, content);
            pl.Height = pl.Visible ? bottom - pl.Top : 0;
        } else {
            pl.Height = pl.Visible ? p->PrintHeight(*this) : 0;
        }
        pl.State = 2;
        return pl;
    };
    for (const auto& p : printables) resolve(p.get());

    double bottom = 0;
    for (size_t i = 0; i < n; ++i)
        if (placed[i].Visible) bottom = std::max(bottom, placed[i].Top + placed[i].Height);
    out.Height = (band.PrintHeight == PrintHeightMode::Dynamic ? bottom : std::max(band.Height, bottom)) * s;

    if (band.HasColor) {
        DrawItem bg;
        bg.ItemKind = DrawItem::Rectangle;
        bg.W = band.Width() * s;
        bg.H = out.Height;
        bg.Stroked = false;
        bg.Filled = true;
        bg.FillColor = band.Color;
        bg.Splittable = true;
        out.Items.push_back(bg);
    }
    for (size_t i = 0; i < n; ++i) {
        if (!placed[i].Visible) continue;
        Printable* p = printables[i].get();
        p->Emit(*this, p->Left * s, placed[i].Top * s, p->Width * s, placed[i].Height * s, out.Items);
    }
    return out;
}

Engine::Layout Engine::LayoutChild(Report& child) {
    Layout out;
    if (!child.FireBeforePrint()) return out;
    auto stack = [&](Layout l, double x) {
        for (auto& item : l.Items) {
            item.X += x;
            item.Y += out.Height;
            if (item.Clipped) {
                item.ClipX += x;
                item.ClipY += out.Height;
            }
            out.Items.push_back(std::move(item));
        }
    };
    auto band = [&](BandKind kind) {
        Band* b = child.FindBand(kind);
        if (!b || !b->FireBeforePrint() || !b->Visible) return;
        Layout l = LayoutBand(*b);
        const double h = l.Height;
        stack(std::move(l), 0);
        out.Height += h;
    };
    band(BandKind::Title);
    band(BandKind::ColumnHeader);
    Band* detail = child.FindBand(BandKind::Detail);
    DataPipeline* pipe = child.Pipeline;
    const int columns = std::max(1, child.Columns);
    const double column_width = detail ? ToPoints(detail->Width(), child.Units) / columns : 0;
    auto row = [&]() -> Layout {
        if (!detail || !detail->FireBeforePrint() || !detail->Visible) return {};
        return LayoutBand(*detail);
    };
    if (pipe) {
        pipe->First();
        while (!pipe->Eof()) {
            double h = 0;
            for (int c = 0; c < columns && !pipe->Eof(); ++c) {
                Layout l = row();
                h = std::max(h, l.Height);
                stack(std::move(l), c * column_width);
                pipe->Next();
            }
            out.Height += h;
        }
    } else {
        Layout l = row();
        const double h = l.Height;
        stack(std::move(l), 0);
        out.Height += h;
    }
    band(BandKind::Summary);
    return out;
}

Document Engine::Run() {
    FRoot.FPrintDateTime = Now();
    FDoc.Title = FRoot.Page.DocumentName;
    if (!FRoot.FireBeforePrint()) return FDoc;
    DataPipeline* pipe = FRoot.Pipeline;
    if (pipe) pipe->First();
    if (pipe && pipe->Eof() && !FRoot.PrintIfEmpty) return FDoc;
    StartPage();
    Band* detail = Find(BandKind::Detail);
    const auto& groups = FRoot.Groups();
    if (pipe) {
        std::vector<std::string> keys(groups.size());
        auto key = [&](size_t i) {
            return groups[i]->BreakName.empty() ? std::string() : pipe->Value(groups[i]->BreakName).Text;
        };
        auto headers = [&](size_t from, bool first) {
            for (size_t i = from; i < groups.size(); ++i) {
                if (groups[i]->NewPage && !first && !FFresh) NewPage();
                keys[i] = key(i);
                PlaceBand(groups[i]->Header);
            }
        };
        auto footers = [&](size_t down_to) {
            for (size_t i = groups.size(); i-- > down_to;) PlaceBand(groups[i]->Footer);
        };
        bool first = true;
        while (!pipe->Eof()) {
            if (first) {
                headers(0, true);
            } else {
                size_t level = groups.size();
                for (size_t i = 0; i < groups.size(); ++i)
                    if (key(i) != keys[i]) {
                        level = i;
                        break;
                    }
                if (level < groups.size()) {
                    // The footers print with the group's last row current.
                    pipe->Prior();
                    footers(level);
                    pipe->Next();
                    headers(level, false);
                }
            }
            PlaceBand(detail);
            first = false;
            pipe->Next();
        }
        if (!first) footers(0);
    } else {
        PlaceBand(detail);
    }
    PlaceBand(Find(BandKind::Summary));
    FinishPage(true);
    return FDoc;
}

// ---- Printables ----

DrawItem TextPrintable::TextItem(double x, double y, double w, double h, std::string text) const {
    DrawItem item;
    item.ItemKind = DrawItem::Text;
    item.X = x;
    item.Y = y;
    item.W = w;
    item.H = h;
    item.Str = std::move(text);
    item.TextFont = Font;
    item.Alignment = Alignment;
    return item;
}

namespace {

void Background(const TextPrintable& p, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    if (p.Transparent) return;
    DrawItem bg;
    bg.ItemKind = DrawItem::Rectangle;
    bg.X = x;
    bg.Y = y;
    bg.W = w;
    bg.H = h;
    bg.Stroked = false;
    bg.Filled = true;
    bg.FillColor = p.Color;
    bg.Splittable = true;
    out.push_back(bg);
}

void EmitLines(const TextPrintable& p, const std::string& text, double x, double y, double w, double h,
               std::vector<DrawItem>& out) {
    for (auto& line : BreakLines(text, p.Font, w)) {
        if (line.Top >= h - kEps && line.Top > 0) break;  // a memo that does not grow shows what fits
        if (line.Text.empty()) continue;
        out.push_back(p.TextItem(x, y + line.Top, w, line.Height, std::move(line.Text)));
    }
}

}  // namespace

void TextPrintable::Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    std::string text = GetText(engine);
    if (AlignToBand && GetBand()) {
        x = 0;
        w = GetBand()->Width() * engine.Scale(*this);
    }
    if (AutoSize && !WordWrap) {
        const double tw = TextWidth(text, Font);
        if (Alignment == taRightJustify)
            x += w - tw;
        else if (Alignment == taCenter)
            x += (w - tw) / 2;
        w = tw;
    }
    Background(*this, x, y, w, h, out);
    if (WordWrap) {
        EmitLines(*this, text, x, y, w, h, out);
        return;
    }
    if (text.empty()) return;
    DrawItem item = TextItem(x, y, w, std::max(h, LineHeight(Font)), std::move(text));
    if (KeepStart && item.Alignment != taLeftJustify && TextWidth(item.Str, Font) > w) item.Alignment = taLeftJustify;
    out.push_back(std::move(item));
}

namespace {

const TDateTime* AsDate(const FieldValue& v) {
    return IsDateKind(v.Kind) ? &v.Date : nullptr;
}

DataPipeline* PipelineOf(DataPipeline* own, const Printable& p) {
    if (own) return own;
    return p.GetBand() ? p.GetBand()->GetReport()->Pipeline : nullptr;
}

std::string FieldText(DataPipeline* pipe, const std::string& field, const std::string& format) {
    if (!pipe || field.empty()) return {};
    FieldValue v = pipe->Value(field);
    if (v.IsNull) return {};
    if (!format.empty()) {
        if (IsNumericKind(v.Kind)) return FormatFloat(format, v.Number);
        if (const TDateTime* d = AsDate(v)) return FormatDateTime(format, *d);
    }
    return v.Text;
}

}  // namespace

std::string DBText::GetText(Engine&) const {
    return FieldText(PipelineOf(Pipeline, *this), DataField, DisplayFormat);
}

std::string DBMemo::GetText(Engine&) const {
    return FieldText(PipelineOf(Pipeline, *this), DataField, {});
}

std::string SystemData::GetText(Engine& engine) const {
    const TDateTime now = engine.PrintTime();
    switch (VarType) {
        case SystemVariable::PrintDateTime:
        case SystemVariable::DateTime:
            return Text + FormatDateTime(DisplayFormat.empty() ? "dd/mm/yyyy hh:nn:ss" : DisplayFormat, now);
        case SystemVariable::Date:
            return Text + FormatDateTime(DisplayFormat.empty() ? "dd/mm/yyyy" : DisplayFormat, now);
        case SystemVariable::Time:
            return Text + FormatDateTime(DisplayFormat.empty() ? "hh:nn:ss" : DisplayFormat, now);
        case SystemVariable::ReportTitle:
            return Text + engine.Title();
        default:
            return Text;
    }
}

void SystemData::Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    PageVar var = PageVar::None;
    switch (VarType) {
        case SystemVariable::PageNo:
            var = PageVar::PageNo;
            break;
        case SystemVariable::PageCount:
            var = PageVar::PageCount;
            break;
        case SystemVariable::PageSet:
            var = PageVar::PageSet;
            break;
        case SystemVariable::PageSetDesc:
            var = PageVar::PageSetDesc;
            break;
        case SystemVariable::PageNoDesc:
            var = PageVar::PageNoDesc;
            break;
        default:
            TextPrintable::Emit(engine, x, y, w, h, out);
            return;
    }
    if (AlignToBand && GetBand()) {
        x = 0;
        w = GetBand()->Width() * engine.Scale(*this);
    }
    Background(*this, x, y, w, h, out);
    DrawItem item = TextItem(x, y, w, std::max(h, LineHeight(Font)), Text);
    item.Var = var;
    out.push_back(std::move(item));
}

double Memo::PrintHeight(Engine& engine) {
    if (!Stretch) return Height;
    const double s = engine.Scale(*this);
    double text = 0;
    for (const auto& line : BreakLines(GetText(engine), Font, Width * s)) text = line.Top + line.Height;
    return std::max(Height, text / s);
}

void Memo::Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    Background(*this, x, y, w, h, out);
    EmitLines(*this, GetText(engine), x, y, w, h, out);
}

void Line::Emit(Engine&, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    DrawItem item;
    item.ItemKind = DrawItem::Line;
    item.PenWidth = Weight;
    item.PenColor = Color;
    item.Splittable = true;
    const double half = Weight / 2;
    switch (Position) {
        case LinePosition::Top:
            item.X = x;
            item.Y = y + half;
            item.W = w;
            item.H = 0;
            break;
        case LinePosition::Bottom:
            item.X = x;
            item.Y = y + h - half;
            item.W = w;
            item.H = 0;
            break;
        case LinePosition::HorzCenter:
            item.X = x;
            item.Y = y + h / 2;
            item.W = w;
            item.H = 0;
            break;
        case LinePosition::Left:
            item.X = x + half;
            item.Y = y;
            item.W = 0;
            item.H = h;
            break;
        case LinePosition::Right:
            item.X = x + w - half;
            item.Y = y;
            item.W = 0;
            item.H = h;
            break;
        case LinePosition::VertCenter:
            item.X = x + w / 2;
            item.Y = y;
            item.W = 0;
            item.H = h;
            break;
    }
    out.push_back(item);
}

void Shape::Emit(Engine&, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    DrawItem item;
    item.PenWidth = PenWidth;
    item.PenColor = PenColor;
    item.Filled = !BrushClear;
    item.FillColor = BrushColor;
    item.Splittable = true;
    item.X = x;
    item.Y = y;
    item.W = w;
    item.H = h;
    switch (ShapeKind) {
        case ShapeType::Rectangle:
            item.ItemKind = DrawItem::Rectangle;
            break;
        case ShapeType::RoundRect:
            item.ItemKind = DrawItem::RoundRect;
            break;
        case ShapeType::Ellipse:
            item.ItemKind = DrawItem::Ellipse;
            item.Splittable = false;
            break;
        case ShapeType::HorLine:
            item.ItemKind = DrawItem::Line;
            item.Y = y + h / 2;
            item.H = 0;
            break;
        case ShapeType::VertLine:
            item.ItemKind = DrawItem::Line;
            item.X = x + w / 2;
            item.W = 0;
            break;
    }
    out.push_back(item);
}

void Image::LoadFromFile(const std::string& path) {
    Picture = Picture::FromFile(path);
}
void Image::LoadFromBytes(std::string_view bytes) {
    Picture = Picture::FromBytes(bytes);
}

void Image::Assign(const TGraphic* graphic) {
    if (!graphic || graphic->Empty()) {
        Clear();
        return;
    }
    LoadFromBytes(std::string_view(reinterpret_cast<const char*>(graphic->Data.data()), graphic->Data.size()));
}

void Image::Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    auto pic = PictureToPrint(engine);
    if (!pic) return;
    DrawItem item;
    item.ItemKind = DrawItem::Image;
    item.X = x;
    item.Y = y;
    item.W = w;
    item.H = h;
    item.Pic = std::move(pic);
    item.Stretch = Stretch;
    item.Center = Center;
    item.KeepAspect = MaintainAspectRatio;
    out.push_back(std::move(item));
}

std::shared_ptr<const report::Picture> DBImage::PictureToPrint(Engine&) {
    DataPipeline* pipe = PipelineOf(Pipeline, *this);
    if (!pipe || DataField.empty()) return nullptr;
    FieldValue v = pipe->Value(DataField);
    if (v.IsNull || v.Blob.empty()) return nullptr;
    if (!SkipUndecodable) return Picture::FromBytes(v.Blob);
    try {
        return Picture::FromBytes(v.Blob);
    } catch (const EReportError&) {
        return nullptr;
    }
}

void CheckBox::Emit(Engine& engine, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    DrawItem item;
    item.ItemKind = DrawItem::CheckBox;
    const double side = std::min(w, h);
    item.X = x;
    item.Y = y + (h - side) / 2;
    item.W = side;
    item.H = side;
    item.PenColor = Color;
    item.Checked = IsChecked(engine);
    out.push_back(item);
}

bool DBCheckBox::IsChecked(Engine&) const {
    DataPipeline* pipe = PipelineOf(Pipeline, *this);
    if (!pipe || DataField.empty()) return false;
    return pipe->Value(DataField).Text == BooleanTrue;
}

void Region::Emit(Engine&, double x, double y, double w, double h, std::vector<DrawItem>& out) {
    if (!ShowBorder) return;
    DrawItem item;
    item.ItemKind = DrawItem::Rectangle;
    item.X = x;
    item.Y = y;
    item.W = w;
    item.H = h;
    item.Splittable = true;
    out.push_back(item);
}

SubReport::SubReport() : FChild(std::make_unique<report::Report>()) {}

double SubReport::PrintHeight(Engine& engine) {
    Report* host = GetBand()->GetReport();
    FChild->Units = host->Units;
    FChild->FParent = host;
    FChild->FHostPrintable = this;
    Engine::Layout l = engine.LayoutChild(*FChild);
    const double h = FromPoints(l.Height, host->Units);
    engine.ChildLayouts[this] = std::move(l);
    return h;
}

void SubReport::Emit(Engine& engine, double x, double y, double, double, std::vector<DrawItem>& out) {
    auto it = engine.ChildLayouts.find(this);
    if (it == engine.ChildLayouts.end()) return;
    for (auto& item : it->second.Items) {
        item.X += x;
        item.Y += y;
        if (item.Clipped) {
            item.ClipX += x;
            item.ClipY += y;
        }
        out.push_back(std::move(item));
    }
    engine.ChildLayouts.erase(it);
}

// ---- Bands and reports ----

double Band::Width() const {
    if (FReport->FHostPrintable) return FReport->FHostPrintable->Width;
    const PageSetup& p = FReport->Page;
    return FromPoints(ToPoints(p.PageWidth() - p.LeftMargin - p.RightMargin, Units::Millimeters), FReport->Units);
}

void Band::Adopt(std::unique_ptr<Printable> printable) {
    printable->FBand = this;
    FPrintables.push_back(std::move(printable));
}

void Band::Remove(Printable* printable) {
    for (const auto& p : FPrintables)
        if (p->ShiftRelativeTo == printable) p->ShiftRelativeTo = nullptr;
    if (auto* region = dynamic_cast<Region*>(printable))
        for (Printable* child : std::vector<Printable*>(region->Children())) child->SetRegion(nullptr);
    printable->SetRegion(nullptr);
    std::erase_if(FPrintables, [&](const auto& p) { return p.get() == printable; });
}

Printable* Band::Find(std::string_view name) const {
    for (const auto& p : FPrintables)
        if (SameText(p->Name, name)) return p.get();
    return nullptr;
}

Report::Report() = default;
Report::~Report() = default;

void Report::CheckNewBand(BandKind kind) const {
    if (kind != BandKind::GroupHeader && kind != BandKind::GroupFooter && FindBand(kind))
        throw EReportError("O relatório já tem uma banda deste tipo.");
}

Band* Report::FindBand(BandKind kind) const {
    for (const auto& b : FBands)
        if (b->Kind() == kind) return b.get();
    return nullptr;
}

Group* Report::AddGroup(std::string name, std::string break_field) {
    auto g = std::make_unique<Group>();
    g->Name = std::move(name);
    g->BreakName = std::move(break_field);
    g->Header = AddBand(BandKind::GroupHeader, g->Name + "Header");
    g->Footer = AddBand(BandKind::GroupFooter, g->Name + "Footer");
    FGroups.push_back(std::move(g));
    return FGroups.back().get();
}

Document Report::Generate() {
    Engine engine(*this);
    FLast = engine.Run();
    return FLast;
}

// ---- Document ----

std::string Document::ItemText(const DrawItem& item, int page_index) const {
    const std::string n = std::to_string(page_index + 1);
    const std::string count = std::to_string(PageCount());
    switch (item.Var) {
        case PageVar::None:
            return item.Str;
        case PageVar::PageNo:
            return item.Str + n;
        case PageVar::PageCount:
            return item.Str + count;
        case PageVar::PageSet:
            return item.Str + n + " de " + count;
        case PageVar::PageSetDesc:
            return item.Str + "Página " + n + " de " + count;
        case PageVar::PageNoDesc:
            return item.Str + "Página " + n;
    }
    return item.Str;
}

}  // namespace report
