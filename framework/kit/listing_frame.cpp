/*
 * Creates the fixed pieces of a listing's page, namely logo area, title, rules and footer texts,
 * and fills the logo on demand. The builders add each piece to the band they are given and return
 * it for further adjustment.
 */
#include "framework/kit/listing_frame.h"

#include <exception>

namespace kit {

TQRImage* LogoImage(TQRBand* band, int width) {
    TQRImage* image = band->Add<TQRImage>("QRImage1");
    image->Left = 0;
    image->Top = 0;
    image->Width = width;
    image->Height = 47;
    image->Stretch = true;
    return image;
}

TQRLabel* TitleLabel(TQRBand* band) {
    TQRLabel* label = band->Add<TQRLabel>("QRLabel1");
    label->Caption = "Título do Relatório";
    label->Alignment = report::taRightJustify;
    label->AlignToBand = true;
    // 418 plus the width of 300 ends at 718, the right end of the rules.
    label->Left = 418;
    label->Top = 8;
    label->Width = 300;
    label->Height = 20;
    label->Font.Size = 12;
    label->Font.Bold = true;
    return label;
}

TQRShape* Rule(TQRBand* band, const char* name, int top) {
    TQRShape* shape = band->Add<TQRShape>(name);
    shape->SetShape(qrsHorLine);
    shape->Left = 0;
    shape->Top = top;
    shape->Width = 718;
    shape->Height = 4;
    return shape;
}

TQRLabel* FooterLabel(TQRBand* band, const char* name, const char* caption, int left) {
    TQRLabel* label = band->Add<TQRLabel>(name);
    label->Caption = caption;
    label->Left = left;
    label->Top = 10;
    label->Height = 15;
    label->Font.Size = 8;
    return label;
}

TQRSysData* FooterData(TQRBand* band, const char* name, TQRSysDataType data, int left, int width) {
    TQRSysData* value = band->Add<TQRSysData>(name);
    value->SetData(data);
    value->Left = left;
    // Same top, height and font size as FooterLabel, so captions and values share one line; change
    // them together.
    value->Top = 10;
    value->Width = width;
    value->Height = 15;
    value->Font.Size = 8;
    return value;
}

void LoadLogoOnce(report::Image* image, const LogoReader& read) {
    // A disabled image returns unmarked, so its logo can still be read once it is enabled.
    if (!image->Enabled || image->Tag != 0) return;
    // Marked before reading, so a failed read is not tried again on the next page.
    image->Tag = 1;
    try {
        std::unique_ptr<TBitmap> logo = read();
        image->Assign(logo.get());
    } catch (const std::exception&) {
        image->Clear();
    }
}

}  // namespace kit
