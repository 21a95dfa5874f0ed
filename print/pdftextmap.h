#pragma once
// The text layer of the PDF files the program writes. A PDF gives its text back (to a
// search, a copy, a screen reader) through each font's map from glyphs (character
// codes) to text. Qt writes that map from the font's own character map alone: a glyph
// the shaper substituted is left out, and so is one for a character beyond U+FFFF; a
// glyph several characters share is named after the lowest of them (the Kangxi radical
// "⾏" (U+2F8F) instead of the kanji "行" (U+884C), the em space instead of the
// ideographic space). `corrected` names every glyph after the text it was drawn for
// (noted by PdfDevice while drawing), in an update appended to the file, so the pages
// are drawn exactly as before.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

namespace PdfTextMap {

// For each font of a PDF file (by the object number of its font dictionary), the texts
// each of its character codes was drawn for, in the order first drawn.
using DrawnText = QHash<int, QMap<uint, QStringList>>;

// The character to name for a glyph that the characters `sharing` share: one Shift-JIS
// holds as it is (the program's text is Shift-JIS), else one that is not a radical, a
// stroke or a control character, else any; the lowest of the best kind.
char32_t preferred(const QList<char32_t> &sharing);

// The text to name a glyph drawn for each of `drawnFor` (in the order first drawn): the
// one text; of single characters the preferred; else the first drawn.
QString named(const QStringList &drawnFor);

// The PDF with every font's map naming the text each code was drawn for. The bytes come
// back unchanged when no code needs another name, or when the file is not laid out as
// Qt writes it (then it is left as it is rather than risk breaking it).
QByteArray corrected(const QByteArray &pdf, const DrawnText &drawn);

} // namespace PdfTextMap
