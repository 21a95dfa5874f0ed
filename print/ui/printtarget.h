#pragma once
// Drawing a report on a printer the user chose. A printer that prints into a PDF file (the
// print dialog's "print to file", also from the preview window's print button) would write
// the file page by page as it draws, with Qt's own text layer; the report goes into that
// file through NodePrint::writePdf instead, whole and atomically like every other file, so
// that a failure or a kill never leaves half a PDF where the user's file was, and with the
// text layer every PDF of the program has.

#include "base/uiport.h"

#include <QString>

class QPrinter;

// True when drawn (or written); false with a sentence in *error when the PDF file could not
// be written, with *error empty when drawing on a real printer failed.
bool drawOnPrinter(QPrinter *printer, const UiPort::ReportPainter &paint, QString *error);
