#pragma once

#include "print/mm_device.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPen>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TVelaIniFile;

// The millimetre printer: a page layout in millimetres that the same drawing calls render
// onto one of several targets — the preview image, the printer (any TMMDevice: a system
// printer, a PDF file, the page images of the preview window) or a list of text lines.
//
// Layout coordinates are millimetres from the top-left corner of the layout area, that is
// from (RandLinksMM, RandObenMM) on the paper, y growing downwards. The layout is one long
// strip cut into pages of RestHoeheMM: page n covers y from (n - 1) * RestHoeheMM to
// n * RestHoeheMM. A text is only output when the writing position lies inside the current
// page; changing AktSeite moves that window. So a caller writes line after line with the
// relative vertical codes of TextXY and starts the next page when RestOnPage() runs short:
//
//     printer.PrintJob(device, [&](TMMPrinter& p) {
//         p.LoadPaper(QString(), ciZielDrucker);
//         for (...) {
//             p.TextXY(0, ciVertNextLine, line, "Arial", 10, 0, 0, taLeft, 0, ciZielDrucker);
//             if (p.RestOnPage() < 5)
//                 p.SetAktSeite(p.AktSeite() + 1);
//         }
//     });
//
// Colours are 24-bit colour numbers (red in the low byte, see ColorToQColor). Pen styles,
// pen modes, brush styles and font styles are the classic canvas codes below.

// Drawing targets (`ZielCanvas`).
inline constexpr int ciZielNichts = -1;    // nothing is drawn, the position stays
inline constexpr int ciZielBild = 0;       // the preview image
inline constexpr int ciZielDrucker = 1;    // the printer device, inside a print job
inline constexpr int ciZielBildText = 2;   // the preview image, texts only
inline constexpr int ciZielTextZeilen = 3; // the text lines, texts only

// Vertical codes of TextXY (a y below 0).
inline constexpr int ciVertSameLine = -1;
inline constexpr int ciVertHalfLine = -11;
inline constexpr int ciVertNextLine = -2;
inline constexpr int ciVertLineAndHalf = -3;
inline constexpr int ciVertTwoLines = -4;
inline constexpr int ciVertFourLines = -5;
inline constexpr int ciVertSixLines = -6;
inline constexpr int ciVertHalfLineUp = -21;

// Millimetres per inch as the printer mapping uses it.
inline constexpr double crMMProZoll = 25.40005;

