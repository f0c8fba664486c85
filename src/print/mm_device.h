#pragma once

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <climits>
#include <memory>

class QPdfWriter;
class QSaveFile;

// What the millimetre printer prints on: a system printer (in the ui layer), a PDF file or the
// page images of the preview. A device hands out one painter for the whole job whose origin
// is the top-left corner of the printable area (the layout's paintRect) and whose units are
// device dots; the painter stays the same object across pages.

// What a device reports about itself; the printer turns it into whole millimetres.
struct TMMDeviceInfo
{
    QString sName;
    int iTreiberversion = 0;
    int iTechnologie = -1; // 0 vector plotter ... 6 display file, -1 unknown
    double dDpiX = 0;
    double dDpiY = 0;
    QPageLayout layout; // paper and printable area
    int iFarben = 0;
};

class TMMDevice
{
public:
    virtual ~TMMDevice();

    // The printers to choose from; a device that is one thing lists only itself.
    virtual QStringList PrinterNames() const { return {Info().sName}; }
    virtual int PrinterIndex() const { return 0; }
    // -1 is the system default. False when the printer cannot be chosen.
    virtual bool SelectPrinter(int index) { return index <= 0; }

    virtual TMMDeviceInfo Info() const = 0;
    // Starts a job; nullptr (and ErrorText) when it cannot start.
    virtual QPainter* BeginJob(const QString& title) = 0;
    virtual bool NewPage() = 0;
    // Ends the job; false when the output failed (ErrorText says why).
    virtual bool EndJob() = 0;
    virtual QString ErrorText() const { return fError; }

protected:
    QString fError;
};

// A PDF file, written safely: the previous file stays until the whole document is written.
class TMMPdfDevice : public TMMDevice
{
public:
    // A4 portrait without unprintable margins, at 600 dots per inch.
    explicit TMMPdfDevice(const QString& fileName);
    TMMPdfDevice(const QString& fileName, const QPageLayout& layout, int dpi);
    ~TMMPdfDevice() override;

    QString FileName() const { return fFileName; }
    int PageCount() const { return fPages; }

    TMMDeviceInfo Info() const override;
    QPainter* BeginJob(const QString& title) override;
    bool NewPage() override;
    bool EndJob() override;

private:
    QString fFileName;
    QPageLayout fLayout;
    int fDpi;
    int fPages = 0;
    std::unique_ptr<QSaveFile> fFile;
    std::unique_ptr<QPdfWriter> fWriter;
    QPainter fPainter;
};

// Pages as images of the printable area at a resolution: what the preview shows. Only the
// pages of a range are kept (all by default); the others are drawn onto a scratch image of
// one dot, so that a long job costs the memory of the pages looked at, not of all pages.
class TMMImageDevice : public TMMDevice
{
public:
    TMMImageDevice(const QPageLayout& layout, int dpi);

    void SetName(const QString& name) { fName = name; }
    int Dpi() const { return fDpi; }
    // Pages first..last (from 1) are kept.
    void SetPageRange(int first, int last);
    // The kept pages, in order.
    const QList<QImage>& Pages() const { return fPages; }
    // All pages of the last job.
    int PageCount() const { return fPageNo; }

    TMMDeviceInfo Info() const override;
    QPainter* BeginJob(const QString& title) override;
    bool NewPage() override;
    bool EndJob() override;

private:
    QImage newImage(QSize size) const;
    bool beginPage();

    QString fName;
    QPageLayout fLayout;
    int fDpi;
    int fFirst = 1;
    int fLast = INT_MAX;
    int fPageNo = 0;
    QList<QImage> fPages;
    QImage fScratch;
    QPainter fPainter;
};

// A4 portrait without margins: the paper of a device that has no other.
QPageLayout MMDefaultLayout();
