#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/classes.h"

// Pictures as their file bytes: a bitmap, a PNG or a JPEG is kept as loaded and handed on unchanged.
class TGraphic : public TObject {
public:
    const char* ClassName() const override { return "TGraphic"; }
    bool Empty() const { return Data.empty(); }
    std::vector<std::uint8_t> Data;
    int Width = 0, Height = 0;
    void LoadFromFile(const std::string& file_name);
    void SaveToFile(const std::string& file_name) const;
    void LoadFromBytes(std::vector<std::uint8_t> bytes);
};

class TBitmap : public TGraphic {
public:
    const char* ClassName() const override { return "TBitmap"; }
};

class TPicture : public TObject {
public:
    const char* ClassName() const override { return "TPicture"; }
    // Copies the graphic (the caller keeps its own); nullptr empties the picture.
    void Assign(const TGraphic* graphic);
    const TGraphic* Graphic() const { return FGraphic.get(); }
    bool Empty() const { return !FGraphic || FGraphic->Empty(); }
    void LoadFromFile(const std::string& file_name);

private:
    std::unique_ptr<TGraphic> FGraphic;
};
