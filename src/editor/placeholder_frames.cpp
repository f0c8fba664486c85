#include "editor/placeholder_frames.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/ui/vela_panel.h"
#include "frame/ui/vela_sngl_btns.h"
#include "frame/ui/win_pos.h"

#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The collapsed colour of the section panels of the editors.
const QColor ccSectionPanel = QColor(0xF5, 0xF5, 0xF5); // 16119285

} // namespace

QLabel* MakeHeading(const QString& text, QWidget* parent)
{
    // The label is parented at once, so `parent` owns and frees it. The font is taken from the
    // label, so the heading scales from whatever font it inherits, e.g. 9 pt becomes 12.6 pt.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblHeading"));
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: navy;"));
    return label;
}

void DockFrame(QWidget* frame, QWidget* host)
{
    // A null frame or host leaves everything as it was.
    if (!frame || !host)
        return;
    // A host docked before already has its vertical layout, which is reused, so the frame stacks
    // below earlier ones. A host without one gets a layout with no margins and no spacing, so the
    // frame fills it.
    auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Reparenting hides a widget in Qt, hence the show at the end; the layout then manages its
    // geometry.
    frame->setParent(host);
    layout->addWidget(frame);
    frame->show();
}

// ---- TfraErsatz -------------------------------------------------------------------------------

TfraErsatz::TfraErsatz(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraErsatz"));
    // Creation and destruction are logged at debug level under the frame's object name.
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    lblHeading = MakeHeading(QStringLiteral("Ersatzzweig"), this);
    lblText = new QLabel(QStringLiteral("Diese Funktion wird derzeit nicht unterstützt"), this);
    layout->addWidget(lblHeading);
    layout->addSpacing(8);
    layout->addWidget(lblText);
    layout->addStretch(1);
}

TfraErsatz::~TfraErsatz()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

// ---- TfraBauwerkReserve -----------------------------------------------------------------------

TfraBauwerkReserve::TfraBauwerkReserve(const QString& name, QWidget* parent) : QFrame(parent)
{
    // Only names the frame; the layout comes from build, which each subclass calls once its own
    // widgets exist.
    setObjectName(name);
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
}

TfraBauwerkReserve::~TfraBauwerkReserve()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfraBauwerkReserve::build(QWidget* page, QWidget* body)
{
    // Without margins, navigator and scroll area reach the frame's edges.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The navigator has no handlers: its buttons change only its own display.
    VelaSnglBtns1 = new TVelaSnglBtns(this);
    VelaSnglBtns1->setObjectName(QStringLiteral("VelaSnglBtns1"));
    VelaSnglBtns1->SetShowDuplicate(true);
    VelaSnglBtns1->SetShowDelete(true);
    outer->addWidget(VelaSnglBtns1);

    // The scroll area and its content get no parent here; setWidget and addWidget below hand them
    // to their owners.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    lblHeading = MakeHeading(QStringLiteral("Bauwerk"), content);
    layout->addWidget(lblHeading);
    // Each section panel is collapsible, 32 pixels high and uses the shared collapsed colour. It
    // is appended to the content column in call order, so the panels show as A713, A728, A762.
    auto panel = [&](const char* objectName, const QString& caption) {
        auto* p = new TVelaPanel(content);
        p->setObjectName(QLatin1String(objectName));
        p->SetHCaption(caption);
        p->SetShowCollapse(true);
        p->SetColColor(ccSectionPanel);
        p->SetHeight(32);
        layout->addWidget(p);
        return p;
    };
    pnlA713 = panel("pnlA713", QStringLiteral("A-7-13 Abwassertechnische Anlage"));
    pnlA728 = panel("pnlA728", QStringLiteral("A-7-28 Anschlusspunkt"));
    pnlA762 = panel("pnlA762", QStringLiteral("A-7 - 62 Punkt"));
    layout->addStretch(1);
    scroll->setWidget(content);

    // With a page, the scroll area fills that page and the page control takes the space below the
    // navigator; without one, the scroll area itself takes it.
    if (page) {
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(scroll);
        outer->addWidget(body, 1);
    } else {
        outer->addWidget(scroll, 1);
    }
}

