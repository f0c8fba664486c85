/*
 * Lays out print content in millimetres and sends it to one of several targets: the device job's
 * painter (ciZielDrucker), the preview image fImage, or plain text lines in fRichEdit
 * (ciZielTextZeilen). Positions are millimetres from the left and top margin. PixelX and PixelY
 * turn them into device dots, using the device's resolution less its unprintable margin, or into
 * preview pixels, using ZoomScreen plus the shadow offset. The vertical position runs on across
 * pages: page n spans (n - 1) * fRestHoeheMM to n * fRestHoeheMM, and SetAktSeite moves that
 * window. A job runs SetDevice, BeginDruckImage, Initialize, the drawing calls and EndDruckImage;
 * PrintJob wraps these steps. LoadPaper reads a paper description and draws its sections.
 */
#include "print/mm_printer.h"

#include "frame/conversions.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "frame/messages.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

// A y equal to the page end, give or take 1e-6 from summed line advances, still counts as on the
// page.
constexpr double crPageEpsilon = 1e-6; // positions summed from advances stay on their page

QColor toQColor(quint32 c)
{
    // Only the low 24 bits reach ColorToQColor; the top byte is dropped.
    return ColorToQColor(c & 0xFFFFFFu);
}

Qt::PenStyle qtPenStyle(TPenStyle style)
{
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    case psSolid:
    // psInsideFrame is drawn as an ordinary solid line, without an inset.
    case psInsideFrame:
        return Qt::SolidLine;
    }
    // Reached only for values outside the listed enumerators.
    return Qt::SolidLine;
}

Qt::BrushStyle qtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case bsSolid:
        return Qt::SolidPattern;
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

bool isScreen(int ziel)
{
    // Both image targets draw onto fImage; painterFor relies on this test.
    return ziel == ciZielBild || ziel == ciZielBildText;
}

// A number of a paper description: point or comma as decimal separator.
double paperNumber(const QString& text, double def)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return def;
    // "2,5" and "2.5" both give 2.5; text that is not a number, or an infinite or NaN value, gives
    // def.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : def;
}

int paperInt(const QString& text, int def)
{
    return StringToInteger(text, def);
}

QString field(const QStringList& fields, int i)
{
    // A missing field is an empty string, which paperNumber and paperInt turn into their defaults.
    return i < fields.size() ? fields.at(i) : QString();
}

// The font a text is written in on a target.
QFont makeFont(const QString& name, TFontStyles style)
{
    // No size is set here; drawText sets points for the printer and pixels for the preview.
    QFont font(name);
    font.setBold((style & fsBold) != 0);
    font.setItalic((style & fsItalic) != 0);
    font.setUnderline((style & fsUnderline) != 0);
    font.setStrikeOut((style & fsStrikeOut) != 0);
    return font;
}

} // namespace

int MMRound(double value)
{
    // NaN and infinity map to 0 rather than to an undefined conversion.
    if (!std::isfinite(value))
        return 0;
    // Far outside any page: clamp instead of overflowing the integer.
    const double clamped = std::clamp(value, -1.0e9, 1.0e9);
    // nearbyint follows the current rounding mode; under the default mode halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(clamped));
}

TMMPrinter::TMMPrinter()
{
    fFont = QGuiApplication::font();
    // A font sized in pixels reports a point size of -1, so it falls back to 10 pt.
    if (fFont.pointSizeF() <= 0)
        fFont.setPointSizeF(10);
}

TMMPrinter::~TMMPrinter()
{
    // An unfinished job is ended, so the device can complete or cancel its output.
    if (fPainter && fDevice)
        fDevice->EndJob();
}

// ---- settings ---------------------------------------------------------------------------------

void TMMPrinter::SetShowRand(bool show)
{
    fShowRand = show;
    // The shadow is drawn only beside the margin frame, so hiding the margin hides the shadow too.
    if (!show)
        SetShowShadow(false);
}

void TMMPrinter::SetShowShadow(bool show)
{
    fShowShadow = show;
    // The 10-pixel offsets shift every preview mapping in PixelX and PixelY and widen the image in
    // LoadPaper.
    BildSchirm.ShadowOffsetX = show ? 10 : 0;
    BildSchirm.ShadowOffsetY = show ? 10 : 0;
}

void TMMPrinter::SetAbstandUnten(double mm)
{
    // A negative or non-finite distance becomes 0.
    fAbstandUnten = mm < 0 || !std::isfinite(mm) ? 0 : mm;
}

void TMMPrinter::SetAktSeite(int n)
{
    if (n < 1)
        n = 1;
    // Setting the current page again changes nothing and asks the device for no extra page.
    if (n == fAktSeite)
        return;
    fAktSeite = n;
    fSeitenZahl = std::max(fSeitenZahl, n);
    // With fRestHoeheMM 250, page 3 covers 500 to 750 mm, and PosY moves to 500.
    fAktPageMinMM = (n - 1) * fRestHoeheMM;
    fAktPageMaxMM = n * fRestHoeheMM;
    PosY = fAktPageMinMM;
    // The device is asked for a page only while a job runs and NewPageAllowed is set; a refusal is
    // logged but the window still moves.
    if (fPainter && NewPageAllowed && fDevice && !fDevice->NewPage())
        Prot0(QStringLiteral("Neue Druckseite %d nicht begonnen"), {n}, esErr);
}

bool TMMPrinter::InPageWindow(double y) const
{
    // The lower bound is exclusive, so a y exactly at a page start belongs to the page before.
    // With a window of 0..250 and fAbstandUnten 10, y 240 is inside and 241 is not.
    return y > fAktPageMinMM + crPageEpsilon && y <= fAktPageMaxMM - fAbstandUnten + crPageEpsilon;
}

void TMMPrinter::SetFont(const QFont& font, quint32 color)
{
    fFont = font;
    if (fFont.pointSizeF() <= 0)
        fFont.setPointSizeF(10);
    fFontColor = color;
}

// ---- printer -----------------------------------------------------------------------------------

void TMMPrinter::SetDevice(TMMDevice* device)
{
    fDevice = device;
    // A new device brings its own paper, so the printer data is read again.
    fPrinterSelected = device ? device->PrinterIndex() : -1;
    ReadDruckerInfo();
}

QStringList TMMPrinter::PrinterNames() const
{
    return fDevice ? fDevice->PrinterNames() : QStringList();
}

