#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/component.h"

// Pictures as their file bytes: a bitmap, a PNG or a JPEG is kept as loaded and handed on unchanged.
class TGraphic : public TObject {
    VCL_CLASS(TGraphic)
public:
    bool Empty() const { return Data.empty(); }
    std::vector<std::uint8_t> Data;
    int Width = 0, Height = 0;
    void LoadFromFile(const std::string& file_name);
    void SaveToFile(const std::string& file_name) const;
    void LoadFromBytes(std::vector<std::uint8_t> bytes);
};

class TBitmap : public TGraphic {
    VCL_CLASS(TBitmap)
public:
};

class TPicture : public TObject {
    VCL_CLASS(TPicture)
public:
    // Copies the graphic (the caller keeps its own); nullptr empties the picture.
    void Assign(const TGraphic* graphic);
    bool Empty() const { return !FGraphic || FGraphic->Empty(); }
    void LoadFromFile(const std::string& file_name);

private:
    std::unique_ptr<TGraphic> FGraphic;
};

// A form's list of small images, addressed by index. Headless, each image is kept as a short text (the
// letter a presenter shows where it has no picture) with its bytes where it was given them.
class TImageList : public TComponent {
    VCL_CLASS(TImageList)
public:
    explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}
    int Width = 16, Height = 16;
    std::vector<std::string> Texts;
    int Count() const { return static_cast<int>(Texts.size()); }
};
