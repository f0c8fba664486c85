/*
 * Puts the system's printers behind TMMDevice: a job runs as BeginJob, which opens fPainter on
 * fPrinter, then NewPage between pages and EndJob to finish. BeginJob and EndJob set fError when
 * they fail, and a job still open when the object is destroyed is aborted.
 */
#include "print/ui/mm_system_printer.h"

#include "frame/log.h"

#include <QPrinterInfo>

TMMSystemPrinter::TMMSystemPrinter() : fPrinter(QPrinter::HighResolution)
{
    const QString standard = QPrinterInfo::defaultPrinterName();
    if (!standard.isEmpty())
        fPrinter.setPrinterName(standard);
}

TMMSystemPrinter::~TMMSystemPrinter()
{
    // A job still open is aborted before its painter is ended.
    if (fPainter.isActive()) {
        fPrinter.abort();
        fPainter.end();
    }
}

QStringList TMMSystemPrinter::PrinterNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

int TMMSystemPrinter::PrinterIndex() const
{
    // -1 when the current printer is not in the list.
    const int i = int(PrinterNames().indexOf(fPrinter.printerName()));
    return i;
}

bool TMMSystemPrinter::SelectPrinter(int index)
{
    const QStringList names = PrinterNames();
    // An index out of range, -1 among them, selects the system default printer.
    const QString name =
        index >= 0 && index < names.size() ? names.at(index) : QPrinterInfo::defaultPrinterName();
    // With no default printer, only a request for index -1 counts as a success.
    if (name.isEmpty())
        return index == -1;
    fPrinter.setPrinterName(name);
    return fPrinter.isValid();
}

TMMDeviceInfo TMMSystemPrinter::Info() const
{
    TMMDeviceInfo info;
    info.sName = fPrinter.printerName();
    info.iTechnologie = 2;
    info.dDpiX = fPrinter.resolution();
    info.dDpiY = fPrinter.resolution();
    info.layout = fPrinter.pageLayout();
    // 1 << 24 colours for colour mode, otherwise 2.
    info.iFarben = fPrinter.colorMode() == QPrinter::Color ? 1 << 24 : 2;
    return info;
}

QPainter* TMMSystemPrinter::BeginJob(const QString& title)
{
    fError.clear();
    if (fPrinter.printerName().isEmpty()) {
        fError = QStringLiteral("Es ist kein Drucker verfügbar.");
        return nullptr;
    }
    fPrinter.setDocName(title);
    if (!fPainter.begin(&fPrinter)) {
        fError = QStringLiteral("Der Drucker \"%1\" kann nicht drucken.").arg(fPrinter.printerName());
        return nullptr;
    }
    return &fPainter;
}

bool TMMSystemPrinter::NewPage()
{
    // False while no job is open.
    return fPainter.isActive() && fPrinter.newPage();
}

bool TMMSystemPrinter::EndJob()
{
    if (!fPainter.isActive())
        return false;
    if (!fPainter.end()) {
        fError = QStringLiteral("Der Druck auf \"%1\" ist fehlgeschlagen.").arg(fPrinter.printerName());
        return false;
    }
    return true;
}
