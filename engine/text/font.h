#pragma once
// A TrueType font rasterised once into an atlas image: white glyphs whose alpha is the
// coverage, baked at a small and a large size so text stays crisp from 20 to 120 px.
// Metrics are per pixel of font size (em), so layout multiplies by the size it wants.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/image.h"
#include "engine/core/math.h"

namespace eng {

struct Glyph {
    Vec2 offset0{0, 0}; // quad corners relative to the pen on the baseline, y down (em)
    Vec2 offset1{0, 0};
    Vec2 uv0{0, 0}, uv1{0, 0};
    float advance = 0; // em
    int index = 0;     // the font's glyph index (kerning)
    bool empty = true; // nothing to draw (space)
};

struct FontDef {
    std::vector<float> bakeSizes{40, 96}; // pixels per em of each baked copy, ascending
    int atlasWidth = 1024;
    int padding = 2; // pixels around each glyph, so linear filtering never bleeds
};

class Font {
  public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a .ttf file; on failure logs and leaves the font empty (texts draw nothing).
    bool loadFile(const std::string& path, const FontDef& def = {});
    bool loadMemory(std::vector<unsigned char> ttf, const FontDef& def = {});
    bool loaded() const { return !bakes_.empty(); }

    // The game's font (assets/Fonts/DejaVuSans-Bold.ttf), loaded on first use.
    static Font& defaultFont();

    const Image& atlas() const { return atlas_; }
    float ascent() const { return ascent_; }   // em, above the baseline (positive)
    float descent() const { return descent_; } // em, below the baseline (positive)
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }

    // The glyph of a code point from the copy baked nearest above pixelSize; characters
    // the font lacks give the fallback box. Null only when nothing is loaded.
    const Glyph* glyph(char32_t cp, float pixelSize) const;
    bool hasGlyph(char32_t cp) const { return index_.count(cp) != 0; }
    // Extra advance between two glyphs (em), usually negative.
    float kerning(const Glyph& left, const Glyph& right) const;
    // Which baked copy glyph() draws from for pixelSize.
    int bakeFor(float pixelSize) const;

  private:
    struct Impl;
    struct Bake {
        float size;
        std::vector<Glyph> glyphs; // parallel to codepoints_
    };

    std::unique_ptr<Impl> impl_;
    Image atlas_;
    std::vector<char32_t> codepoints_;
    std::unordered_map<char32_t, int> index_;
    std::vector<Bake> bakes_;
    int fallback_ = 0;
    float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 0;
};

} // namespace eng
