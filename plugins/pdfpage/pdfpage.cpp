// The first page of a PDF file as a picture, drawn by poppler. A module of its own, loaded
// when a PDF is first shown (tree/filepreview.cpp): poppler and the libraries it needs
// would otherwise be loaded, and their symbols bound, at every start of the program.

#include <QIODevice>
#include <QImage>
#include <QSize>

#include <poppler/qt6/poppler-qt6.h>

#include <memory>

// The page of the file opened for reading, fitted into bound (w x h); false when the file
// has no page to show.
extern "C" Q_DECL_EXPORT bool orvanePdfFirstPage(QIODevice *file, int w, int h, QImage *out)
{
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(file);
    if (!doc || doc->isLocked() || doc->numPages() < 1)
        return false;
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    std::unique_ptr<Poppler::Page> page = doc->page(0);
    if (!page)
        return false;
    const QSizeF points = page->pageSizeF();
    if (points.width() <= 0 || points.height() <= 0)
        return false;
    const double scale = qMin(w / points.width(), h / points.height());
    const double dpi = qBound(10.0, 72.0 * scale, 300.0);
    *out = page->renderToImage(dpi, dpi);
    return !out->isNull();
}
