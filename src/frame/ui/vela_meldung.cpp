/*
 * Builds the program's message and progress windows and the handler that routes Meldung and
 * Prozess calls to them. MeldungsDlg creates a window, places it by how many message windows are
 * already alive and lets build size it, set icon and text and create one button per requested
 * kind; Meldung then runs it modally through ShowModal. ProzessDlg builds the same way, adds a
 * gauge through buildProzess and shows the window without blocking, so the caller updates it with
 * SetText and SetProgress. The live-window count and the optional help handler are file-wide state
 * shared by all windows.
 */
#include "frame/ui/vela_meldung.h"

#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/vela_gauge.h"
#include "frame/ui/vela_memo.h"
#include "frame/ui/vela_scroll_box.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

// Incremented in each window's constructor and decremented in its destructor, so it counts the
// message windows alive; placement offsets new windows by it.
int iOpenWindowCounter = 0;
// Set through SetMeldungsHelpHandler; while empty, the help button only logs its context.
TMeldungsHelpHandler fHelpHandler;

constexpr int ciIconSize = 32;
constexpr int ciAreaLeft = 44;
constexpr int ciAreaTop = 8;
constexpr int ciAreaRight = 8;
constexpr int ciButtonSpace = 46;  // client area kept free below the message area
constexpr int ciReFrontMs = 15000; // a forgotten modal message comes back to the front
constexpr int ciProzessWidth = 500;
constexpr int ciProzessTextOffset = 4;

struct TButtonDef
{
    const char16_t* caption;
    QStyle::StandardPixmap glyph;
    QStyle::StandardPixmap fallback; // for styles that have no glyph of the button's own kind
};

// Indexed by TMeldungsBtn.
constexpr TButtonDef ccButtons[] = {
    {u"&Ja", QStyle::SP_DialogYesButton, QStyle::SP_DialogYesButton},
    {u"&Nein", QStyle::SP_DialogNoButton, QStyle::SP_DialogNoButton},
    {u"OK", QStyle::SP_DialogOkButton, QStyle::SP_DialogOkButton},
    {u"Abbrechen", QStyle::SP_DialogCancelButton, QStyle::SP_DialogCancelButton},
    {u"Abbrechen", QStyle::SP_DialogAbortButton, QStyle::SP_BrowserStop},
    {u"&Wiederholen", QStyle::SP_DialogRetryButton, QStyle::SP_BrowserReload},
    {u"&Ignorieren", QStyle::SP_DialogIgnoreButton, QStyle::SP_ArrowForward},
    {u"&Alle", QStyle::SP_DialogYesToAllButton, QStyle::SP_DialogApplyButton},
    {u"&Hilfe", QStyle::SP_DialogHelpButton, QStyle::SP_DialogHelpButton},
};

QIcon buttonGlyph(const TButtonDef& def, QStyle* style)
{
    QIcon icon = style->standardIcon(def.glyph);
    // Falls back when the style gives no icon for the first choice.
    return icon.isNull() ? style->standardIcon(def.fallback) : icon;
}

int buttonHeight()
{
    return Env ? Env->fButtonHeight : 33;
}

// The main window of the program, once it exists.
QWidget* mainWindow()
{
    // Found by object name among the top-level widgets; nullptr before the main window exists.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->objectName() == QLatin1String("frmMain"))
            return w;
    return nullptr;
}

