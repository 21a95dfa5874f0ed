#pragma once
// The text layer of the PDF files the program writes. A PDF gives its text back (to a
// search, a copy, a screen reader) through each font's map from glyphs to characters.
// Qt writes that map naming, for a glyph several characters share, the lowest of them:
// with CJK fonts the Kangxi radical "⾏" (U+2F8F) instead of the kanji "行" (U+884C), the
// em space instead of the ideographic space, a tab instead of a space. `corrected`
// names the character the program's text holds instead, in an update appended to the
// file, so the pages are drawn exactly as before.

#include "print/fontcmap.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>

namespace PdfTextMap {

// For each code, the characters the font (by PostScript name) draws with its glyph.
using SharedGlyphs =
    std::function<QHash<char32_t, QList<char32_t>>(const QByteArray &postscriptName, const QList<char32_t> &codes)>;

// The character to name for a glyph that the characters `sharing` share: one Shift-JIS
// holds as it is (the program's text is Shift-JIS), else one that is not a radical, a
// stroke or a control character, else any; the lowest of the best kind.
char32_t preferred(const QList<char32_t> &sharing);

// The PDF with every font's map naming the preferred characters. The bytes come back
// unchanged when no glyph needs another name, or when the file is not laid out as Qt
// writes it (then it is left as it is rather than risk breaking it).
QByteArray corrected(const QByteArray &pdf, const SharedGlyphs &fonts = FontCmap::sharedGlyphs);

} // namespace PdfTextMap
