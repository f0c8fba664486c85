/*
 * Implements TVelaPanel: a header widget laid over the top of the frame holds the collapse button
 * and the bold caption, and the top contents margin keeps the content layout below it. Two flags
 * split the requested state (bCollapsed) from the state on screen (bShownCollapsed); SetState
 * applies glyph and height for the shown state, and resizeEvent records the expanded height only
 * while the panel is shown expanded. sizeHint reports whichever height is shown, so a parent
 * layout follows collapsing. The glyph pair is read once per image folder and style into a
 * program-wide cache.
 */
#include "frame/ui/vela_panel.h"

#include "frame/environment.h"

#include <QDir>
#include <QHash>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int ciPanelFont = 3;
constexpr int ciColBarBottom = 22;
} // namespace

QColor ShiftLuminance(const QColor& color, int luma)
{
    float h = 0, s = 0, l = 0, a = 1;
    color.getHslF(&h, &s, &l, &a);
    // Lightness from getHslF runs 0..1, so one step of the 0..240 scale is 1/240; luma -5 on
    // lightness 0.5 gives about 0.479.
    l = std::clamp(l + float(luma) / 240.0f, 0.0f, 1.0f);
    return QColor::fromHslF(h, s, l, a);
}

TVelaPanel::TVelaPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Starts from the frame's default height; SetCollapsed does nothing while this is 0.
    iExpandedHeight = height();
    fColColor = ShiftLuminance(palette().color(QPalette::Window), -5);

    pHeader = new QWidget(this);
    btnCollapse = new QToolButton(pHeader);
    btnCollapse->setAutoRaise(true);
    btnCollapse->setGeometry(0, 0, 20, 20);
    btnCollapse->setFocusPolicy(Qt::NoFocus);
    btnCollapse->setVisible(false);
    lblCaption = new QLabel(pHeader);
    lblCaption->move(24, 2);
    connect(btnCollapse, &QToolButton::clicked, this, &TVelaPanel::minBtnClick);

    if (Env)
        setFont(Env->GetFont(ciPanelFont));
    loadGlyphs();
    SetState(false);
    updateHeader();
}

void TVelaPanel::loadGlyphs()
{
    // The editors hold about a hundred panels; decoding the glyphs once per image folder and
    // style keeps building them cheap. The cache lives as long as the program (reachable).
    const QString imagePath = Env ? Env->fImagePath : QString();
    // The style name is part of the key, so panels under another style get their own glyph pair.
    const QString key = imagePath + QLatin1Char('|') + style()->name();
    static auto* cache = new QHash<QString, std::pair<QIcon, QIcon>>();
    auto cached = cache->constFind(key);
    if (cached == cache->constEnd()) {
        // Replacement bitmaps in the program's image folder win over the built-in glyphs.
        auto glyph = [&](const QString& file, QStyle::StandardPixmap fallback) {
            if (!imagePath.isEmpty()) {
                const QString path = QDir(imagePath).filePath(file);
                if (QFileInfo::exists(path)) {
                    const QPixmap pixmap(path);
                    if (!pixmap.isNull())
                        return QIcon(pixmap);
                }
            }
            return style()->standardIcon(fallback);
        };
        // The pair is stored as (expanded, collapsed): the down arrow first, the right arrow
        // second.
        cached = cache->insert(key, {glyph(QStringLiteral("btnCollapse2.bmp"), QStyle::SP_ArrowDown),
                                     glyph(QStringLiteral("btnCollapse1.bmp"), QStyle::SP_ArrowRight)});
    }
    fGlyphExpanded = cached->first;
    fGlyphCollapsed = cached->second;
}

void TVelaPanel::updateHeader()
{
    // A header with neither button nor caption would only be an empty strip.
    const bool visible = bShowCollapse || !fHCaption.isEmpty();
    // The header is exactly as high as the collapsed panel, so collapsing leaves only the header
    // on screen.
    const int h = piHeightCollapsed();
    pHeader->setVisible(visible);
    pHeader->setGeometry(0, 0, width(), h);
    pHeader->raise();
    btnCollapse->setVisible(bShowCollapse);
    QFont bold = font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    lblCaption->setText(fHCaption);
    lblCaption->adjustSize();
    // The margin reserves the header's height only while the header is shown; otherwise the layout
    // gets the whole panel.
    setContentsMargins(0, visible ? h : 0, 0, 0);
    update();
}

