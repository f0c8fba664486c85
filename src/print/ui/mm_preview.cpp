/*
 * Shows a print job one page at a time: ShowJob stores the printer, job and paper layout, and
 * every later change of page (SetSeite) or zoom (SetZoom) runs relayout. relayout prints only the
 * current page into an image device whose resolution follows the zoom, reads the job's page count
 * from that device and lays the page onto the printer's paper image. Buttons, the zoom list and
 * the keys all lead into SetSeite and SetZoom, which clamp their argument and skip changes that
 * change nothing. updateControls then sets the page label, the enabled buttons and the zoom list
 * from fSeite, fSeitenZahl and fZoom.
 */
#include "print/ui/mm_preview.h"

#include "frame/log.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The printed page on its paper: the printer's preview image (paper, printable area,
// layout area, shadow) with the page drawn over it at the printer's unprintable margin.
QImage composePage(TMMPrinter& printer, const QImage& printed, double pixelsPerMM)
{
    // PaintImage draws into the printer's own image at its own zoom, so both are saved here and
    // put back right after it; the printer's image and zoom are then as they were before.
    QImage* savedImage = printer.TheImage();
    const double savedZoom = printer.ZoomScreen;
    const int offX = printer.BildSchirm.ShadowOffsetX;
    const int offY = printer.BildSchirm.ShadowOffsetY;
    // Paper size in pixels plus the shadow offset on each side, e.g. 210 mm at 4 pixels per mm
    // with an offset of 5 gives 840 + 10 = 850; std::max keeps the image from being empty for a
    // paper size of 0.
    QImage paper(std::max(1, MMRound(pixelsPerMM * printer.PapierBreiteMM) + 2 * offX),
                 std::max(1, MMRound(pixelsPerMM * printer.PapierHoeheMM) + 2 * offY), QImage::Format_RGB32);
    // Background for any part of the image that PaintImage leaves untouched.
    paper.fill(Qt::gray);
    printer.ZoomScreen = pixelsPerMM;
    printer.SetTheImage(&paper);
    printer.PaintImage();
    printer.SetTheImage(savedImage);
    printer.ZoomScreen = savedZoom;

    QPainter painter(&paper);
    const TDrucker& d = printer.DruckerInfo();
    // The printed image starts at the corner of the printable area, so it is shifted by the left
    // and top unprintable margins in pixels, plus the shadow offset the paper was drawn at.
    painter.drawImage(QPoint(offX + MMRound(pixelsPerMM * d.RandFreiLinksMM),
                             offY + MMRound(pixelsPerMM * d.RandFreiObenMM)),
                      printed);
    return paper;
}

} // namespace

// Ascending: SetZoom clamps to first() and last(), ZoomIn and ZoomOut walk the list in order, and
// the zoom list holds these values as item data for findData.
const QList<int>& TfrmMMVorschau::ZoomSteps()
{
    static const QList<int> steps{25, 50, 75, 100, 150, 200, 300};
    return steps;
}