enum TTextAlign
{
    taLeft,
    taRight,
    taCenter,
    taPoint
};
enum TPenStyle
{
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};
enum TPenMode
{
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum TBrushStyle
{
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// Font styles, combined as bits.
using TFontStyles = int;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// Colours and offsets of the preview image.
struct TBildSchirm
{
    double DeviceCapsX = 96;
    double DeviceCapsY = 96;
    quint32 RandPenColor = 0x000000;
    quint32 RandBrushColor = 0xFFFFFF;
    quint32 BadRandPenColor = 0xC0C0C0;
    quint32 BadRandBrushColor = 0xFFFFFF;
    quint32 ShadowColor = 0x000000;
    int ShadowOffsetX = 10;
    int ShadowOffsetY = 10;
    quint32 RestPenColor = 0xC0C0C0;
    quint32 RestBrushColor = 0xFFFFFF;
};

// Parameters of the chosen printer, in whole millimetres where they are sizes.
struct TDrucker
{
    QString Name;
    int Treiberversion = 0;
    QString Technologie;
    int VertSize = 0;
    int HorSize = 0;
    int Farben = 0;
    QString Port;
    double DeviceCapsX = 0;
    double DeviceCapsY = 0;
    double RandFreiLinksMM = 0;
    double RandFreiObenMM = 0;
    double RandFreiRechtsMM = 0;
    double RandFreiUntenMM = 0;
    double RestFreiBreiteMM = 0;
    double RestFreiHoeheMM = 0;
};

// A vertical tab of a paper description.
struct TVertTab
{
    QString sName;
    double dPosMM = 0;
};

class TMMPrinter;
// Values of the variables of a paper description ("#>NAME"). The handler sets value and
// may move the vertical position.
using TTextReadEvent =
    std::function<void(TMMPrinter& sender, QString& value, double& textPosMMY, const QString& iniText)>;
using TCheckBoxReadEvent =
    std::function<void(TMMPrinter& sender, bool& value, double& posMMY, const QString& iniText)>;
// A whole layout drawn at ciZielDrucker: it may change pages and load the paper.
using TMMPrintJob = std::function<void(TMMPrinter& printer)>;

// Rounds to the nearest integer, halves to even (as all mappings of the layout do).
int MMRound(double value);

class TMMPrinter
{
public:
    TMMPrinter();
    ~TMMPrinter();
    TMMPrinter(const TMMPrinter&) = delete;
    TMMPrinter& operator=(const TMMPrinter&) = delete;

    // ---- settings --------------------------------------------------------------------
    double PapierBreiteMM = 210;
    double PapierHoeheMM = 297;
    double RandLinksMM = 20;
    double RandObenMM = 20;
    double RandRechtsMM = 20;
    double RandUntenMM = 20;
    double ZoomScreen = 1.0;
    double PosX = 0;
    double PosY = 0;
    bool NewPageAllowed = false;
    QString PrintTitle = QStringLiteral("VORNA Druck");
    int SizeCheckBox = 4;
    TTextReadEvent OnTextRead;
    TCheckBoxReadEvent OnCheckBoxRead;
    TBildSchirm BildSchirm;

    double RestBreiteMM() const { return fRestBreiteMM; }
    double RestHoeheMM() const { return fRestHoeheMM; }
    double AktPageMinMM() const { return fAktPageMinMM; }
    double AktPageMaxMM() const { return fAktPageMaxMM; }

    bool ShowRand() const { return fShowRand; }
    void SetShowRand(bool show); // false also switches the shadow off
    bool ShowShadow() const { return fShowShadow; }
    void SetShowShadow(bool show); // both shadow offsets 10 or 0 pixels

    double AbstandUnten() const { return fAbstandUnten; }
    void SetAbstandUnten(double mm); // below 0 is stored as 0

    int AktSeite() const { return fAktSeite; }
    // Moves the page window to page n (values below 1 count as 1) and the position to its top;
    // inside a print job with NewPageAllowed it also starts a new printer page.
    void SetAktSeite(int n);
    int SeitenZahl() const { return fSeitenZahl; }
    void SetSeitenZahl(int n) { fSeitenZahl = n; }

    // Millimetres left on the current page below the writing position (the bottom reserve
    // AbstandUnten already taken off). A text at a position with less than 0 left is not output.
    double RestOnPage() const { return fAktPageMaxMM - fAbstandUnten - PosY; }
    // Whether a text at layout height y is output on the current page.
    bool InPageWindow(double y) const;

    // ---- targets -------------------------------------------------------------------------
    // The preview image (not owned; nullptr detaches).
    QImage* TheImage() const { return fImage; }
    void SetTheImage(QImage* image) { fImage = image; }
    // The text lines of target 3 (not owned; nullptr detaches).
    QStringList* RichEdit() const { return fRichEdit; }
    void SetRichEdit(QStringList* lines) { fRichEdit = lines; }
    // The printer device (not owned). Attaching selects the device's current printer and reads
    // its parameters.
    TMMDevice* Device() const { return fDevice; }
    void SetDevice(TMMDevice* device);

    int PrinterSelected() const { return fPrinterSelected; }
    // -1 is the system default; values out of range become -1. Reads the parameters again.
    void SetPrinterSelected(int index);
    QStringList PrinterNames() const;
    const TDrucker& DruckerInfo() const { return fDrucker; }
    // Reads the parameters of the attached device (also sets the paper size).
    void ReadDruckerInfo();
    // The parameters of a device as the layout sees them: sizes in whole millimetres.
    static TDrucker DruckerFromInfo(const TMMDeviceInfo& info);

    // ---- operations --------------------------------------------------------------------------
    void Initialize();
    bool BeginDruckImage(); // false (after a message) when the job cannot start
    bool EndDruckImage();   // false (after a message) when the output failed
    bool Printing() const { return fPainter != nullptr; }
    // A whole print run onto a device: begin, Initialize, the job, end. The device is attached
    // only for the run. False when the job could not start or its output failed.
    bool PrintJob(TMMDevice& device, const TMMPrintJob& job);
    void PaintImage();

    void LineAbs(double x1, double y1, double x2, double y2, double dicke, quint32 farbe, TPenStyle penStyle,
                 int ziel);
    void RectangleXY(double x1, double y1, double x2, double y2, double randDicke, quint32 randFarbe,
                     quint32 innenFarbe, TPenMode penMode, TBrushStyle brushStyle, bool crossed, int ziel);
    void TextXY(double x1, double y1, const QString& text, const QString& fontName, double fontSize,
                TFontStyles fontStyle, quint32 fontFarbe, TTextAlign align, double fontAngle, int ziel);
    void BitmapXY(double x1, double y1, double x2, double y2, const QString& fileName, bool stretch,
                  bool transparent, int ziel);
    void PaintBitmapXY(double x1, double y1, double x2, double y2, const QImage& bitmap, bool stretch,
                       bool transparent, int ziel);
    void PieMM(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
               int ziel);
    void SetPen(quint32 penColor, TPenStyle penStyle, TPenMode penMode, double breite, int ziel);
    void SetBrush(quint32 brushColor, TBrushStyle brushStyle, int ziel);
    // Reads a paper description (an ini file; missing or empty name: all defaults) and draws it.
    void LoadPaper(const QString& dateiName, int ziel);

    // The font a paper description uses where an entry names none.
    QFont Font() const { return fFont; }
    void SetFont(const QFont& font, quint32 color = 0);
    const QList<TVertTab>& VertTabs() const { return fVertTabs; }

    // ---- mappings ------------------------------------------------------------------------
    // Device pixel of a layout position on a target (0/2: preview image, 1: printer), with the
    // page window (lines, texts) or as on page 1 (rectangles, check boxes, pies, BitmapXY).
    int PixelX(double x, int ziel) const;
    int PixelY(double y, int ziel, bool withPage = true) const;
    int PixelWidth(double mm, int ziel) const;

    // ---- rules and codes -----------------------------------------------------------------
    // Line advance in mm at a font size: 4 at 10, 5 at 12, else 3.
    static double LineAdvance(double fontSize);
    // The writing position after a vertical code (or position) y1 at a font size.
    static double NewPosY(double posY, double y1, double fontSize);
    // Blanks that indent a text line at x mm, a blank being RandLinksMM / 80 wide.
    int TextIndent(double x) const;
    // A field of a paper description that gives an x: a number, or "V" + tab name [+|- mm].
    static double PaperX(const QString& field, const QList<TVertTab>& tabs, bool upperCase);
    static TPenStyle PenModeNumToPenStyle(int code);
    static TPenMode PenModeNumToPenMode(int code);
    static TBrushStyle BrushStyleNumToBrushStyle(int code);
    static bool StringToBoolean(const QString& text);

private:
    QPainter* painterFor(int ziel, std::unique_ptr<QPainter>& screenPainter);
    void applyPenMode(QPainter& painter, TPenMode mode, QColor& color) const;
    void drawRectangle(QPainter& painter, int x1, int y1, int x2, int y2, const QPen& pen,
                       const QBrush& brush, bool crossed);
    void drawText(QPainter& painter, int ziel, int px, int py, const QString& text, const QString& fontName,
                  double fontSize, TFontStyles fontStyle, quint32 fontFarbe, TTextAlign align,
                  double fontAngle);
    void textLine(double x, double y1, const QString& text);
    void drawImage(int ziel, const QRect& target, QImage image, bool transparent);
    void paperRectangles(const TVelaIniFile* ini, int ziel);
    void paperCheckBoxes(const TVelaIniFile* ini, int ziel);
    void paperLines(const TVelaIniFile* ini, int ziel);
    void paperTexts(const TVelaIniFile* ini, int ziel);

    double fRestBreiteMM = 170;
    double fRestHoeheMM = 257;
    double fAktPageMinMM = 0;
    double fAktPageMaxMM = 257;
    double fAbstandUnten = 0;
    bool fShowRand = true;
    bool fShowShadow = true;
    int fAktSeite = 1;
    int fSeitenZahl = 1;
    int fPrinterSelected = -1;
    int fLastRotatedHeight = 0;

    QImage* fImage = nullptr;
    QStringList* fRichEdit = nullptr;
    TMMDevice* fDevice = nullptr;
    QPainter* fPainter = nullptr; // the device's painter while a job runs
    TDrucker fDrucker;

    // Pen and brush set by SetPen/SetBrush for the preview [0] and the printer [1].
    struct TTool
    {
        QColor penColor = Qt::black;
        TPenStyle penStyle = psSolid;
        TPenMode penMode = pmCopy;
        double penWidthMM = 0;
        QColor brushColor = Qt::white;
        TBrushStyle brushStyle = bsSolid;
    };
    TTool fTools[2];

    QFont fFont;
    quint32 fFontColor = 0;
    QList<TVertTab> fVertTabs;
};
