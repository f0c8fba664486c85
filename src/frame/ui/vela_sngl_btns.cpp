#include "frame/ui/vela_sngl_btns.h"

#include "frame/environment.h"
#include "frame/log.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

const QString csActivePageKey = QStringLiteral("ActivePageIndex");
const QString csSystemPage = QStringLiteral("tsSystem");
constexpr int ciCaptionLeft = 40;
constexpr int ciImageLeft = 8;
constexpr int ciImageSize = 24;
constexpr int ciCaptionTop = 8;
constexpr int ciCaptionFontSize = 16;
constexpr int ciBtnGap = 4;

// A bitmap glyph as the classic bitmap buttons draw it: the bottom-left pixel's colour is
// transparent, and a strip twice as wide as high holds the normal picture on the left and
// the disabled one on the right.
QIcon twoStateIcon(const QImage& bitmap)
{
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == transparent)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));

    QIcon icon;
    const int h = image.height();
    if (image.width() == 2 * h) {
        icon.addPixmap(QPixmap::fromImage(image.copy(0, 0, h, h)), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(image.copy(h, 0, h, h)), QIcon::Disabled);
    } else {
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
    }
    return icon;
}

// A bitmap of the given name in the program's image folder replaces the built-in glyph, so
// an installation can bring its own pictures.
QIcon loadGlyph(const QStyle* style, const QString& fileName, QStyle::StandardPixmap fallback)
{
    if (Env && !Env->fImagePath.isEmpty()) {
        const QString path = QDir(Env->fImagePath).filePath(fileName);
        if (QFileInfo::exists(path)) {
            const QImage bitmap(path);
            if (!bitmap.isNull())
                return twoStateIcon(bitmap);
            Prot0(QStringLiteral("Bilddatei %s nicht lesbar"), {path}, esDebug);
        }
    }
    return style->standardIcon(fallback);
}

bool allowed(const TOnBeforeEvent& event)
{
    return !event || event();
}

} // namespace