TfrmMMVorschau::TfrmMMVorschau(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMMVorschau"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    resize(760, 900);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Every tool button is parented to the dialog and placed on the bar; setAutoDefault(false)
    // keeps a focused button from becoming the default that Enter presses.
    auto button = [this, bar](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btnErste = button(QStringLiteral("btnErste"), QStringLiteral("|<"), QStringLiteral("Erste Seite"));
    btnZurueck = button(QStringLiteral("btnZurueck"), QStringLiteral("<"), QStringLiteral("Vorige Seite"));
    lblSeite = new QLabel(this);
    lblSeite->setObjectName(QStringLiteral("lblSeite"));
    lblSeite->setMinimumWidth(110);
    lblSeite->setAlignment(Qt::AlignCenter);
    bar->addWidget(lblSeite);
    btnVor = button(QStringLiteral("btnVor"), QStringLiteral(">"), QStringLiteral("Nächste Seite"));
    btnLetzte = button(QStringLiteral("btnLetzte"), QStringLiteral(">|"), QStringLiteral("Letzte Seite"));
    bar->addSpacing(16);
    btnZoomOut = button(QStringLiteral("btnZoomOut"), QStringLiteral("-"), QStringLiteral("Verkleinern"));
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    for (int step : ZoomSteps())
        cbZoom->addItem(QStringLiteral("%1 %").arg(step), step);
    bar->addWidget(cbZoom);
    btnZoomIn = button(QStringLiteral("btnZoomIn"), QStringLiteral("+"), QStringLiteral("Vergrößern"));
    bar->addStretch(1);
    btnDrucken = button(QStringLiteral("btnDrucken"), QStringLiteral("Drucken"),
                        QStringLiteral("Diese Seiten drucken"));
    btnSchliessen = button(QStringLiteral("btnSchliessen"), QStringLiteral("Schließen"),
                           QStringLiteral("Vorschau schließen"));
    layout->addLayout(bar);

    sbPage = new QScrollArea(this);
    sbPage->setObjectName(QStringLiteral("sbPage"));
    sbPage->setAlignment(Qt::AlignCenter);
    sbPage->setBackgroundRole(QPalette::Dark);
    lblPage = new QLabel;
    lblPage->setObjectName(QStringLiteral("lblPage"));
    sbPage->setWidget(lblPage);
    layout->addWidget(sbPage, 1);

    connect(btnErste, &QPushButton::clicked, this, [this]() { SetSeite(1); });
    connect(btnZurueck, &QPushButton::clicked, this, &TfrmMMVorschau::PrevPage);
    connect(btnVor, &QPushButton::clicked, this, &TfrmMMVorschau::NextPage);
    connect(btnLetzte, &QPushButton::clicked, this, [this]() { SetSeite(SeitenZahl()); });
    connect(btnZoomOut, &QPushButton::clicked, this, &TfrmMMVorschau::ZoomOut);
    connect(btnZoomIn, &QPushButton::clicked, this, &TfrmMMVorschau::ZoomIn);
    // activated is sent only for a choice the user makes, not for setCurrentIndex in
    // updateControls, so selecting the current zoom there does not zoom again.
    connect(cbZoom, &QComboBox::activated, this,
            [this](int index) { SetZoom(cbZoom->itemData(index).toInt()); });
    // The dialog only closes with Accepted; the caller does the printing.
    connect(btnDrucken, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);

    LoadWinPos(this);
    // No job yet, so there are 0 pages: "Keine Seite", with page and print buttons disabled.
    updateControls();
}

TfrmMMVorschau::~TfrmMMVorschau()
{
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

bool TfrmMMVorschau::ShowJob(TMMPrinter& printer, const TMMPrintJob& job, const QPageLayout& layout)
{
    fPrinter = &printer;
    fJob = job;
    // fSeite starts again at 1, while fZoom keeps the zoom of an earlier job.
    fLayout = layout.isValid() ? layout : MMDefaultLayout();
    fSeite = 1;
    relayout();
    // False both when the job failed and when it gave no page.
    return fSeitenZahl > 0;
}

void TfrmMMVorschau::relayout()
{
    // Cleared first, so that a missing printer or a failed job shows an empty page and 0 pages.
    fShown = QImage();
    fSeitenZahl = 0;
    if (fPrinter) {
        TWaitCursor cursor;
        // 100 % gives 96 dpi, 25 % gives 24, 300 % gives 288; dpi / crMMProZoll below turns it
        // into pixels per millimetre.
        const int dpi = std::max(1, MMRound(96.0 * fZoom / 100));
        TMMImageDevice device(fLayout, dpi);
        device.SetName(QStringLiteral("Vorschau"));
        // Only the current page is kept in the device; its PageCount is taken as the page count of
        // the whole job.
        device.SetPageRange(fSeite, fSeite);
        if (fPrinter->PrintJob(device, fJob)) {
            fSeitenZahl = device.PageCount();
            if (!device.Pages().isEmpty())
                fShown = composePage(*fPrinter, device.Pages().first(), dpi / crMMProZoll);
            else if (fSeite > fSeitenZahl && fSeitenZahl > 0) {
                // The job got shorter: show its last page.
                fSeite = fSeitenZahl;
                // When the job gives fewer pages than fSeite, the last page is shown instead; with
                // 0 pages this branch is not taken.
                relayout();
                // The inner call has already set the image, label and controls.
                return;
            }
        }
    }
    lblPage->setPixmap(QPixmap::fromImage(fShown));
    // The label is sized to the page so that the scroll area scrolls over a page larger than the
    // view.
    lblPage->resize(fShown.size());
    updateControls();
}

void TfrmMMVorschau::updateControls()
{
    const int n = SeitenZahl();
    lblSeite->setText(n > 0 ? QStringLiteral("Seite %1 von %2").arg(fSeite).arg(n)
                            : QStringLiteral("Keine Seite"));
    btnErste->setEnabled(fSeite > 1);
    btnZurueck->setEnabled(fSeite > 1);
    btnVor->setEnabled(fSeite < n);
    btnLetzte->setEnabled(fSeite < n);
    btnZoomOut->setEnabled(fZoom > ZoomSteps().first());
    btnZoomIn->setEnabled(fZoom < ZoomSteps().last());
    btnDrucken->setEnabled(n > 0);
    // findData gives -1 for a zoom between the steps, such as SetZoom(120); the list then keeps
    // its previous selection.
    const int index = cbZoom->findData(fZoom);
    if (index >= 0)
        cbZoom->setCurrentIndex(index);
}

void TfrmMMVorschau::SetSeite(int n)
{
    // With 0 pages every request becomes page 1; asking for 12 of 10 pages gives 10. A page
    // already shown is not laid out again.
    n = std::clamp(n, 1, std::max(1, SeitenZahl()));
    if (n == fSeite)
        return;
    fSeite = n;
    relayout();
}

void TfrmMMVorschau::SetZoom(int percent)
{
    // E.g. 500 becomes 300 and 10 becomes 25; values between the steps are kept as they are.
    percent = std::clamp(percent, ZoomSteps().first(), ZoomSteps().last());
    if (percent == fZoom)
        return;
    fZoom = percent;
    relayout();
}

void TfrmMMVorschau::ZoomIn()
{
    // The first step above the current zoom: 120 goes to 150; at 300 nothing happens.
    for (int step : ZoomSteps())
        if (step > fZoom) {
            SetZoom(step);
            return;
        }
}

void TfrmMMVorschau::ZoomOut()
{
    // From the top, the first step below the current zoom: 120 goes to 100; at 25 nothing happens.
    for (qsizetype i = ZoomSteps().size() - 1; i >= 0; --i)
        if (ZoomSteps().at(i) < fZoom) {
            SetZoom(ZoomSteps().at(i));
            return;
        }
}

void TfrmMMVorschau::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        NextPage();
        return;
    case Qt::Key_PageUp:
        PrevPage();
        return;
    case Qt::Key_Home:
        // Home and End turn pages only with Ctrl; without it they go on to QDialog like every key
        // not handled here, so Escape still closes the dialog.
        if (event->modifiers() & Qt::ControlModifier) {
            SetSeite(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            SetSeite(SeitenZahl());
            return;
        }
        break;
    case Qt::Key_Plus:
        ZoomIn();
        return;
    case Qt::Key_Minus:
        ZoomOut();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}