void TMMPrinter::SetPrinterSelected(int index)
{
    // An index outside the device's list becomes -1, the system default.
    if (index < -1 || index >= PrinterNames().size())
        index = -1;
    fPrinterSelected = index;
    // A refusal is logged, but the index stays stored and the printer data is re-read.
    if (fDevice && !fDevice->SelectPrinter(index))
        Prot0(QStringLiteral("Drucker %d nicht wählbar"), {index}, esErr);
    ReadDruckerInfo();
}

TDrucker TMMPrinter::DruckerFromInfo(const TMMDeviceInfo& info)
{
    // Indexed by iTechnologie from 0 to 6; any other value leaves Technologie empty.
    static const char* const technologie[] = {"Vector plotter", "Raster display",   "Raster printer",
                                              "Raster camera",  "Character stream", "Metafile",
                                              "Display file"};
    TDrucker d;
    d.Name = info.sName;
    d.Treiberversion = info.iTreiberversion;
    if (info.iTechnologie >= 0 && info.iTechnologie <= 6)
        d.Technologie = QString::fromLatin1(technologie[info.iTechnologie]);
    d.DeviceCapsX = info.dDpiX;
    d.DeviceCapsY = info.dDpiY;
    d.Farben = info.iFarben;

    const double dpiX = info.dDpiX;
    const double dpiY = info.dDpiY;
    // Both pixel rectangles use the rounded horizontal resolution; dpiY is used only to convert
    // vertical dots.
    const QRect full = dpiX > 0 ? info.layout.fullRectPixels(MMRound(dpiX)) : QRect();
    const QRect paint = dpiX > 0 ? info.layout.paintRectPixels(MMRound(dpiX)) : QRect();
    // Dots divided by dpi give inches, and crMMProZoll turns inches into millimetres, rounded to
    // whole millimetres.
    auto mmX = [dpiX](int dots) { return dpiX > 0 ? MMRound(dots / dpiX * crMMProZoll) : 0; };
    auto mmY = [dpiY](int dots) { return dpiY > 0 ? MMRound(dots / dpiY * crMMProZoll) : 0; };
    d.HorSize = mmX(full.width());
    d.VertSize = mmY(full.height());
    d.RandFreiLinksMM = mmX(paint.left());
    d.RandFreiObenMM = mmY(paint.top());
    d.RestFreiBreiteMM = mmX(paint.width());
    d.RestFreiHoeheMM = mmY(paint.height());
    // The right and bottom margins are the remainders, so margin plus printable part plus margin
    // adds up to the paper size exactly.
    d.RandFreiRechtsMM = d.HorSize - d.RestFreiBreiteMM - d.RandFreiLinksMM;
    d.RandFreiUntenMM = d.VertSize - d.RestFreiHoeheMM - d.RandFreiObenMM;
    return d;
}

void TMMPrinter::ReadDruckerInfo()
{
    if (!fDevice) {
        // Without a printer the whole paper counts as printable; sizes stay as they are.
        fDrucker = TDrucker();
        fDrucker.RestFreiBreiteMM = PapierBreiteMM;
        fDrucker.RestFreiHoeheMM = PapierHoeheMM;
        return;
    }
    fDrucker = DruckerFromInfo(fDevice->Info());
    // The paper size is taken from the device only when it reports both sides; otherwise the
    // loaded paper stays.
    if (fDrucker.HorSize > 0 && fDrucker.VertSize > 0) {
        PapierBreiteMM = fDrucker.HorSize;
        PapierHoeheMM = fDrucker.VertSize;
    } else {
        Prot0(QStringLiteral("Drucker %s meldet keine Papiergröße"), {fDrucker.Name}, esErr);
        fDrucker.RestFreiBreiteMM = PapierBreiteMM;
        fDrucker.RestFreiHoeheMM = PapierHoeheMM;
    }
}

bool TMMPrinter::BeginDruckImage()
{
    // A second call while a job runs keeps that job instead of starting another.
    if (fPainter)
        return true;
    if (!fDevice) {
        MeldungProt0(QStringLiteral("Es ist kein Drucker verfügbar."), mtFehler);
        return false;
    }
    fPainter = fDevice->BeginJob(PrintTitle);
    if (!fPainter) {
        const QString error = fDevice->ErrorText();
        MeldungProt0(error.isEmpty() ? QStringLiteral("Der Druck kann nicht beginnen.") : error, mtFehler);
        return false;
    }
    // The printer data is read again once the job runs, so the mapping uses the job device's
    // margins.
    ReadDruckerInfo();
    Prot0(QStringLiteral("Druck %s auf %s begonnen"), {PrintTitle, fDrucker.Name}, esDebug);
    return true;
}

bool TMMPrinter::EndDruckImage()
{
    if (!fPainter || !fDevice)
        return false;
    // The painter is cleared before EndJob, so even a failed end leaves no dangling painter
    // behind.
    fPainter = nullptr;
    if (!fDevice->EndJob()) {
        const QString error = fDevice->ErrorText();
        MeldungProt0(error.isEmpty() ? QStringLiteral("Der Druck ist fehlgeschlagen.") : error, mtFehler);
        return false;
    }
    Prot0(QStringLiteral("Druck %s beendet, %d Seiten"), {PrintTitle, fSeitenZahl}, esDebug);
    return true;
}

bool TMMPrinter::PrintJob(TMMDevice& device, const TMMPrintJob& job)
{
    // Refused while another job is running, because the job painter is shared.
    if (fPainter)
        return false;
    TMMDevice* previous = fDevice;
    SetDevice(&device);
    bool ok = BeginDruckImage();
    if (ok) {
        // Initialize resets the position and page window; the page count starts at 1.
        fSeitenZahl = 1;
        Initialize();
        if (job)
            job(*this);
        ok = EndDruckImage();
    }
    // The previous device is restored without SetDevice, so fDrucker and the paper sizes stay
    // those of the job's device.
    fDevice = previous;
    return ok;
}

// ---- preview ------------------------------------------------------------------------------

void TMMPrinter::Initialize()
{
    PosX = 0;
    PosY = 0;
    fAktPageMinMM = 0;
    fAktPageMaxMM = fRestHoeheMM;
    fAktSeite = 1;
    // The image's resolution becomes the preview's DeviceCaps, which drawText uses to size fonts.
    if (fImage) {
        const double dpm = double(fImage->dotsPerMeterX());
        if (fImage->dotsPerMeterX() > 0) {
            BildSchirm.DeviceCapsX = dpm * 0.0254;
            BildSchirm.DeviceCapsY = fImage->dotsPerMeterY() * 0.0254;
        }
        // The image shows the whole paper when the margin is shown, otherwise only the area inside
        // the margins; for example, 190 mm at ZoomScreen 4 gives 760 pixels.
        const double w = fShowRand ? PapierBreiteMM : fRestBreiteMM;
        const double h = fShowRand ? PapierHoeheMM : fRestHoeheMM;
        QImage sized(std::max(1, MMRound(ZoomScreen * w)), std::max(1, MMRound(ZoomScreen * h)),
                     QImage::Format_RGB32);
        sized.setDotsPerMeterX(fImage->dotsPerMeterX());
        sized.setDotsPerMeterY(fImage->dotsPerMeterY());
        sized.fill(Qt::white);
        *fImage = sized;
    }
}

