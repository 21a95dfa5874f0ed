#pragma once
// The character map of an installed font, looked up by the PostScript name a PDF gives
// it: which characters the font draws with one and the same glyph. CJK fonts draw many
// kanji with the glyph of the matching radical ("行" and "⾏") and some punctuation with
// the glyph of a look-alike (the ideographic space and the em space).

#include <QByteArray>
#include <QHash>
#include <QList>

namespace FontCmap {

// For each of `codes`, every character the font maps to the same glyph, itself
// included, in ascending order; a code the font does not map is left out. Empty when
// no installed font has that PostScript name.
QHash<char32_t, QList<char32_t>> sharedGlyphs(const QByteArray &postscriptName, const QList<char32_t> &codes);

} // namespace FontCmap
