#include "platform/vcl/graphics.h"

#include <fstream>
#include <iterator>

void TGraphic::LoadFromFile(const std::string& file_name) {
    std::ifstream in(file_name, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + file_name + "\"");
    Data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TGraphic::SaveToFile(const std::string& file_name) const {
    std::ofstream out(file_name, std::ios::binary);
    if (!out) throw EFCreateError("Cannot create file \"" + file_name + "\"");
    out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}

void TGraphic::LoadFromBytes(std::vector<std::uint8_t> bytes) {
    Data = std::move(bytes);
}

void TPicture::Assign(const TGraphic* graphic) {
    if (!graphic) {
        FGraphic.reset();
        return;
    }
    auto copy = std::make_unique<TGraphic>();
    copy->Data = graphic->Data;
    copy->Width = graphic->Width;
    copy->Height = graphic->Height;
    FGraphic = std::move(copy);
}

void TPicture::LoadFromFile(const std::string& file_name) {
    auto g = std::make_unique<TGraphic>();
    g->LoadFromFile(file_name);
    FGraphic = std::move(g);
}
