/*
 * Runs poppler's command-line tools as child processes and parses their standard output into page
 * counts, text, word boxes, picture counts and rendered pages. Each call starts a new process and
 * waits up to 60 seconds. When a tool is missing or fails, the output is empty, which shows as -1,
 * an empty string or list, a zero count or a null image.
 */
#include "support/pdftext.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace PdfText {

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

int pageCount(const QString &pdfPath)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(run(QStringLiteral("pdfinfo"), {pdfPath}));
    // MultilineOption lets ^ match at each line start, so a line such as "Pages: 3" is found
    // anywhere in pdfinfo's output.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString text(const QString &pdfPath, int page)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // "-f n -l n" limits the output to page n, and the final "-" sends the text to standard
    // output.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdfPath << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

QStringList lines(const QString &pdfPath)
{
    QStringList out;
    for (const QString &line : text(pdfPath).split(u'\n')) {
        // Trimming also drops the form feed that pdftotext puts between pages, so page breaks
        // leave no empty entries.
        if (!line.trimmed().isEmpty())
            out.append(line.trimmed());
    }
    return out;
}

QList<Word> words(const QString &pdfPath)
{
    QList<Word> out;
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                          QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")}));
    // Boxes come in points; at 25.4 / 72 mm per point, an xMin of 72 becomes 25.4 mm.
    constexpr double mmPerPoint = 25.4 / 72.0;
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            // Each word takes the number of the page element opened last, so the words of the
            // first page get 1.
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double x0 = a.value(QLatin1String("xMin")).toDouble(), y0 = a.value(QLatin1String("yMin")).toDouble();
            const double x1 = a.value(QLatin1String("xMax")).toDouble(), y1 = a.value(QLatin1String("yMax")).toDouble();
            out.append(Word{page, xml.readElementText(),
                            QRectF(QPointF(x0 * mmPerPoint, y0 * mmPerPoint), QPointF(x1 * mmPerPoint, y1 * mmPerPoint))});
        }
    }
    return out;
}

Images images(const QString &pdfPath)
{
    Images result;
    // After two heading lines, one line per picture: page num type width height ...
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}).split(u'\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines.at(i).split(u' ', Qt::SkipEmptyParts);
        // A row needs five columns and "image" as its type, e.g. "1 0 image 2 2 rgb ..." counts
        // and, being the first, sets firstSize to 2 x 2.
        if (cols.size() < 5 || cols.at(2) != QLatin1String("image"))
            continue;
        if (result.count++ == 0)
            result.firstSize = QSize(cols.at(3).toInt(), cols.at(4).toInt());
    }
    return result;
}

QImage renderPage(const QString &pdfPath, int page, int dpi)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdfPath});
    p.waitForFinished(60000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

} // namespace PdfText