TfraAuftrag::TfraAuftrag(QWidget* parent) : TfraBauwerkReserve(QStringLiteral("fraAuftrag"), parent)
{
    // No page control: the panels sit directly below the navigator.
    build(nullptr, nullptr);
}

TfraUmfeld::TfraUmfeld(QWidget* parent) : TfraBauwerkReserve(QStringLiteral("fraUmfeld"), parent)
{
    // The page control is made before build so build can place it in the frame's outer layout.
    pcUmfeld = new QTabWidget(this);
    pcUmfeld->setObjectName(QStringLiteral("pcUmfeld"));
    auto* page = new QWidget;
    pcUmfeld->addTab(page, QStringLiteral("Umfeld"));
    build(page, pcUmfeld);
}

void TfraUmfeld::Init()
{
    // Only the tab row is hidden; the single page keeps showing the panels.
    pcUmfeld->tabBar()->hide();
}

// ---- TfraPending ------------------------------------------------------------------------------

TfraPending::TfraPending(const QString& name, const QString& heading, bool canvas, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    // A canvas frame paints its own white background and carries the margins, so its head and text
    // use no left margin. A page frame has no margins and indents head and text by 10 pixels
    // instead.
    if (canvas) {
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        layout->setContentsMargins(8, 6, 8, 6);
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* head = new QFrame(this);
    head->setObjectName(QStringLiteral("pnlHead"));
    // The head fills its background so that the window colour set by SetHeadColor is painted.
    head->setAutoFillBackground(true);
    pnlHead = head;
    auto* headLayout = new QVBoxLayout(head);
    headLayout->setContentsMargins(canvas ? 0 : 10, 6, 10, 6);
    lblHeading = new QLabel(heading, head);
    QFont f = lblHeading->font();
    f.setBold(true);
    lblHeading->setFont(f);
    lblHeading->setStyleSheet(QStringLiteral("color: navy;"));
    headLayout->addWidget(lblHeading);
    layout->addWidget(head);
    lblText = new QLabel(this);
    // Long notes wrap and stay at the top left; the stretch below keeps head and text at the top.
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText->setContentsMargins(canvas ? 0 : 10, 4, 10, 4);
    lblText->setStyleSheet(QStringLiteral("color: #505050;"));
    layout->addWidget(lblText);
    layout->addStretch(1);
}

TfraPending::~TfraPending() = default;

void TfraPending::SetHeading(const QString& heading)
{
    lblHeading->setText(heading);
}

void TfraPending::SetText(const QString& text)
{
    lblText->setText(text);
}

void TfraPending::SetHeadColor(const QColor& color)
{
    // The palette is read from the frame, not from the head, so an invalid colour gives the head
    // the frame's own window colour again.
    QPalette p = palette();
    if (color.isValid()) {
        p.setColor(QPalette::Window, color);
        // The heading's colour is converted to the program's colour type and back, and is set by
        // style sheet.
        const QColor text = ColorToQColor(KomplementaerColor(QColorToColor(color)));
        lblHeading->setStyleSheet(QStringLiteral("color: %1;").arg(text.name()));
    } else {
        lblHeading->setStyleSheet(QStringLiteral("color: navy;"));
    }
    pnlHead->setPalette(p);
}

// ---- TfrmFloatHost ----------------------------------------------------------------------------

TfrmFloatHost::TfrmFloatHost(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Closing the main window ends the program even while this window is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    fLayout = new QVBoxLayout(this);
    fLayout->setContentsMargins(0, 0, 0, 0);
    // The default size is set before LoadWinPos, so a size applied there takes precedence.
    resize(500, 400);
    LoadWinPos(this);
}

TfrmFloatHost::~TfrmFloatHost()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmFloatHost::Dock(QWidget* frame)
{
    // The window's own vertical layout already exists, so DockFrame reuses it and the frame fills
    // the window.
    DockFrame(frame, this);
}

void TfrmFloatHost::hideEvent(QHideEvent* event)
{
    // Saving on every hide, not only on destruction, keeps the window's last place whenever it is
    // closed.
    SaveWinPos(this);
    QWidget::hideEvent(event);
}
