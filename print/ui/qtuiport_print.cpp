// The preview window and the printer of the application's UI port.

#include "app/ui/qtuiport.h"

#include "print/nodeprint.h"
#include "print/reportpage.h"
#include "print/ui/printtarget.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

void QtUiPort::runPrintPreview(const ReportPainter &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPage::a4Layout());
    QPrintPreviewDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
    if (m_parent) // a page is only readable at a good size
        dialog.resize(m_parent->window()->size() * 0.95);
    // Called for the pages shown and, from the print button, for the printer chosen there.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this, &paint](QPrinter *target) {
        QString error;
        if (!drawOnPrinter(target, paint, &error) && !error.isEmpty())
            reportError(error);
    });
    dialog.exec();
}

bool drawOnPrinter(QPrinter *printer, const UiPort::ReportPainter &paint, QString *error)
{
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        return NodePrint::writePdf(paint, printer->outputFileName(), error); // the printer itself draws nothing
    return paint(printer);
}

namespace {

UiPort::PrintOutcome printOn(QPrinter &printer, const UiPort::ReportPainter &paint, UiPort &port)
{
    QString error;
    if (drawOnPrinter(&printer, paint, &error))
        return UiPort::PrintOutcome::Printed;
    port.reportError(error.isEmpty() ? QStringLiteral("プリンター %1 に印刷できませんでした").arg(printer.printerName())
                                     : error);
    return UiPort::PrintOutcome::Failed;
}

} // namespace

UiPort::PrintOutcome QtUiPort::printReport(const ReportPainter &paint, const QString &suggestedPdf)
{
    const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
    if (!installed.isNull()) {
        QPrinter printer(installed, QPrinter::HighResolution);
        return printOn(printer, paint, *this);
    }
    // No printer: the print dialog offers printing into a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(suggestedPdf);
    printer.setPageLayout(ReportPage::a4Layout());
    QPrintDialog dialog(&printer, m_parent);
    if (dialog.exec() != QDialog::Accepted || printer.outputFileName().isEmpty())
        return PrintOutcome::NothingChosen;
    return printOn(printer, paint, *this);
}