void TMMPrinter::PaintImage()
{
    // Draws the sheet under the preview: a grey backdrop, the shadow, the paper, and either the
    // printer's printable area with the usable area, or the usable area alone.
    if (!fImage || fImage->isNull())
        return;
    QPainter p(fImage);
    const double zoom = ZoomScreen;
    const int w = MMRound(zoom * PapierBreiteMM);
    const int h = MMRound(zoom * PapierHoeheMM);
    const int offX = BildSchirm.ShadowOffsetX;
    const int offY = BildSchirm.ShadowOffsetY;

    const QColor grey(128, 128, 128);
    // The backdrop covers the paper plus one shadow offset on each side.
    drawRectangle(p, 0, 0, w + 2 * offX, h + 2 * offY, QPen(grey, 1), QBrush(grey), false);
    if (offX > 0 && offY > 0) {
        p.setPen(QPen(toQColor(BildSchirm.ShadowColor), 2));
        // The shadow lines run along the right and bottom edges, starting 4 pixels in from the
        // corner.
        p.drawLine(w + offX + 1, offY + 4, w + offX + 1, h + offY + 1);
        p.drawLine(offX + 4, h + offY + 1, w + offX + 1, h + offY + 1);
    }
    drawRectangle(p, offX, offY, offX + w, offY + h, QPen(toQColor(BildSchirm.RandPenColor), 1),
                  QBrush(toQColor(BildSchirm.RandBrushColor)), false);
    if (fShowRand) {
        const int l = offX + MMRound(zoom * fDrucker.RandFreiLinksMM);
        const int t = offY + MMRound(zoom * fDrucker.RandFreiObenMM);
        drawRectangle(p, l, t, l + MMRound(zoom * fDrucker.RestFreiBreiteMM),
                      t + MMRound(zoom * fDrucker.RestFreiHoeheMM),
                      QPen(toQColor(BildSchirm.BadRandPenColor), 1),
                      QBrush(toQColor(BildSchirm.BadRandBrushColor)), false);
        // The usable area starts at the larger of the paper margin and the printer's unprintable
        // margin; the -1 here and the +2 below widen the frame by one pixel on each side.
        const int left = offX + MMRound(zoom * std::max(RandLinksMM, fDrucker.RandFreiLinksMM)) - 1;
        const int top = offY + MMRound(zoom * std::max(RandObenMM, fDrucker.RandFreiObenMM)) - 1;
        // The width is the usable width when the paper's right margin covers the printer's
        // unprintable one; otherwise it is the printer's printable width.
        const int width = RandRechtsMM >= fDrucker.RandFreiRechtsMM
                              ? MMRound(zoom * fRestBreiteMM) + 2
                              : MMRound(zoom * fDrucker.RestFreiBreiteMM) + 2;
        const int height = RandUntenMM >= fDrucker.RandFreiUntenMM
                               ? MMRound(zoom * fRestHoeheMM) + 2
                               : MMRound(zoom * fDrucker.RestFreiHoeheMM) + 2;
        drawRectangle(p, left, top, left + width, top + height, QPen(toQColor(BildSchirm.RestPenColor), 1),
                      QBrush(toQColor(BildSchirm.RestBrushColor)), false);
    } else {
        const QColor silver(192, 192, 192);
        const int left = MMRound(zoom * RandLinksMM);
        const int top = MMRound(zoom * RandObenMM);
        drawRectangle(p, left, top, left + MMRound(zoom * fRestBreiteMM), top + MMRound(zoom * fRestHoeheMM),
                      QPen(silver, 1), QBrush(silver), false);
    }
}

// ---- mappings -------------------------------------------------------------------------------

int TMMPrinter::PixelX(double x, int ziel) const
{
    // On the printer the painter's origin is the printable area, so the printer's unprintable left
    // margin is subtracted. With RandLinksMM 20, x 10 and a 5 mm unprintable margin, 25 mm are
    // converted to dots.
    if (ziel == ciZielDrucker)
        return MMRound((RandLinksMM + x - fDrucker.RandFreiLinksMM) * fDrucker.DeviceCapsX / crMMProZoll);
    // On the preview, with ZoomScreen 4 and the shadow shown, x 10 under a 20 mm margin lands at
    // 30 * 4 + 10 = 130.
    return MMRound((RandLinksMM + x) * ZoomScreen) + BildSchirm.ShadowOffsetX;
}

int TMMPrinter::PixelY(double y, int ziel, bool withPage) const
{
    // withPage subtracts the current page's start, so a running y lands on its page.
    // Paper-description shapes pass false, because their y lies on the page itself.
    const double page = withPage ? fAktPageMinMM : 0;
    if (ziel == ciZielDrucker)
        return MMRound((RandObenMM + y - fDrucker.RandFreiObenMM - page) * fDrucker.DeviceCapsY /
                       crMMProZoll);
    return MMRound((RandObenMM + y - page) * ZoomScreen) + BildSchirm.ShadowOffsetY;
}

int TMMPrinter::PixelWidth(double mm, int ziel) const
{
    if (ziel == ciZielDrucker)
        return MMRound(mm * fDrucker.DeviceCapsX / crMMProZoll);
    return MMRound(mm * ZoomScreen);
}

QPainter* TMMPrinter::painterFor(int ziel, std::unique_ptr<QPainter>& screenPainter)
{
    // The printer target uses the job painter, which is null outside a job. A screen target gets a
    // new painter on fImage, owned by the caller's unique_ptr and ended when that goes out of
    // scope. Any other target gives null, and nothing is drawn.
    if (ziel == ciZielDrucker)
        return fPainter;
    if (isScreen(ziel) && fImage && !fImage->isNull()) {
        screenPainter = std::make_unique<QPainter>(fImage);
        return screenPainter.get();
    }
    return nullptr;
}

