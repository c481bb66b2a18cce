#pragma once

#include <string>
#include <vector>

#include "platform/report/report.h"

namespace testkit {

struct Word {
    std::string Text;
    double XMin, YMin, XMax, YMax;  // points from the page's top left
};

struct PdfPage {
    double Width = 0, Height = 0;
    std::vector<Word> Words;
    // The words of the page joined by blanks, in reading order.
    std::string Text() const;
    // The first word equal to text, or nullptr.
    const Word* Find(const std::string& text) const;
};

// A fresh folder under the temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const { return FDir + "/" + name; }

private:
    std::string FDir;
};

// The pages of a PDF as poppler's pdftotext reads them (the real test that the file is a readable PDF).
// Raises std::runtime_error when pdftotext is missing or cannot read the file.
std::vector<PdfPage> ReadPdf(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Runs a command given as an argument vector; returns its exit status.
int Run(const std::vector<std::string>& argv);

// A small picture encoded in the format, made with cairo (PNG) or libjpeg (JPEG).
std::string MakePng(int width, int height, unsigned rgb);
std::string MakeJpeg(int width, int height, unsigned rgb);

}  // namespace testkit