TVelaSnglBtns::TVelaSnglBtns(QWidget* parent, const QString& praefix)
    : QFrame(parent), sPraefix(praefix)
{
    setFrameStyle(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The section belongs to the frame that holds the navigator, so two frames remember
    // their pages apart.
    if (parent) {
        const QString owner = parent->objectName().isEmpty()
                                  ? QString::fromLatin1(parent->metaObject()->className())
                                  : parent->objectName();
        sIniSection = owner + sPraefix;
    } else {
        sIniSection = sPraefix;
    }

    fImage = new QLabel(this);
    fImage->setGeometry(ciImageLeft, ciCaptionTop, ciImageSize, ciImageSize);
    fImage->setAlignment(Qt::AlignCenter);
    fLblCaption = new QLabel(this);
    QFont captionFont = fLblCaption->font();
    captionFont.setPointSize(ciCaptionFontSize);
    fLblCaption->setFont(captionFont);
    fLblCaption->move(ciCaptionLeft, ciCaptionTop);
    fImTableBot = new QLabel(this);

    fPnlBtn = new QWidget(this);
    fBtnEdit = createButton("btnEdit", QStringLiteral("Ändern"), QStyle::SP_FileDialogContentsView);
    fBtnDuplicate = createButton("btnDuplicate", QStringLiteral("Duplizieren"), QStyle::SP_FileIcon);
    fBtnDelete = createButton("btnDelete", QStringLiteral("Löschen"), QStyle::SP_TrashIcon);
    fBtnSave = createButton("btnSave", QStringLiteral("Speichern"), QStyle::SP_DialogSaveButton);
    fBtnCancel = createButton("btnCancel", QStringLiteral("Abbrechen"), QStyle::SP_DialogCancelButton);

    fTimer = new QTimer(this);
    fTimer->setInterval(ciTimerInterval);
    connect(fTimer, &QTimer::timeout, this, &TVelaSnglBtns::TimerEvent);

    resize(minimumSizeHint().width(), height());
    updateCaptionLine();
    fTimer->start();
}

TVelaSnglBtns::~TVelaSnglBtns()
{
    fTimer->stop();
    if (Env && Env->fIniFile && !sIniSection.isEmpty())
        Env->fIniFile->WriteInteger(sIniSection, csActivePageKey, iActivePage);
}

QPushButton* TVelaSnglBtns::createButton(const char* name, const QString& caption,
                                         QStyle::StandardPixmap glyph)
{
    auto* button = new QPushButton(caption, fPnlBtn);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(loadGlyph(style(), QString::fromLatin1(name) + QStringLiteral(".bmp"), glyph));
    // Return in a dialog's edit field must not store or delete the record behind it.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, button] { btnClick(button); });
    return button;
}

void TVelaSnglBtns::btnClick(QAbstractButton* button)
{
    // An after handler may close the frame that holds the navigator.
    const QPointer<TVelaSnglBtns> self(this);
    const QString name = button->objectName();
    if (name == QLatin1String("btnEdit")) {
        if (allowed(fOnBeforeEdit)) {
            // The state changes first, so the after handler already sees it.
            SetPnlState(psEdit);
            Q_EMIT OnAfterEdit();
            Prot0(QStringLiteral("Edit Record"), esProg);
        }
    } else if (name == QLatin1String("btnSave")) {
        if (allowed(fOnBeforePost)) {
            SetPnlState(psBrowse);
            Q_EMIT OnAfterPost();
            Prot0(QStringLiteral("Save Record"), esProg);
        }
    } else if (name == QLatin1String("btnCancel")) {
        if (allowed(fOnBeforeCancel)) {
            SetPnlState(psBrowse);
            Q_EMIT OnAfterCancel();
            Prot0(QStringLiteral("Cancel Record"), esProg);
        }
    } else if (name == QLatin1String("btnDuplicate")) {
        if (allowed(fOnBeforeDuplicate)) {
            Q_EMIT OnAfterDuplicate();
            Prot0(QStringLiteral("Duplicate Record"), esProg);
        }
    } else if (name == QLatin1String("btnDelete")) {
        if (allowed(fOnBeforeDelete)) {
            Q_EMIT OnAfterDelete();
            Prot0(QStringLiteral("Delete Record"), esProg);
        }
    }
    if (self)
        updateButtons();
}

void TVelaSnglBtns::SetPnlState(TPnlState state)
{
    uPnlState = state;
    layoutButtons();
}

void TVelaSnglBtns::SetShowPnl(bool show)
{
    bShowPnl = show;
    updateCaptionLine();
}

void TVelaSnglBtns::SetShowSearch(bool show)
{
    bShowSearch = show;
    layoutButtons();
}

void TVelaSnglBtns::SetShowDuplicate(bool show)
{
    bShowDuplicate = show;
    layoutButtons();
    updateGeometry();
}

void TVelaSnglBtns::SetShowDelete(bool show)
{
    bShowDelete = show;
    layoutButtons();
    updateGeometry();
}

void TVelaSnglBtns::SetBtnWidth(int width)
{
    iBtnWidth = std::max(width, 0);
    layoutButtons();
    updateGeometry();
}

void TVelaSnglBtns::SetPageControl(QTabWidget* pageControl)
{
    fPageControl = pageControl;
}

void TVelaSnglBtns::InitComponent()
{
    if (!fPageControl)
        return;
    int index = 0;
    if (Env && Env->fIniFile && !sIniSection.isEmpty())
        index = Env->fIniFile->ReadInteger(sIniSection, csActivePageKey, 0);
    // A page that no longer exists (an edited ini file, fewer pages in this version) would
    // leave the page control without a page: start on the first one instead.
    if (index < 0 || index >= fPageControl->count())
        index = 0;
    // The system page is for a deliberate look only; the frame never opens on it.
    if (QWidget* page = fPageControl->widget(index); page && page->objectName() == csSystemPage)
        index = 0;
    fPageControl->setCurrentIndex(index);
    iActivePage = std::max(fPageControl->currentIndex(), 0);
}

void TVelaSnglBtns::TimerEvent()
{
    updateButtons();
    if (fPageControl)
        iActivePage = std::max(fPageControl->currentIndex(), 0);
    Q_EMIT OnTimer();
}

void TVelaSnglBtns::SetCaption(const QString& caption)
{
    fLblCaption->setText(caption);
    fLblCaption->adjustSize();
    updateCaptionLine();
}

void TVelaSnglBtns::SetImage(const QPixmap& image)
{
    if (image.isNull() || (image.width() <= ciImageSize && image.height() <= ciImageSize))
        fImage->setPixmap(image);
    else
        fImage->setPixmap(image.scaled(ciImageSize, ciImageSize, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation));
    updateCaptionLine();
}

void TVelaSnglBtns::SetImageTableBot(const QPixmap& image)
{
    fImTableBot->setPixmap(image);
    fImTableBot->adjustSize();
    updateCaptionLine();
}

int TVelaSnglBtns::captionLineHeight() const
{
    int h = 0;
    if (!fImage->pixmap().isNull())
        h = ciCaptionHeight;
    if (!fLblCaption->text().isEmpty())
        h = std::max({h, ciCaptionHeight, ciCaptionTop + fLblCaption->sizeHint().height() + ciBtnGap});
    if (!fImTableBot->pixmap().isNull())
        h = std::max({h, ciCaptionHeight, ciCaptionTop + fImTableBot->height() + ciBtnGap});
    return h;
}

void TVelaSnglBtns::updateCaptionLine()
{
    fImage->setVisible(!fImage->pixmap().isNull());
    fLblCaption->setVisible(!fLblCaption->text().isEmpty());
    fImTableBot->setVisible(!fImTableBot->pixmap().isNull());
    // The navigator is as high as what it shows; setFixedHeight also holds in a layout.
    setFixedHeight(captionLineHeight() + (bShowPnl ? ciBtnPanelHeight : 0));
    layoutButtons();
}

void TVelaSnglBtns::layoutButtons()
{
    fPnlBtn->setVisible(bShowPnl);
    fPnlBtn->setGeometry(0, height() - ciBtnPanelHeight, width(), ciBtnPanelHeight);
    fImTableBot->move(width() - fImTableBot->width() - ciImageLeft, ciCaptionTop);

    const int w = iBtnWidth;
    fBtnEdit->setGeometry(ciBtnGap, ciBtnTop, w, ciBtnHeight);
    fBtnDuplicate->setGeometry(w + 2 * ciBtnGap, ciBtnTop, w, ciBtnHeight);
    // Without the duplicate button the delete button closes up to the edit button.
    const int deleteLeft = bShowDuplicate ? 2 * w + 3 * ciBtnGap : w + 2 * ciBtnGap;
    fBtnDelete->setGeometry(deleteLeft, ciBtnTop, w, ciBtnHeight);
    // Save takes the edit button's place; cancel keeps to the right end.
    fBtnSave->setGeometry(ciBtnGap, ciBtnTop, ciFixedBtnWidth, ciBtnHeight);
    fBtnCancel->setGeometry(fPnlBtn->width() - ciFixedBtnWidth - ciBtnGap, ciBtnTop,
                            ciFixedBtnWidth, ciBtnHeight);
    updateButtons();
}

void TVelaSnglBtns::updateButtons()
{
    const bool browse = uPnlState == psBrowse;
    fBtnEdit->setVisible(browse);
    fBtnDuplicate->setVisible(browse && bShowDuplicate);
    fBtnDelete->setVisible(browse && bShowDelete);
    fBtnSave->setVisible(!browse);
    fBtnCancel->setVisible(!browse);
}

int TVelaSnglBtns::browseWidth() const
{
    const int buttons = 1 + (bShowDuplicate ? 1 : 0) + (bShowDelete ? 1 : 0);
    return ciBtnGap + buttons * (iBtnWidth + ciBtnGap);
}

QSize TVelaSnglBtns::minimumSizeHint() const
{
    // Wide enough that no button of either state covers another.
    const int editWidth = ciBtnGap + 2 * (ciFixedBtnWidth + ciBtnGap);
    const int w = bShowPnl ? std::max(browseWidth(), editWidth) : 0;
    return {w, height()};
}

QSize TVelaSnglBtns::sizeHint() const
{
    return minimumSizeHint();
}

void TVelaSnglBtns::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutButtons();
}
