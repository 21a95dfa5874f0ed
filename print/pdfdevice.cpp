#include "print/pdfdevice.h"

#include <QIODevice>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qfontsubset_p.h>
#include <QtGui/private/qpagedpaintdevice_p.h>
#include <QtGui/private/qpdf_p.h>
#include <QtGui/private/qtextengine_p.h>

#include <algorithm>

// Qt's PDF engine, noting the text of every glyph drawn, font by font.
class PdfDeviceEngine : public QPdfEngine
{
public:
    QPdfEnginePrivate *state() { return static_cast<QPdfEnginePrivate *>(d_ptr.data()); }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        note(static_cast<const QTextItemInt &>(item));
        QPdfEngine::drawTextItem(p, item);
    }

    bool end() override
    {
        // The engine forgets its fonts as it ends: which glyph each character code of a
        // font stands for is read here, just before.
        drawn.clear();
        const QHash<QFontEngine::FaceId, QFontSubset *> &fonts = state()->fonts;
        for (auto font = fonts.cbegin(); font != fonts.cend(); ++font) {
            const QHash<glyph_t, QStringList> texts = m_texts.value(font.key());
            const QList<uint> &glyphs = font.value()->glyph_indices;
            QMap<uint, QStringList> &codes = drawn[int(font.value()->object_id)];
            for (qsizetype code = 1; code < glyphs.size(); ++code) {
                const auto text = texts.constFind(glyphs.at(code));
                if (text != texts.cend())
                    codes.insert(uint(code), *text);
            }
        }
        m_texts.clear();
        return QPdfEngine::end();
    }

    PdfTextMap::DrawnText drawn;

private:
    // A shaped run of text: each cluster of characters (those sharing their first glyph)
    // gives its characters to its glyphs in order, the last glyph taking what is left,
    // so that a ligature stands for all its letters and a letter with a mark of its own
    // glyph for both.
    void note(const QTextItemInt &ti)
    {
        const int glyphCount = ti.glyphs.numGlyphs;
        if (!ti.chars || !ti.logClusters || ti.num_chars <= 0 || glyphCount <= 0)
            return; // glyphs drawn without their text
        // A run split between fonts keeps the cluster numbers of the whole run.
        const int base = *std::min_element(ti.logClusters, ti.logClusters + ti.num_chars);
        QMap<int, QList<char32_t>> clusters; // first glyph -> its characters
        for (int i = 0; i < ti.num_chars; ++i) {
            const int first = ti.logClusters[i] - base;
            char32_t c = ti.chars[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < ti.num_chars && ti.chars[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(ti.chars[i], ti.chars[i + 1]);
                ++i;
            }
            clusters[first].append(c);
        }
        QHash<glyph_t, QStringList> &texts = m_texts[ti.fontEngine->faceId()];
        for (auto cluster = clusters.cbegin(); cluster != clusters.cend(); ++cluster) {
            const auto next = std::next(cluster);
            const int end = qMin(next == clusters.cend() ? glyphCount : next.key(), glyphCount);
            const QList<char32_t> &chars = cluster.value();
            qsizetype given = 0;
            for (int g = cluster.key(); g < end && given < chars.size(); ++g) {
                const qsizetype take = g + 1 == end ? chars.size() - given : 1;
                const glyph_t glyph = ti.glyphs.glyphs[g];
                const QString part = QString::fromUcs4(chars.constData() + given, take);
                given += take;
                if (glyph == 0)
                    continue; // the missing glyph stands for nothing
                QStringList &drawnFor = texts[glyph];
                if (!drawnFor.contains(part))
                    drawnFor.append(part);
            }
        }
    }

    QHash<QFontEngine::FaceId, QHash<glyph_t, QStringList>> m_texts;
};

namespace {

// The page layout of the device is the engine's.
class PageLayouts : public QPagedPaintDevicePrivate
{
public:
    QPdfEngine *engine = nullptr;

    bool setPageLayout(const QPageLayout &layout) override
    {
        engine->setPageLayout(layout);
        return pageLayout().isEquivalentTo(layout);
    }
    bool setPageSize(const QPageSize &size) override
    {
        engine->setPageSize(size);
        return pageLayout().pageSize().isEquivalentTo(size);
    }
    bool setPageOrientation(QPageLayout::Orientation orientation) override
    {
        engine->setPageOrientation(orientation);
        return pageLayout().orientation() == orientation;
    }
    bool setPageMargins(const QMarginsF &margins, QPageLayout::Unit units) override
    {
        engine->setPageMargins(margins, units);
        return pageLayout().margins() == margins && pageLayout().units() == units;
    }
    QPageLayout pageLayout() const override { return engine->pageLayout(); }
};

} // namespace

PdfDevice::PdfDevice(QIODevice *out)
    : QPagedPaintDevice(new PageLayouts)
    , m_engine(std::make_unique<PdfDeviceEngine>())
{
    static_cast<PageLayouts *>(QPagedPaintDevicePrivate::get(this))->engine = m_engine.get();
    m_engine->state()->outDevice = out;
}

PdfDevice::~PdfDevice() = default;

void PdfDevice::setResolution(int dotsPerInch)
{
    if (dotsPerInch > 0)
        m_engine->setResolution(dotsPerInch);
}

void PdfDevice::setTitle(const QString &title)
{
    m_engine->state()->title = title;
}

void PdfDevice::setCreator(const QString &creator)
{
    m_engine->state()->creator = creator;
}

bool PdfDevice::newPage()
{
    return m_engine->newPage();
}

const PdfTextMap::DrawnText &PdfDevice::drawnText() const
{
    return m_engine->drawn;
}

QPaintEngine *PdfDevice::paintEngine() const
{
    return m_engine.get();
}

int PdfDevice::metric(PaintDeviceMetric metric) const
{
    return m_engine->metric(metric);
}
