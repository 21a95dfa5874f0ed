/*
 * Looks up a PostScript name through fontconfig to find a font file and face index, opens that
 * face with FreeType under its Unicode map, and groups characters by the glyph they map to. The
 * FreeType library and face exist only for one sharedGlyphs call and are released before it
 * returns.
 */
#include "print/fontcmap.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace FontCmap {

namespace {

// Where fontconfig says the face lives: the file path and the face number inside it, in the form
// FT_New_Face takes.
struct FontFace {
    QByteArray file;
    int index = 0;
};

// The font file and face fontconfig knows under this PostScript name.
bool findFace(const QByteArray &postscriptName, FontFace *face)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8 *>(postscriptName.constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    bool found = false;
    if (fonts) {
        // The first listed font that has a file wins; a font without a file is skipped, and the
        // loop stops once found is set.
        for (int i = 0; i < fonts->nfont && !found; ++i) {
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            face->file = QByteArray(reinterpret_cast<const char *>(file));
            face->index = index & 0xFFFF; // the upper half names an instance of a variable font
            found = true;
        }
        // Each fontconfig object made above is released on every path, whether a face was found or
        // not.
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

QHash<char32_t, QList<char32_t>> sharedGlyphs(const QByteArray &postscriptName, const QList<char32_t> &codes)
{
    QHash<char32_t, QList<char32_t>> result;
    FontFace where;
    if (codes.isEmpty() || !findFace(postscriptName, &where))
        return result;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return result;
    FT_Face face = nullptr;
    if (FT_New_Face(library, where.file.constData(), where.index, &face) == 0) {
        // Without a Unicode map no code can be looked up, so the result stays empty.
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
            QHash<FT_UInt, QList<char32_t>> byGlyph;
            for (char32_t code : codes) {
                const FT_UInt glyph = FT_Get_Char_Index(face, code);
                // Glyph 0 is the missing glyph, so a code the font does not draw is kept out of
                // byGlyph here and out of result below.
                if (glyph != 0)
                    byGlyph.insert(glyph, {});
            }
            // One pass over the whole map collects every character of those glyphs.
            FT_UInt glyph = 0;
            // FreeType walks the map in ascending character order, which keeps each list
            // ascending, and the walk ends when it yields glyph 0. For example, with codes {B},
            // where A < B both map to glyph g, byGlyph[g] becomes {A, B} and result[B] = {A, B}.
            for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph)) {
                const auto it = byGlyph.find(glyph);
                if (it != byGlyph.end())
                    it->append(char32_t(c));
            }
            // A code listed twice gets the same list inserted again, so duplicates in codes are
            // harmless.
            for (char32_t code : codes) {
                const FT_UInt g = FT_Get_Char_Index(face, code);
                if (g != 0)
                    result.insert(code, byGlyph.value(g));
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return result;
}

} // namespace FontCmap