void TMMPrinter::applyPenMode(QPainter& painter, TPenMode mode, QColor& color) const
{
    // A raster-operation composition is applied only where the paint engine reports support for
    // it.
    const bool rasterOps =
        painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    switch (mode) {
    case pmBlack:
        // These three modes change the pen colour, not the composition; pmNop makes the pen
        // transparent.
        color = Qt::black;
        break;
    case pmWhite:
        color = Qt::white;
        break;
    case pmNop:
        color = Qt::transparent;
        break;
    case pmNot:
        composition = QPainter::RasterOp_NotDestination;
        break;
    case pmNotCopy:
        composition = QPainter::RasterOp_NotSource;
        break;
    case pmMergePenNot:
        composition = QPainter::RasterOp_SourceOrNotDestination;
        break;
    case pmMaskPenNot:
        composition = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case pmMergeNotPen:
        composition = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case pmMaskNotPen:
        composition = QPainter::RasterOp_NotSourceAndDestination;
        break;
    case pmMerge:
        composition = QPainter::RasterOp_SourceOrDestination;
        break;
    case pmNotMerge:
        composition = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case pmMask:
        composition = QPainter::RasterOp_SourceAndDestination;
        break;
    case pmNotMask:
        composition = QPainter::RasterOp_NotSourceOrNotDestination;
        break;
    case pmXor:
        composition = QPainter::RasterOp_SourceXorDestination;
        break;
    case pmNotXor:
        composition = QPainter::RasterOp_NotSourceXorDestination;
        break;
    case pmCopy:
        break;
    }
    // Devices without raster operations (PDF) draw such modes as a plain copy.
    painter.setCompositionMode(rasterOps ? composition : QPainter::CompositionMode_SourceOver);
}

// QRect's size is one less than the span: x1 10 and x2 20 give a width of 9. A span of 0 or 1
// gives size 0. The diagonals use the given corners unchanged.
void TMMPrinter::drawRectangle(QPainter& painter, int x1, int y1, int x2, int y2, const QPen& pen,
                               const QBrush& brush, bool crossed)
{
    painter.setPen(pen);
    painter.setBrush(brush);
    // The rectangle covers x1 .. x2 - 1 as the classic canvas draws it.
    const QRect rect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                     QSize(std::max(1, std::abs(x2 - x1)) - 1, std::max(1, std::abs(y2 - y1)) - 1));
    painter.drawRect(rect);
    if (crossed) {
        painter.drawLine(x1, y1, x2, y2);
        painter.drawLine(x1, y2, x2, y1);
    }
}

// ---- drawing ------------------------------------------------------------------------------

void TMMPrinter::LineAbs(double x1, double y1, double x2, double y2, double dicke, quint32 farbe,
                         TPenStyle penStyle, int ziel)
{
    // ciZielBildText and the text-lines target draw no lines.
    if (ziel != ciZielBild && ziel != ciZielDrucker)
        return;
    std::unique_ptr<QPainter> screen;
    QPainter* p = painterFor(ziel, screen);
    if (!p)
        return;
    const int px1 = PixelX(x1, ziel), py1 = PixelY(y1, ziel);
    const int px2 = PixelX(x2, ziel), py2 = PixelY(y2, ziel);
    int width = PixelWidth(dicke, ziel);
    // On the preview the width is capped at 20 pixels, a negative width becomes 1, and any
    // negative end point drops the line. On the printer a negative width becomes 0, which Qt draws
    // as a one-pixel cosmetic pen.
    if (ziel == ciZielBild) {
        if (width > 20)
            width = 20;
        if (width < 0)
            width = 1;
        if (px1 < 0 || py1 < 0 || px2 < 0 || py2 < 0)
            return;
    } else if (width < 0) {
        width = 0;
    }
    // save and restore keep this pen and composition from staying on the shared job painter.
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setPen(QPen(toQColor(farbe), width, qtPenStyle(penStyle), Qt::FlatCap));
    p->drawLine(px1, py1, px2, py2);
    p->restore();
}

void TMMPrinter::RectangleXY(double x1, double y1, double x2, double y2, double randDicke, quint32 randFarbe,
                             quint32 innenFarbe, TPenMode penMode, TBrushStyle brushStyle, bool crossed,
                             int ziel)
{
    if (ziel != ciZielBild && ziel != ciZielDrucker)
        return;
    std::unique_ptr<QPainter> screen;
    QPainter* p = painterFor(ziel, screen);
    if (!p)
        return;
    // A negative x2 or y2 is an extent, not a position: x1 50 with x2 -30 gives a right edge at
    // 80.
    const double right = x2 >= 0 ? x2 : x1 + std::abs(x2);
    const double bottom = y2 >= 0 ? y2 : y1 + std::abs(y2);
    // The corners are not shifted by the page start; they are positions on the page.
    const int px1 = PixelX(x1, ziel), py1 = PixelY(y1, ziel, false);
    const int px2 = PixelX(right, ziel), py2 = PixelY(bottom, ziel, false);
    const int width = std::max(0, PixelWidth(randDicke, ziel));
    p->save();
    QColor pen = toQColor(randFarbe);
    applyPenMode(*p, penMode, pen);
    QBrush brush(toQColor(innenFarbe), qtBrushStyle(brushStyle));
    // With pmNop the pen is already transparent, and removing the brush leaves nothing visible.
    if (penMode == pmNop)
        brush = Qt::NoBrush;
    drawRectangle(*p, px1, py1, px2, py2, QPen(pen, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin),
                  brush, crossed);
    p->restore();
}

void TMMPrinter::SetPen(quint32 penColor, TPenStyle penStyle, TPenMode penMode, double breite, int ziel)
{
    if (ziel != ciZielBild && ziel != ciZielDrucker)
        return;
    // Slot 0 holds the screen tool and slot 1 the printer tool. SetPen and SetBrush only store
    // values; PieMM draws with them.
    TTool& t = fTools[ziel == ciZielDrucker ? 1 : 0];
    t.penColor = toQColor(penColor);
    t.penStyle = penStyle;
    t.penMode = penMode;
    t.penWidthMM = breite;
}

void TMMPrinter::SetBrush(quint32 brushColor, TBrushStyle brushStyle, int ziel)
{
    if (ziel != ciZielBild && ziel != ciZielDrucker)
        return;
    TTool& t = fTools[ziel == ciZielDrucker ? 1 : 0];
    t.brushColor = toQColor(brushColor);
    t.brushStyle = brushStyle;
}