// An hourglass for "work in progress"; the style has no such standard icon.
QPixmap prozessIcon(qreal dpr)
{
    // Sized in device pixels but with the ratio set, so drawing uses 32-by-32 logical coordinates
    // and stays sharp on high-DPI screens.
    QPixmap pixmap(QSize(ciIconSize, ciIconSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor frame(90, 60, 30);
    const QColor glass(225, 240, 250);
    const QColor sand(230, 180, 60);
    QPainterPath body;
    body.moveTo(9, 5);
    body.lineTo(23, 5);
    body.cubicTo(23, 12, 18, 14, 17, 16);
    body.cubicTo(18, 18, 23, 20, 23, 27);
    body.lineTo(9, 27);
    body.cubicTo(9, 20, 14, 18, 15, 16);
    body.cubicTo(14, 14, 9, 12, 9, 5);
    p.setPen(QPen(QColor(60, 80, 110), 1.2));
    p.setBrush(glass);
    p.drawPath(body);
    QPainterPath top;
    top.moveTo(11.5, 9);
    top.lineTo(20.5, 9);
    top.cubicTo(19.5, 12, 17, 13.5, 16, 15.5);
    top.cubicTo(15, 13.5, 12.5, 12, 11.5, 9);
    QPainterPath bottom;
    bottom.moveTo(10.5, 26);
    bottom.cubicTo(11, 22, 14, 21, 16, 20);
    bottom.cubicTo(18, 21, 21, 22, 21.5, 26);
    bottom.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(sand);
    p.drawPath(top);
    p.drawPath(bottom);
    p.fillRect(QRectF(16, 15.5, 0.8, 5), sand);
    p.setBrush(frame);
    p.drawRoundedRect(QRectF(6, 2, 20, 3.5), 1.5, 1.5);
    p.drawRoundedRect(QRectF(6, 26.5, 20, 3.5), 1.5, 1.5);
    return pixmap;
}

QPixmap typIcon(TMeldungsTyp typ, QStyle* style, qreal dpr)
{
    QStyle::StandardPixmap sp;
    switch (typ) {
    case mtWarnung:
        sp = QStyle::SP_MessageBoxWarning;
        break;
    case mtFehler:
        sp = QStyle::SP_MessageBoxCritical;
        break;
    case mtInformation:
        sp = QStyle::SP_MessageBoxInformation;
        break;
    case mtFrage:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
    case mtProzess:
        return prozessIcon(dpr);
    default:
        // A type without a picture leaves the icon label empty.
        return QPixmap();
    }
    return style->standardIcon(sp).pixmap(QSize(ciIconSize, ciIconSize), dpr);
}

// Where a new message window goes: over the main window (or the active one), else mid-screen;
// each window already open moves it 10 pixels right and down.
QPoint placement(int n)
{
    QWidget* main = mainWindow();
    // Without a main window, or when Env asks for centred messages, position follows the primary
    // screen (1024 by 768 if there is none): n = 2 on 1920 by 1080 gives (780, 460).
    if (!main || (Env && Env->fScreenCenterMsg)) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize s = screen ? screen->geometry().size() : QSize(1024, 768);
        return {s.width() / 2 + n * 10 - 200, s.height() / 2 + n * 10 - 100};
    }
    // Centred horizontally on the active window, or on the main window when none is active, raised
    // 70 pixels above vertical centre, its top clamped to at least 0.
    QWidget* reference = QApplication::activeWindow() ? QApplication::activeWindow() : main;
    const QRect b = reference->frameGeometry();
    const int top = std::max(0, b.top() + (b.height() - TVelaMeldung::ciDesignHeight) / 2 + n * 10 - 70);
    const int left = b.left() + (b.width() - TVelaMeldung::ciDesignWidth) / 2 + n * 10;
    return {left, top};
}

} // namespace

int OpenWindowCounter()
{
    return iOpenWindowCounter;
}

TMeldungsStil CurrentMeldungsStil()
{
    return Env ? Env->fMeldungsStil : msAllgemein;
}

void SetMeldungsHelpHandler(TMeldungsHelpHandler handler)
{
    fHelpHandler = std::move(handler);
}

