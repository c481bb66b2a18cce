#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/picture.h"

namespace report {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

struct Font {
    std::string Name = "Arial";
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::uint32_t Color = 0x000000;  // RGB
};

// Texts whose value is known only once every page is laid out.
enum class PageVar { None, PageNo, PageCount, PageSet, PageSetDesc, PageNoDesc };

// What a generated page holds: positioned items in points from the page's top left corner.
struct DrawItem {
    enum Kind { Text, Line, Rectangle, RoundRect, Ellipse, Image, CheckBox };
    Kind ItemKind = Text;
    double X = 0, Y = 0, W = 0, H = 0;

    std::string Str;  // the text, or the prefix of a page variable
    report::Font TextFont;
    TAlignment Alignment = taLeftJustify;
    PageVar Var = PageVar::None;

    std::uint32_t PenColor = 0x000000;
    double PenWidth = 0.75;
    bool Stroked = true;
    bool Filled = false;
    std::uint32_t FillColor = 0xFFFFFF;

    std::shared_ptr<const Picture> Pic;
    bool Stretch = true;
    bool Center = false;
    bool KeepAspect = false;
    bool Checked = false;

    // Lines and frames may be cut where a page ends; texts and pictures move whole to the next page.
    bool Splittable = false;
    bool Clipped = false;
    double ClipX = 0, ClipY = 0, ClipW = 0, ClipH = 0;
};

struct Page {
    double Width = 0, Height = 0;  // points
    std::vector<DrawItem> Items;
};

struct Document {
    std::string Title;
    std::vector<Page> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }
    // The text an item shows on page page_index (0-based), page variables resolved.
    std::string ItemText(const DrawItem& item, int page_index) const;
};

}  // namespace report