void TVelaPanel::SetHCaption(const QString& caption)
{
    fHCaption = caption;
    updateHeader();
}

void TVelaPanel::SetShowCollapse(bool show)
{
    bShowCollapse = show;
    updateHeader();
}

void TVelaPanel::SetCollapsed(bool collapsed)
{
    if (!bShowCollapse || iExpandedHeight == 0)
        return;
    // bCollapsed holds the request; SetState then puts it on screen.
    bCollapsed = collapsed;
    SetState(collapsed);
    // The sections are stacked in a scrolling parent: let it lay out again for the new height.
    if (QWidget* parent = parentWidget())
        parent->updateGeometry();
}

void TVelaPanel::SetHeightCollapsed(int height)
{
    iHeightCollapsed = height;
    updateHeader();
    // Only a panel shown collapsed takes the new height at once; an expanded one uses it at its
    // next collapse.
    if (bShownCollapsed)
        SetState(true);
}

void TVelaPanel::SetColColor(const QColor& color)
{
    if (fColColor != color) {
        fColColor = color;
        update();
    }
}

void TVelaPanel::SetDitherBackground(bool dither)
{
    if (bDitherBackground != dither) {
        bDitherBackground = dither;
        update();
    }
}

void TVelaPanel::SetOverrideDefaults(bool override)
{
    bOverrideDefaults = override;
    if (!override && Env)
        setFont(Env->GetFont(ciPanelFont));
}

void TVelaPanel::SetState(bool collapsed)
{
    bShownCollapsed = collapsed;
    btnCollapse->setIcon(collapsed ? fGlyphCollapsed : fGlyphExpanded);
    if (collapsed) {
        // Fixed, so no parent layout or resize can open it up again.
        setFixedHeight(piHeightCollapsed());
    } else {
        // The fixed height of the collapsed state is lifted before the remembered height is
        // restored.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), iExpandedHeight);
    }
    updateGeometry();
}

void TVelaPanel::SetHeight(int height)
{
    // The panel is shown expanded first so the fixed collapsed height cannot block the resize; for
    // a collapsed panel, SetHeight(200) expands it, sets 200 and collapses it again to 24, keeping
    // iHeight 200.
    const bool wasCollapsed = bCollapsed;
    bCollapsed = false;
    SetState(false);
    iExpandedHeight = height;
    resize(width(), height);
    if (wasCollapsed) {
        bCollapsed = true;
        SetState(true);
    }
    updateGeometry();
}

void TVelaPanel::minBtnClick()
{
    // The signal follows even when SetCollapsed ignored the toggle, for example while the expanded
    // height is 0.
    SetCollapsed(!bCollapsed);
    Q_EMIT OnMinBtnClick();
}

QSize TVelaPanel::sizeHint() const
{
    return {QFrame::sizeHint().width(), bShownCollapsed ? piHeightCollapsed() : iExpandedHeight};
}

void TVelaPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // While shown collapsed the fixed header height must not overwrite the remembered expanded
    // height.
    if (!bShownCollapsed && height() != iExpandedHeight) {
        iExpandedHeight = height();
        updateGeometry();
    }
    pHeader->setGeometry(0, 0, width(), piHeightCollapsed());
}

void TVelaPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The caption's bold font is derived from the panel font, so a font change rebuilds the
    // header.
    if (event->type() == QEvent::FontChange)
        updateHeader();
}

void TVelaPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    if (bDitherBackground) {
        // Checkered 8 x 8 pattern: white where x and y have the same parity.
        QImage pattern(8, 8, QImage::Format_RGB32);
        const QRgb base = palette().color(QPalette::Window).rgb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, (x % 2) == (y % 2) ? qRgb(255, 255, 255) : base);
        // The 8 x 8 image is tiled as a brush over the whole panel.
        p.fillRect(rect(), QBrush(pattern));
    }
    if (bShowCollapse)
        p.fillRect(QRect(QPoint(1, 1), QPoint(width() - 2, ciColBarBottom)), fColColor);
}