TVelaMeldung::TVelaMeldung()
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // The stack index is the number of message windows alive before this one; placement turns it
    // into the 10-pixel offset.
    iStackIndex = iOpenWindowCounter++;
    setObjectName(QStringLiteral("VelaMeldung"));

    // White background and black text regardless of the application palette.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    pHinten = new QWidget(this);
    pHinten->setAutoFillBackground(true);

    Image = new QLabel(pHinten);
    Image->setGeometry(8, 8, ciIconSize, ciIconSize);

    MeldungsPanele = new QFrame(pHinten);
    MeldungsPanele->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    MeldungsPanele->setAutoFillBackground(true);

    // The scroll box only frames the text; the text box scrolls itself, so the box must let
    // it shrink to any height (a progress window gives it less than two lines).
    sbMeldungsText = new TVelaScrollBox(MeldungsPanele);
    sbMeldungsText->setFrameShape(QFrame::NoFrame);
    sbMeldungsText->setWidgetResizable(true);
    sbMeldungsText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbMeldungsText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    memMeldungsText = new TVelaMemo;
    memMeldungsText->SetOverrideDefaults(true);
    memMeldungsText->setReadOnly(true);
    memMeldungsText->setFrameShape(QFrame::NoFrame);
    memMeldungsText->setFocusPolicy(Qt::NoFocus);
    memMeldungsText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    memMeldungsText->setContextMenuPolicy(Qt::NoContextMenu);
    // A minimum of 1 by 1 lets the resizable scroll box shrink the text box below its usual
    // minimum.
    memMeldungsText->setMinimumSize(1, 1);
    sbMeldungsText->setWidget(memMeldungsText);

    Timer1 = new QTimer(this);
    Timer1->setInterval(ciReFrontMs);
    // While ShowModal runs, every 15 seconds the window is raised and activated again.
    connect(Timer1, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
}

TVelaMeldung::~TVelaMeldung()
{
    // Balances the increment in the constructor, whatever order windows are destroyed in.
    --iOpenWindowCounter;
}

void TVelaMeldung::build(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, TMeldungsStil stil,
                         int helpContext)
{
    setWindowTitle(MeldungsCaption(typ, stil));

    // Over 100 characters the window grows from 360 by 171 to 440 by 196.
    const bool longText = text.length() > 100;
    int width = longText ? 440 : 360;
    const int height = longText ? 196 : 171;
    memMeldungsText->setFont(QFont(QStringLiteral("Arial"), stil == msDrenova ? 10 : 8));
    Image->setPixmap(typIcon(typ, style(), devicePixelRatioF()));

    const int count = buttons.count();
    // More than three buttons set the width from the count, e.g. four gives 510; the button row's
    // width can widen it further.
    if (count > 3)
        width = count * 110 + 70;
    const int rowWidth = (ciButtonWidth + 10) * count + 2;
    if (width < rowWidth)
        width = rowWidth + 10;
    setFixedSize(width, height);
    pHinten->setGeometry(rect());
    // The message area starts right of the 32-pixel icon and leaves 46 pixels below it for the
    // buttons; height 171 gives an area 117 pixels high.
    MeldungsPanele->setGeometry(ciAreaLeft, ciAreaTop, width - ciAreaLeft - ciAreaRight,
                                height - ciButtonSpace - ciAreaTop);
    sbMeldungsText->setGeometry(MeldungsPanele->contentsRect());

    const QFont buttonFont(QStringLiteral("Arial"), stil == msDrenova ? 11 : 8);
    // One slot per button kind, indexed by TMeldungsBtn; kinds not requested stay nullptr, which
    // Button reports.
    fButtons.fill(nullptr, mebHelp + 1);
    QPushButton* focus = nullptr;
    for (int b = mebYes; b <= mebHelp; ++b) {
        const auto btn = TMeldungsBtn(b);
        if (!buttons.contains(btn))
            continue;
        auto* button = new QPushButton(buttonGlyph(ccButtons[b], style()),
                                       QString::fromUtf16(ccButtons[b].caption), pHinten);
        button->setFont(buttonFont);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(true);
        // Yes and OK are both default buttons; focus goes to the first of them created, and kinds
        // are created in enum order, Yes before OK.
        if (btn == mebYes || btn == mebOK) {
            button->setDefault(true);
            if (!focus)
                focus = button;
        }
        if (btn == mebHelp) {
            // Help does not close the window; it runs help and the dialog stays open.
            connect(button, &QPushButton::clicked, this, &TVelaMeldung::help);
        } else {
            // Every other button ends exec with the result MeldungsBtnResult gives for its kind.
            const int result = MeldungsBtnResult(btn);
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        }
        fButtons[b] = button;
    }
    placeButtons(MeldungsPanele->geometry().bottom() + 1);
    // Without Yes or OK, focus goes to the first button in kind order.
    if (!focus) {
        for (QPushButton* button : std::as_const(fButtons))
            if (button && !focus)
                focus = button;
    }
    if (focus)
        focus->setFocus();

    arrBtn = buttons;
    iHelpContext = helpContext;
    showText(text);

    // An error is in the log even if the user never reads the dialog.
    if (typ == mtFehler)
        Prot0(text, esErr);
}