void TMMPrinter::PieMM(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       int ziel)
{
    if (ziel != ciZielBild && ziel != ciZielDrucker)
        return;
    std::unique_ptr<QPainter> screen;
    QPainter* p = painterFor(ziel, screen);
    if (!p)
        return;
    const QRectF box(QPointF(PixelX(x1, ziel), PixelY(y1, ziel, false)),
                     QPointF(PixelX(x2, ziel), PixelY(y2, ziel, false)));
    // normalized accepts corners in any order; a box of zero width or height draws nothing.
    const QRectF r = box.normalized();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QPointF c = r.center();
    // Angles on the ellipse, counter-clockwise from three o'clock (y grows downwards).
    auto angle = [&](double x, double y) {
        // Dividing by the half-axes maps the ellipse onto a unit circle, so the angle matches the
        // visible point: the middle of the right edge gives 0 degrees and the middle of the top
        // edge gives 90.
        const double dx = (PixelX(x, ziel) - c.x()) / (r.width() / 2);
        const double dy = (PixelY(y, ziel, false) - c.y()) / (r.height() / 2);
        return std::atan2(-dy, dx) * 180.0 / M_PI;
    };
    const double start = angle(x3, y3);
    double span = angle(x4, y4) - start;
    // The pie always runs counter-clockwise from start to end; equal angles give a full 360
    // degrees.
    while (span <= 0)
        span += 360;
    const TTool& t = fTools[ziel == ciZielDrucker ? 1 : 0];
    p->save();
    QColor pen = t.penColor;
    applyPenMode(*p, t.penMode, pen);
    p->setPen(QPen(pen, std::max(0, PixelWidth(t.penWidthMM, ziel)), qtPenStyle(t.penStyle)));
    p->setBrush(QBrush(t.brushColor, qtBrushStyle(t.brushStyle)));
    // QPainter takes angles in sixteenths of a degree: 90 degrees becomes 1440.
    p->drawPie(r, MMRound(start * 16), MMRound(span * 16));
    p->restore();
}

void TMMPrinter::drawImage(int ziel, const QRect& target, QImage image, bool transparent)
{
    std::unique_ptr<QPainter> screen;
    QPainter* p = painterFor(ziel, screen);
    if (!p || image.isNull())
        return;
    if (transparent) {
        // The colour of the bottom-left pixel is see-through.
        image = image.convertToFormat(QImage::Format_ARGB32);
        // The key is read after converting to ARGB32, so it and every pixel compare with full
        // alpha.
        const QRgb key = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == key)
                    line[x] = qRgba(0, 0, 0, 0);
        }
    }
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(target, image);
    p->restore();
}

