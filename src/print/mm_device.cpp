/*
 * Implements two devices the millimetre printer draws on without a system printer: a PDF file and
 * the preview's page images. Both follow one job cycle. BeginJob clears fError and hands out the
 * device's single QPainter, NewPage ends one page and starts the next, and EndJob finishes; a
 * failure leaves its text in fError for ErrorText. The PDF device writes through a QSaveFile, so
 * the target file changes only when EndJob commits a complete document. The image device keeps an
 * image only for pages in the chosen range and draws every other page onto a scratch image.
 */
#include "print/mm_device.h"

#include "frame/log.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

TMMDevice::~TMMDevice() = default;

QPageLayout MMDefaultLayout()
{
    // Zero margins make the paintRect the whole sheet, so the printer treats all of A4 as
    // printable.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// ---- PDF ----------------------------------------------------------------------------------

TMMPdfDevice::TMMPdfDevice(const QString& fileName) : TMMPdfDevice(fileName, MMDefaultLayout(), 600) {}

TMMPdfDevice::TMMPdfDevice(const QString& fileName, const QPageLayout& layout, int dpi)
    : fFileName(fileName), fLayout(layout), fDpi(dpi > 0 ? dpi : 600)
{
}

TMMPdfDevice::~TMMPdfDevice()
{
    // A job that was never ended leaves the previous file as it was.
    if (fPainter.isActive())
        fPainter.end();
    // The writer holds a pointer to fFile, so it is destroyed first; cancelWriting then drops the
    // temporary data.
    fWriter.reset();
    if (fFile)
        fFile->cancelWriting();
}

TMMDeviceInfo TMMPdfDevice::Info() const
{
    TMMDeviceInfo info;
    info.sName = QStringLiteral("PDF");
    // The printer's technology table names index 5 "Metafile".
    info.iTechnologie = 5;
    info.dDpiX = fDpi;
    info.dDpiY = fDpi;
    info.layout = fLayout;
    // 1 << 24 is 16777216 colours, the count of 24-bit RGB.
    info.iFarben = 1 << 24;
    return info;
}

QPainter* TMMPdfDevice::BeginJob(const QString& title)
{
    // Both are reset on every call, so a second job on the same device does not inherit the last
    // error or page count.
    fError.clear();
    fPages = 0;
    if (fFileName.isEmpty()) {
        fError = QStringLiteral("Es ist keine PDF-Datei angegeben.");
        return nullptr;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    fFile = std::make_unique<QSaveFile>(fFileName);
    if (!fFile->open(QIODevice::WriteOnly)) {
        fError = QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: %2")
                     .arg(fFileName, fFile->errorString());
        fFile.reset();
        return nullptr;
    }
    // The writer writes into the save file, not into the path, so commit alone decides whether the
    // file changes.
    fWriter = std::make_unique<QPdfWriter>(fFile.get());
    fWriter->setTitle(title);
    fWriter->setCreator(QStringLiteral("Drenova"));
    fWriter->setResolution(fDpi);
    fWriter->setPageLayout(fLayout);
    // On failure the objects are undone in reverse order of creation.
    if (!fPainter.begin(fWriter.get())) {
        fError = QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden.").arg(fFileName);
        fWriter.reset();
        fFile->cancelWriting();
        fFile.reset();
        return nullptr;
    }
    // The first page exists as soon as the painter has begun; NewPage counts each further one.
    fPages = 1;
    return &fPainter;
}

bool TMMPdfDevice::NewPage()
{
    // Without a running job nothing happens and the page count stays as it is.
    if (!fWriter || !fPainter.isActive())
        return false;
    if (!fWriter->newPage())
        return false;
    ++fPages;
    return true;
}

bool TMMPdfDevice::EndJob()
{
    if (!fWriter)
        return false;
    // Ending the painter and destroying the writer completes the PDF data. Commit is only tried
    // when painting succeeded; otherwise the write is cancelled and the old file stays.
    const bool painted = fPainter.end();
    fWriter.reset(); // flushes the document into the file
    const bool committed = painted && fFile->commit();
    if (!committed) {
        fError = QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: %2")
                     .arg(fFileName, fFile->errorString());
        fFile->cancelWriting();
    }
    fFile.reset();
    return committed;
}

// ---- page images ------------------------------------------------------------------------------

TMMImageDevice::TMMImageDevice(const QPageLayout& layout, int dpi)
    : fName(QStringLiteral("Vorschau")), fLayout(layout), fDpi(dpi > 0 ? dpi : 96)
{
}

TMMDeviceInfo TMMImageDevice::Info() const
{
    TMMDeviceInfo info;
    info.sName = fName;
    info.iTechnologie = 1;
    info.dDpiX = fDpi;
    info.dDpiY = fDpi;
    info.layout = fLayout;
    info.iFarben = 1 << 24;
    return info;
}

void TMMImageDevice::SetPageRange(int first, int last)
{
    // Both ends are clamped: (0, -3) gives pages 1..1, and (3, 2) gives 3..3.
    fFirst = std::max(1, first);
    fLast = std::max(fFirst, last);
}

QImage TMMImageDevice::newImage(QSize size) const
{
    // A zero size becomes 1 x 1, so the painter always gets a valid image to begin on.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The resolution makes point sizes of fonts come out right.
    const int dpm = qRound(fDpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

bool TMMImageDevice::beginPage()
{
    // The painter works on the last image of the list; it is ended before the list grows.
    if (fPageNo >= fFirst && fPageNo <= fLast) {
        // A kept page covers only the printable area, so the painter's origin is the paintRect's
        // top-left corner.
        fPages.append(newImage(fLayout.paintRectPixels(fDpi).size()));
        return fPainter.begin(&fPages.last());
    }
    // Pages outside the range are still painted, but onto fScratch, which is overwritten by the
    // next such page.
    return fPainter.begin(&fScratch);
}

QPainter* TMMImageDevice::BeginJob(const QString& /*title*/)
{
    fError.clear();
    fPages.clear();
    fScratch = newImage(QSize(1, 1));
    // fPageNo counts every page of the job, kept or not; PageCount reports it.
    fPageNo = 1;
    if (!beginPage()) {
        fError = QStringLiteral("Die Vorschau kann nicht gezeichnet werden.");
        fPages.clear();
        return nullptr;
    }
    return &fPainter;
}

bool TMMImageDevice::NewPage()
{
    if (!fPainter.isActive())
        return false;
    fPainter.end();
    // With range 2..3, page 4 starts here and goes to the scratch image.
    ++fPageNo;
    return beginPage();
}

bool TMMImageDevice::EndJob()
{
    // False when no painter is active, for instance after a failed BeginJob or NewPage.
    return fPainter.isActive() && fPainter.end();
}