void TVelaMeldung::placeButtons(int top)
{
    QList<QPushButton*> row;
    for (QPushButton* button : std::as_const(fButtons))
        if (button)
            row.append(button);
    // Buttons are centred as one row, each ciButtonWidth wide with 10 pixels between them, in the
    // order of their kinds.
    const int rowWidth = (ciButtonWidth + 10) * int(row.size()) + 2;
    for (int k = 0; k < row.size(); ++k)
        row[k]->setGeometry(k * (ciButtonWidth + 10) + (width() - rowWidth) / 2 + 2, top, ciButtonWidth,
                            buttonHeight());
}

void TVelaMeldung::buildProzess(const QColor& back, const QColor& fore, bool withGauge)
{
    bProzess = true;
    // Without a gauge the window keeps the size build gave it and only stops answering Esc,
    // closing and ciKeyExecute.
    if (!withGauge)
        return;
    // 105 pixels high without buttons, 135 with; the message area is then 79 or 89 pixels, of
    // which the text gets 47 or 57 and a 16-pixel gauge sits 5 pixels below it.
    const int height = arrBtn.isEmpty() ? 105 : 135;
    setFixedSize(ciProzessWidth, height);
    pHinten->setGeometry(rect());
    const int areaHeight = height - (arrBtn.isEmpty() ? 26 : 46);
    MeldungsPanele->setGeometry(ciAreaLeft, ciAreaTop, ciProzessWidth - ciAreaLeft - ciAreaRight, areaHeight);
    const QRect text(ciProzessTextOffset, ciProzessTextOffset,
                     MeldungsPanele->width() - 2 * ciProzessTextOffset, areaHeight - 32);
    sbMeldungsText->setGeometry(text);
    ProzessBalken = new TVelaGauge(MeldungsPanele);
    ProzessBalken->SetKind(gkHorizontalBar);
    ProzessBalken->SetMinValue(0);
    ProzessBalken->SetMaxValue(100);
    ProzessBalken->SetForeColor(fore);
    ProzessBalken->SetBackColor(back);
    ProzessBalken->setGeometry(text.left(), text.bottom() + 1 + 5, text.width(), 16);
    placeButtons(MeldungsPanele->geometry().bottom() + 1);
    // Repeats the wrap decision for the text box's new width.
    showText(Mitteilung);
}

