#pragma once

#include <string>

#include "platform/report/ppreport.h"

// The printables the system's page reports are built of, placed in the report's units (millimetres in
// the forms that use these), font size 8.
namespace kit {

template <class T>
T* ReportText(report::Band* band, const char* name, double left, double top, double width, double height = 4) {
    T* t = band->Add<T>(name);
    t->Left = left;
    t->Top = top;
    t->Width = width;
    t->Height = height;
    t->Font.Size = 8;
    return t;
}

inline TppLabel* ReportLabel(report::Band* band, const char* name, const char* caption, double left, double top,
                             double width) {
    auto* l = ReportText<TppLabel>(band, name, left, top, width, 4);
    l->Caption = caption;
    return l;
}

// A rule across the band at `top`.
inline TppLine* ReportLine(report::Band* band, const char* name, double top, double width) {
    auto* l = band->Add<TppLine>(name);
    l->Left = 0;
    l->Top = top;
    l->Width = width;
    l->Height = 1;
    l->Position = report::LinePosition::Top;
    return l;
}

}  // namespace kit