void TMMPrinter::BitmapXY(double x1, double y1, double x2, double y2, const QString& fileName,
                          bool /*stretch*/, bool transparent, int ziel)
{
    if (ziel != ciZielBild && ziel != ciZielDrucker)
        return;
    // The whole bitmap is skipped when the current PosY is outside the page window; a missing file
    // is skipped without a message.
    if (!InPageWindow(PosY) || fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    QImage image(fileName);
    if (image.isNull()) {
        // A failure on the printer is shown to the user; on the preview it is only logged.
        if (ziel == ciZielDrucker)
            MeldungProt0(QStringLiteral("Fehler beim Drucken des Bitmaps \"%1\".").arg(fileName), mtFehler);
        else
            Prot0(QStringLiteral("Bild %s nicht lesbar"), {fileName}, esErr);
        return;
    }
    // Here x2 and y2 are width and height; the -1 makes the corner inclusive. The page start is
    // not subtracted.
    const QRect target(QPoint(PixelX(x1, ziel), PixelY(y1, ziel, false)),
                       QPoint(PixelX(x1 + x2, ziel) - 1, PixelY(y1 + y2, ziel, false) - 1));
    // On the preview the key colour is always made transparent; on the printer only when asked.
    drawImage(ziel, target, image, ziel != ciZielDrucker || transparent);
}

void TMMPrinter::PaintBitmapXY(double x1, double y1, double x2, double y2, const QImage& bitmap,
                               bool /*stretch*/, bool transparent, int ziel)
{
    if (ziel != ciZielBild && ziel != ciZielDrucker)
        return;
    // Drawn only when y1 is not above PosY and the bottom edge stays within the page's usable
    // height; positions are shifted by the page start.
    if (!InPageWindow(PosY) || PosY > y1 || y1 + y2 > fAktPageMaxMM - fAbstandUnten + crPageEpsilon)
        return;
    const QRect target(QPoint(PixelX(x1, ziel), PixelY(y1, ziel)),
                       QPoint(PixelX(x1 + x2, ziel) - 1, PixelY(y1 + y2, ziel) - 1));
    drawImage(ziel, target, bitmap, ziel != ciZielDrucker || transparent);
}

// ---- texts ------------------------------------------------------------------------------------

double TMMPrinter::LineAdvance(double fontSize)
{
    // Line advance in millimetres: 4 for 10 pt, 5 for 12 pt, and 3 for any other size.
    if (fontSize == 10)
        return 4;
    if (fontSize == 12)
        return 5;
    return 3;
}

double TMMPrinter::NewPosY(double posY, double y1, double fontSize)
{
    // A y of zero or more is absolute; negative codes move relative to posY. For example, posY 40
    // at 10 pt with ciVertTwoLines gives 48.
    if (y1 >= 0)
        return y1;
    const double a = LineAdvance(fontSize);
    if (y1 == ciVertHalfLine)
        return posY + 0.5 * a;
    if (y1 == ciVertNextLine)
        return posY + a;
    if (y1 == ciVertLineAndHalf)
        return posY + 1.5 * a;
    if (y1 == ciVertTwoLines)
        return posY + 2 * a;
    if (y1 == ciVertFourLines)
        return posY + 4 * a;
    if (y1 == ciVertSixLines)
        return posY + 6 * a;
    if (y1 == ciVertHalfLineUp)
        return posY - 0.5 * a;
    return posY; // -1 (same line) and every other code
}

int TMMPrinter::TextIndent(double x) const
{
    // Zero, negative and NaN positions give no indent.
    if (!(x > 0))
        return 0;
    // Without a left margin the step of a 20 mm margin keeps the columns apart.
    const double step = RandLinksMM > 0 ? RandLinksMM / 80 : 20.0 / 80;
    // The indent is counted in spaces of step width. With a 20 mm margin the step is 0.25 mm, so x
    // 10 gives 40 spaces; the 1e-9 keeps 40.0000001 from becoming 41. The count is capped at 1000.
    const double n = std::ceil(x / step - 1e-9);
    return int(std::min(n, 1000.0));
}

void TMMPrinter::textLine(double x, double y1, const QString& text)
{
    if (!fRichEdit)
        return;
    const QString line = QString(TextIndent(x), QLatin1Char(' ')) + text;
    // ciVertSameLine continues the last line; any other y, or an empty list, starts a new line.
    if (y1 == ciVertSameLine && !fRichEdit->isEmpty())
        fRichEdit->last() += line;
    else
        fRichEdit->append(line);
}

void TMMPrinter::TextXY(double x1, double y1, const QString& text, const QString& fontName, double fontSize,
                        TFontStyles fontStyle, quint32 fontFarbe, TTextAlign align, double fontAngle,
                        int ziel)
{
    if (ziel < ciZielBild || ziel > ciZielTextZeilen)
        return;
    // The text-lines target takes only an absolute y; relative codes leave PosY where it is.
    if (ziel == ciZielTextZeilen) {
        if (y1 >= 0)
            PosY = y1;
    } else {
        PosY = NewPosY(PosY, y1, fontSize);
    }
    // A negative x keeps the previous column.
    if (x1 >= 0)
        PosX = x1;
    // Outside the page window nothing is drawn, but PosY has still moved.
    if (!InPageWindow(PosY))
        return;
    if (ziel == ciZielTextZeilen) {
        textLine(PosX, y1, text);
        return;
    }
    std::unique_ptr<QPainter> screen;
    QPainter* p = painterFor(ziel, screen);
    if (!p)
        return;
    drawText(*p, ziel, PixelX(PosX, ziel), PixelY(PosY, ziel), text, fontName, fontSize, fontStyle, fontFarbe,
             align, fontAngle);
}

void TMMPrinter::drawText(QPainter& painter, int ziel, int px, int py, const QString& text,
                          const QString& fontName, double fontSize, TFontStyles fontStyle, quint32 fontFarbe,
                          TTextAlign align, double fontAngle)
{
    QString name = fontName.isEmpty() ? fFont.family() : fontName;
    if (fontAngle != 0) {
        // Only for rotated text are these two faces replaced by Arial and Times New Roman.
        if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("Arial");
        else if (name.compare(QLatin1String("MS Serif"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("Times New Roman");
    }
    QFont font = makeFont(name, fontStyle);
    if (ziel == ciZielDrucker) {
        // On the printer the size is in points, which the painter scales by the device resolution.
        // A size of zero or less takes the printer's font size.
        font.setPointSizeF(fontSize > 0 ? fontSize : fFont.pointSizeF());
    } else {
        // For example, 10 pt at DeviceCapsY 96 and ZoomScreen 4 gives 10 * 0.254 * 96 / 72 * 4 =
        // 13.5, so 14 pixels; the minimum is 1 pixel.
        const int pixels = MMRound(fontSize * 0.254 * BildSchirm.DeviceCapsY / 72 * ZoomScreen);
        font.setPixelSize(std::max(1, pixels));
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(font);
    painter.setPen(QPen(toQColor(fontFarbe), 1));
    painter.setBrush(Qt::NoBrush);
    const QFontMetrics fm = painter.fontMetrics();
    const int width = fm.horizontalAdvance(text);
    if (fontAngle == 0) {
        int x = px;
        // taRight ends the text at px and taCenter centres it there; taPoint and taLeft start at
        // px.
        if (align == taRight)
            x -= width;
        else if (align == taCenter)
            x -= width / 2;
        // y is the foot of the line: the text's box ends there.
        const int top = py - fm.height();
        painter.drawText(QPoint(x, top + fm.ascent()), text);
    } else {
        // Text that is only blank reuses the last rotated height, so blank pieces keep the
        // placement of the text around them.
        const int height = text.trimmed().isEmpty() ? fLastRotatedHeight : fm.height();
        fLastRotatedHeight = height;
        const double a = fontAngle * M_PI / 180.0;
        // Moves the start back by half the width along the angle and half the height across it, so
        // the text centres on (px, py). At 90 degrees, x is px - height / 2 and y is py + width /
        // 2.
        const double x = std::trunc(px - width / 2.0 * std::cos(a) - std::trunc(height / 2.0 * std::sin(a)));
        const double y = std::trunc(py + width / 2.0 * std::sin(a) - std::trunc(height / 2.0 * std::cos(a)));
        painter.translate(x, y);
        // A negative angle in Qt's clockwise rotation turns the text counter-clockwise, so at 90
        // degrees it reads upwards.
        painter.rotate(-fontAngle);
        painter.drawText(QPoint(0, fm.ascent()), text);
    }
    painter.restore();
}

// ---- codes --------------------------------------------------------------------------------

TPenStyle TMMPrinter::PenModeNumToPenStyle(int code)
{
    // Codes 1 to 6 select a style; 0 and any other code give a solid line.
    switch (code) {
    case 1:
        return psDash;
    case 2:
        return psDot;
    case 3:
        return psDashDot;
    case 4:
        return psDashDotDot;
    case 5:
        return psClear;
    case 6:
        return psInsideFrame;
    default:
        return psSolid;
    }
}

TPenMode TMMPrinter::PenModeNumToPenMode(int code)
{
    static constexpr TPenMode modes[16] = {
        pmBlack,       pmWhite,      pmNop,   pmNot,      pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
        pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor,         pmNotXor};
    // Codes 0 to 15 index the table; any other code gives pmCopy.
    return code >= 0 && code < 16 ? modes[code] : pmCopy;
}

TBrushStyle TMMPrinter::BrushStyleNumToBrushStyle(int code)
{
    // Codes 0 to 7 index the table; any other code gives bsSolid.
    static constexpr TBrushStyle styles[8] = {bsSolid,     bsCross,      bsClear,     bsDiagCross,
                                              bsBDiagonal, bsHorizontal, bsFDiagonal, bsVertical};
    return code >= 0 && code < 8 ? styles[code] : bsSolid;
}

bool TMMPrinter::StringToBoolean(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return false;
    const QChar c = t.at(0);
    // The first character decides: "Nein" and "false" are false, and "Ja", "True" and "1" are
    // true. Empty text is false, and of the rest only ".T." is true.
    if (c == QLatin1Char('0') || c == QLatin1Char('F') || c == QLatin1Char('N'))
        return false;
    if (c == QLatin1Char('1') || c == QLatin1Char('J') || c == QLatin1Char('T') || c == QLatin1Char('Y'))
        return true;
    return t == QLatin1String(".T.");
}

double TMMPrinter::PaperX(const QString& text, const QList<TVertTab>& tabs, bool upperCase)
{
    const QString f = upperCase ? text.trimmed().toUpper() : text.trimmed();
    // A field without 'V' is a plain number, and non-numeric text gives -1. Without upperCase a
    // lower-case 'v' counts as no tab.
    if (!f.contains(QLatin1Char('V')))
        return paperNumber(f, -1);
    // The first character is dropped, and the rest names a tab, optionally followed by a signed
    // millimetre offset. With a tab "2" at 80 mm, "V2+5" gives 85 and "V2-5" gives 75.
    QString rest = f.mid(1);
    double offset = 0;
    const qsizetype sign = rest.indexOf(QRegularExpression(QStringLiteral("[+-]")));
    if (sign >= 0) {
        const double mm = paperNumber(rest.mid(sign + 1), 0);
        offset = rest.at(sign) == QLatin1Char('+') ? mm : -mm;
        rest = rest.left(sign);
    }
    for (const TVertTab& tab : tabs)
        if (tab.sName == rest)
            return tab.dPosMM + offset;
    // An unknown tab gives -1, which the drawing calls treat as no position.
    return -1;
}

// ---- paper description ----------------------------------------------------------------------

namespace {

// The entries of a section in file order: the trimmed values that are not empty.
QStringList entries(const TVelaIniFile* ini, const QString& section)
{
    QStringList values;
    if (!ini)
        return values;
    const QStringList keys = ini->ReadSection(section);
    for (const QString& key : keys) {
        // Keys starting with ';' are skipped, and entries with empty values are dropped.
        if (key.startsWith(QLatin1Char(';')))
            continue;
        const QString value = ini->ReadString(section, key, QString()).trimmed();
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

} // namespace

void TMMPrinter::LoadPaper(const QString& dateiName, int ziel)
{
    // Without a file every key takes its default.
    std::unique_ptr<TVelaIniFile> file;
    // A missing file is logged, and every value below takes its default.
    if (!dateiName.isEmpty()) {
        if (QFileInfo(dateiName).isFile())
            file = std::make_unique<TVelaIniFile>(dateiName);
        else
            Prot0(QStringLiteral("Papierbeschreibung %s fehlt, es gelten die Vorgaben"), {dateiName}, esProg);
    }
    const TVelaIniFile* ini = file.get();
    const QString papier = QStringLiteral("Papier");
    // Values are read as integers, so the paper and its margins are whole millimetres.
    auto paperKey = [ini, &papier](const char* key, int def) {
        return ini ? ini->ReadInteger(papier, QString::fromLatin1(key), def) : def;
    };
    PapierBreiteMM = paperKey("Breite", 210);
    PapierHoeheMM = paperKey("Hoehe", 297);
    // A paper of no size or of several metres is a typing error in the file, not a paper.
    if (PapierBreiteMM < 1 || PapierHoeheMM < 1 || PapierBreiteMM > 5000 || PapierHoeheMM > 5000) {
        MeldungProt0(
            QStringLiteral("Die Papierbeschreibung \"%1\" nennt kein gültiges Papierformat (%2 x %3 mm). "
                           "Es gilt 210 x 297 mm.")
                .arg(dateiName)
                .arg(PapierBreiteMM)
                .arg(PapierHoeheMM),
            mtWarnung);
        // A file giving Breite 0 or 6000, for instance, ends up with A4.
        PapierBreiteMM = 210;
        PapierHoeheMM = 297;
    }
    // The default margins are 20 mm left and top, 15 mm bottom and 10 mm right.
    RandLinksMM = paperKey("RandLinks", 20);
    RandObenMM = paperKey("RandOben", 20);
    RandUntenMM = paperKey("RandUnten", 15);
    RandRechtsMM = paperKey("RandRechts", 10);

    // A preview without margins shows only the usable area: default A4 shrinks to 180 x 262 mm,
    // which also becomes the rest size, and the margins become 0.
    if (ziel == ciZielBild && !fShowRand) {
        PapierBreiteMM -= RandLinksMM + RandRechtsMM;
        PapierHoeheMM -= RandObenMM + RandUntenMM;
        fRestBreiteMM = PapierBreiteMM;
        fRestHoeheMM = PapierHoeheMM;
        RandLinksMM = RandObenMM = RandRechtsMM = RandUntenMM = 0;
    }

    // The image holds the paper plus one shadow offset on each side.
    if (fImage) {
        const int w = std::max(1, MMRound(PapierBreiteMM * ZoomScreen) + 2 * BildSchirm.ShadowOffsetX);
        const int h = std::max(1, MMRound(PapierHoeheMM * ZoomScreen) + 2 * BildSchirm.ShadowOffsetY);
        QImage sized(w, h, QImage::Format_RGB32);
        sized.setDotsPerMeterX(fImage->dotsPerMeterX());
        sized.setDotsPerMeterY(fImage->dotsPerMeterY());
        sized.fill(Qt::white);
        *fImage = sized;
    }

    const QString vertTabs = QStringLiteral("VertTabs");
    // The tabs are rebuilt on every load: the key is the name and the value is the position in
    // millimetres.
    fVertTabs.clear();
    const QStringList tabKeys = ini ? ini->ReadSection(vertTabs) : QStringList();
    for (const QString& key : tabKeys)
        fVertTabs.append({key, paperNumber(ini->ReadString(vertTabs, key, QString()), 0)});

    // The paper frame is painted before the contents, so it lies beneath them.
    if (ziel == ciZielBild)
        PaintImage();

    // Later sections are drawn over earlier ones: rectangles, then check boxes, lines and texts.
    paperRectangles(ini, ziel);
    paperCheckBoxes(ini, ziel);
    paperLines(ini, ziel);
    paperTexts(ini, ziel);
}

void TMMPrinter::paperLines(const TVelaIniFile* ini, int ziel)
{
    const QStringList values = entries(ini, QStringLiteral("Linien"));
    for (const QString& value : values) {
        const QStringList f = value.split(QLatin1Char(';'));
        // Fields: x1;y1;x2;y2;width;colour;style. A missing or negative width becomes 0.1 mm, and
        // a missing style code 4 gives psDashDotDot.
        double width = paperNumber(field(f, 4), 0.1);
        if (width < 0)
            width = 0.1;
        LineAbs(PaperX(field(f, 0), fVertTabs, false), paperNumber(field(f, 1), -1),
                PaperX(field(f, 2), fVertTabs, false), paperNumber(field(f, 3), -1), width,
                ColorNumToColor(paperInt(field(f, 5), 0)), PenModeNumToPenStyle(paperInt(field(f, 6), 4)),
                ziel);
    }
}

void TMMPrinter::paperRectangles(const TVelaIniFile* ini, int ziel)
{
    const QStringList values = entries(ini, QStringLiteral("Rechtecke"));
    for (const QString& value : values) {
        const QStringList f = value.split(QLatin1Char(';'));
        const double x1 = PaperX(field(f, 0), fVertTabs, false);
        const double y1 = paperNumber(field(f, 1), -1);
        // An 'R' makes the value relative: "R30" gives origin + 30. A horizontal field that
        // contains a 'V' goes to PaperX instead.
        auto extent = [&](const QString& text, double origin, bool horizontal) {
            const qsizetype r = text.indexOf(QLatin1Char('R'), 0, Qt::CaseInsensitive);
            if (r >= 0 && !(horizontal && text.contains(QLatin1Char('V'), Qt::CaseInsensitive)))
                return origin + paperNumber(text.mid(r + 1), 0);
            return horizontal ? PaperX(text, fVertTabs, true) : paperNumber(text, -1);
        };
        const double x2 = extent(field(f, 2), x1, true);
        const double y2 = extent(field(f, 3), y1, false);
        // Fields 4 to 9 hold border width, border colour, fill colour, pen mode, brush style and
        // "1" for crossed. A missing width gives -1, which RectangleXY clamps to 0 pixels.
        RectangleXY(x1, y1, x2, y2, paperNumber(field(f, 4), -1), ColorNumToColor(paperInt(field(f, 5), 0)),
                    ColorNumToColor(paperInt(field(f, 6), 0)), PenModeNumToPenMode(paperInt(field(f, 7), 0)),
                    BrushStyleNumToBrushStyle(paperInt(field(f, 8), 0)),
                    field(f, 9).trimmed() == QLatin1String("1"), ziel);
    }
}

void TMMPrinter::paperCheckBoxes(const TVelaIniFile* ini, int ziel)
{
    const QStringList values = entries(ini, QStringLiteral("CheckBox"));
    for (const QString& value : values) {
        const QStringList f = value.split(QLatin1Char(';'));
        const double x = PaperX(field(f, 0), fVertTabs, true);
        const double y = paperNumber(field(f, 1), -1);
        const QString text = field(f, 2);
        bool checked = false;
        double top = y;
        // With more than five fields, text starting with "#>" and a callback set, field 3 gives
        // the start value. The callback gets the upper-cased name after "#>" and may change
        // checked and top; a true field 4 then inverts the result.
        if (f.size() > 5 && text.startsWith(QLatin1String("#>")) && OnCheckBoxRead) {
            checked = StringToBoolean(field(f, 3));
            OnCheckBoxRead(*this, checked, top, text.mid(2).toUpper().trimmed());
            if (StringToBoolean(field(f, 4)))
                checked = !checked;
        }
        // The box is SizeCheckBox wide and spans from top - SizeCheckBox down to y; a checked box
        // is drawn crossed.
        RectangleXY(x, top - SizeCheckBox, x + SizeCheckBox, y, paperNumber(field(f, 5), -1),
                    ColorNumToColor(paperInt(field(f, 6), 0)), ColorNumToColor(paperInt(field(f, 7), 0)),
                    PenModeNumToPenMode(paperInt(field(f, 8), 0)),
                    BrushStyleNumToBrushStyle(paperInt(field(f, 9), 0)), checked, ziel);
    }
}

void TMMPrinter::paperTexts(const TVelaIniFile* ini, int ziel)
{
    const QStringList values = entries(ini, QStringLiteral("Texte"));
    for (const QString& value : values) {
        const QStringList f = value.split(QLatin1Char(';'));
        const double x = PaperX(field(f, 0), fVertTabs, true);
        double y = paperNumber(field(f, 1), -1);
        QString text = field(f, 2);
        // Entries of at most three fields, or with empty text, use the printer's current font,
        // colour and style; an empty text still moves PosY.
        if (f.size() <= 3 || text.isEmpty()) {
            TextXY(x, y, text, fFont.family(), fFont.pointSizeF(),
                   (fFont.bold() ? fsBold : 0) | (fFont.italic() ? fsItalic : 0) |
                       (fFont.underline() ? fsUnderline : 0) | (fFont.strikeOut() ? fsStrikeOut : 0),
                   fFontColor, taLeft, 0, ziel);
            continue;
        }
        // The callback supplies the text for the upper-cased name after "#>" and may move y.
        if (text.startsWith(QLatin1String("#>")) && OnTextRead) {
            QString read;
            OnTextRead(*this, read, y, text.mid(2).toUpper().trimmed());
            text = read;
        }
        const QString fontName = field(f, 3).trimmed().isEmpty() ? fFont.family() : field(f, 3).trimmed();
        const double fontSize = paperNumber(field(f, 4), fFont.pointSizeF());
        const QString styleText = field(f, 5).toUpper();
        TFontStyles style = 0;
        if (styleText.contains(QLatin1String("FSBOLD")))
            style |= fsBold;
        if (styleText.contains(QLatin1String("FSITALIC")))
            style |= fsItalic;
        if (styleText.contains(QLatin1String("FSUNDERLINE")))
            style |= fsUnderline;
        if (styleText.contains(QLatin1String("FSSTRIKEOUT")))
            style |= fsStrikeOut;
        const quint32 color = ColorNumToColor(paperInt(field(f, 6), 0));
        const int alignCode = paperInt(field(f, 7), 0);
        // Codes 1, 2 and 3 select right, centre and point; any other code is left.
        const TTextAlign align = alignCode == 1   ? taRight
                                 : alignCode == 2 ? taCenter
                                 : alignCode == 3 ? taPoint
                                                  : taLeft;
        const double angle = paperNumber(field(f, 8), 0);

        // A variable may bring several lines: each further line goes one line down.
        QString lines = text;
        // All line breaks are turned into '\r' first, so "\r\n" gives one break, not two.
        lines.replace(QLatin1String("\r\n"), QLatin1String("\r"))
            .replace(QLatin1Char('\n'), QLatin1Char('\r'));
        if (!lines.contains(QLatin1Char('\r'))) {
            TextXY(x, y, text, fontName, fontSize, style, color, align, angle, ziel);
            continue;
        }
        const QStringList pieces = lines.split(QLatin1Char('\r'));
        // The first piece goes at y, and each following piece one line advance further down.
        for (qsizetype i = 0; i < pieces.size(); ++i)
            TextXY(x, i == 0 ? y : ciVertNextLine, pieces.at(i), fontName, fontSize, style, color, align,
                   angle, ziel);
    }
}