void TVelaMeldung::showText(const QString& text)
{
    Mitteilung = text;
    memMeldungsText->setPlainText(text);
    // Short messages keep their line breaks exactly; a text wider than the box wraps.
    const bool wrap = memMeldungsText->fontMetrics().horizontalAdvance(text) > sbMeldungsText->width();
    memMeldungsText->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TVelaMeldung::SetText(const QString& text)
{
    showText(text);
    // Raised on each update so a progress window stays above other windows.
    raise();
}

void TVelaMeldung::SetProgress(int value)
{
    if (!ProzessBalken)
        return;
    ProzessBalken->SetProgress(value);
    // Handles pending events so the gauge repaints while the caller's work keeps the thread.
    QCoreApplication::processEvents();
    raise();
}

int TVelaMeldung::GetProgress() const
{
    // -1 marks a window without a gauge.
    return ProzessBalken ? ProzessBalken->Progress() : -1;
}

int TVelaMeldung::ShowModal()
{
    // The re-raise timer runs only for the duration of the modal loop.
    Timer1->start();
    const int result = exec();
    Timer1->stop();
    return result;
}

QPushButton* TVelaMeldung::Button(TMeldungsBtn button) const
{
    // nullptr for a kind outside the slots, which is every kind before build has sized them.
    return button < fButtons.size() ? fButtons.at(button) : nullptr;
}

int TVelaMeldung::CancelResult() const
{
    // Cancel wins over No; with neither, Cancel is still the result.
    if (arrBtn.contains(mebCancel))
        return mrCancel;
    if (arrBtn.contains(mebNo))
        return mrNo;
    return mrCancel;
}

void TVelaMeldung::reject()
{
    // A progress window ends with its operation, never by Esc or the window manager.
    if (bProzess)
        return;
    // Esc and closing the window end an ordinary message with CancelResult.
    done(CancelResult());
}

void TVelaMeldung::keyPressEvent(QKeyEvent* event)
{
    // ciKeyExecute confirms with Yes when that button exists, else with OK whichever buttons are
    // shown; a progress window ignores it.
    if (event->key() == ciKeyExecute && !bProzess) {
        done(arrBtn.contains(mebYes) ? mrYes : mrOk);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TVelaMeldung::help()
{
    // The signal is emitted for every help request, whether or not a handler is set.
    Q_EMIT HelpRequested(iHelpContext);
    if (fHelpHandler)
        fHelpHandler(iHelpContext);
    else
        Prot0(QStringLiteral("Hilfe angefordert, Kontext %d"), {iHelpContext}, esProg);
}

std::unique_ptr<TVelaMeldung> MeldungsDlg(const QString& text, TMeldungsTyp typ, TMeldButtons buttons,
                                          TMeldungsStil stil, int helpContext)
{
    std::unique_ptr<TVelaMeldung> dlg(new TVelaMeldung);
    // Over a stay-on-top window the message must be on top too, or it would hide behind it.
    if (QWidget* active = QApplication::activeWindow())
        if (active->windowFlags() & Qt::WindowStaysOnTopHint)
            dlg->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Placed before build, using the stack index taken in the constructor.
    dlg->move(placement(dlg->iStackIndex));
    dlg->build(text, typ, buttons, stil, helpContext);
    return dlg;
}

std::unique_ptr<TVelaMeldung> ProzessDlg(const QString& text, TMeldungsTyp typ, TMeldButtons buttons,
                                         TMeldungsStil stil, const QColor& back, const QColor& fore,
                                         int helpContext, bool withGauge)
{
    // Taken before the new window is built, to become its transient parent.
    QWidget* active = QApplication::activeWindow();
    auto dlg = MeldungsDlg(text, typ, buttons, stil, helpContext);
    dlg->buildProzess(back, fore, withGauge);
    if (active) {
        // Forces a native window so windowHandle is available for setTransientParent.
        dlg->winId();
        if (dlg->windowHandle() && active->windowHandle())
            dlg->windowHandle()->setTransientParent(active->windowHandle());
    }
    // Application-modal but shown with show rather than exec, so this returns at once while input
    // to other windows is blocked.
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->show();
    dlg->raise();
    dlg->repaint();
    // Let the window appear before the operation takes the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return dlg;
}

int TDialogMessageHandler::Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons,
                                   int helpContext)
{
    auto dlg = MeldungsDlg(text, typ, buttons, CurrentMeldungsStil(), helpContext);
    // Blocks until a button, Esc or ciKeyExecute ends the window; the unique_ptr then destroys it.
    return dlg->ShowModal();
}

std::unique_ptr<TProgress> TDialogMessageHandler::Prozess(const QString& text, TMeldungsTyp typ,
                                                          TMeldButtons buttons, const QColor& back,
                                                          const QColor& fore, int helpContext, bool withGauge)
{
    return ProzessDlg(text, typ, buttons, CurrentMeldungsStil(), back, fore, helpContext, withGauge);
}

void InstallDialogMessageHandler()
{
    // Static, so the pointer handed to SetMessageHandler stays valid for the rest of the program.
    static TDialogMessageHandler handler;
    SetMessageHandler(&handler);
}
