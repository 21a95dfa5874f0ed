#pragma once
// The paint device every PDF file of the program is drawn on: Qt's own PDF engine, as
// QPdfWriter drives it, that also notes for each glyph it embeds the text it was drawn
// for. Qt names a glyph in a font's character map only where the font's own map leads
// some code point below U+10000 to it, and then after the lowest such code point. So
// the glyphs the shaper puts in are left unnamed: the Latin-style digits that CJK fonts
// substitute for the plain ones in Latin text (their "locl" feature; no code point
// leads to those glyphs), ligatures such as "ffi". Characters beyond the basic plane
// are left unnamed too, and a kanji that shares its glyph with a radical is named after
// the radical. What is noted here lets PdfTextMap::corrected name every glyph after
// the text it stands for.
//
// The engine's glyph and font records are Qt's private API: the program holds only for
// the Qt it was built against (the package depends on exactly that version).

#include "print/pdftextmap.h"

#include <QPagedPaintDevice>
#include <QString>

#include <memory>

class QIODevice;
class PdfDeviceEngine;

class PdfDevice : public QPagedPaintDevice
{
public:
    // Writes the file into `out`, which stays open and owned by the caller.
    explicit PdfDevice(QIODevice *out);
    ~PdfDevice() override;

    void setResolution(int dotsPerInch);
    void setTitle(const QString &title);
    void setCreator(const QString &creator);

    bool newPage() override;

    // Once the painter has ended: for each font of the file, the texts each of its
    // character codes was drawn for.
    const PdfTextMap::DrawnText &drawnText() const;

protected:
    QPaintEngine *paintEngine() const override;
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PdfDeviceEngine> m_engine;
};
