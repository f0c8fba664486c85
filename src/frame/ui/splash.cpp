/*
 * Shows the frameless, stay-on-top start-up window of fixed size 450 by 300, centred on the
 * primary screen. Background, pipe picture and titles are painted in paintEvent; only the progress
 * bar and the version label are child widgets at fixed positions. SetProgress moves the bar and
 * repaints it at once.
 */
#include "frame/ui/splash.h"

#include "frame/log.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

TfrmSplash::TfrmSplash(const QString& version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);
    // Translucent background, so the corners outside the rounded rectangle drawn in paintEvent
    // stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(450, 300);

    fProgress = new QProgressBar(this);
    // Bar from x 24 to 433 at y 276 to 291, inside the 450 by 300 window.
    fProgress->setGeometry(24, 276, 409, 15);
    fProgress->setTextVisible(false);
    fProgress->setRange(0, 100);

    lblVersion = new QLabel(QStringLiteral("Version %1").arg(version), this);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setGeometry(200, 252, 233, 20);
    lblVersion->setStyleSheet(QStringLiteral("color: white;"));

    // Moves the window so its centre lands on the screen centre; a 1920 by 1080 screen gives
    // top-left (735, 390).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TfrmSplash::~TfrmSplash()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfrmSplash::SetProgress(int value)
{
    fProgress->setValue(value);
    // repaint paints at once instead of waiting for the event loop, so each step shows even before
    // control returns there.
    fProgress->repaint();
}

void TfrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(18, 62, 112));
    gradient.setColorAt(1, QColor(8, 30, 58));
    p.setBrush(gradient);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(rect(), 12, 12);

    // A stylised pipe run between three manholes.
    p.setPen(QPen(QColor(214, 26, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(70, 190, 225, 160);
    p.drawLine(225, 160, 380, 190);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(38, 36, 210));
    // A manhole circle at each end of the pipe run and at its bend.
    for (const QPoint c : {QPoint(70, 190), QPoint(225, 160), QPoint(380, 190)})
        p.drawEllipse(c, 14, 14);

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Arial"), 34, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 40, width(), 60), Qt::AlignHCenter, QStringLiteral("Drenova"));
    QFont sub(QStringLiteral("Arial"), 11);
    p.setFont(sub);
    p.drawText(QRect(0, 100, width(), 24), Qt::AlignHCenter,
               QStringLiteral("ISYBAU-Stammdaten für Kanal- und Entwässerungsnetze"));
}

void TfrmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Prot0(QStringLiteral("Show Splash ..."), esProg);
}
