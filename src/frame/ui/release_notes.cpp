/*
 * Holds the release notes built into the program and the modal window that shows release notes.
 * The window takes a given text, or with an empty one reads Version.Txt from disk, decoding UTF-8
 * and falling back to a Windows code page; it keeps a placeholder line when nothing is found. The
 * Drucken button asks for a printer and prints the text box; ShowVersionsInfo runs the window
 * modally and saves its position afterwards.
 */
#include "frame/ui/release_notes.h"

#include "frame/environment.h"
#include "frame/log.h"
#include "frame/ui/win_pos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringDecoder>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

QString BuiltInReleaseNotes()
{
    return QStringLiteral("11.0.71 14.04.2026\n"
                          "- ISYBAU-Austauschformat XML 2013-02: geschriebene Dateien werden gegen das "
                          "amtliche Schema geprüft\n"
                          "- Neue Kindelemente werden an ihrer Schemaposition eingefügt\n"
                          "- Import von K-LK-ST-Dateien und QGIS-Exporten\n"
                          "- Koordinatenimport aus Text-, CSV-, ISYBAU- und LandXML-Dateien\n"
                          "- Lageplan mit DXF-Export\n"
                          "- Meldungen und Fortschrittsanzeige überarbeitet\n");
}

TwVersionsinfo::TwVersionsinfo(QWidget* owner, const QString& text) : QDialog(owner)
{
    setObjectName(QStringLiteral("wVersionsinfo"));
    setWindowTitle(QStringLiteral("Versionsinformationen"));
    // Over an owner window that stays on top, this window must stay on top too, or it would open
    // behind it.
    if (owner && (owner->window()->windowFlags() & Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint);

    reVersion = new QTextEdit(this);
    reVersion->setReadOnly(true);
    reVersion->setLineWrapMode(QTextEdit::WidgetWidth);
    // Placeholder that stays whenever neither a text nor a readable, non-empty file replaces it.
    reVersion->setPlainText(QStringLiteral("Die Versionsinformationen konnten nicht gefunden werden..."));

    btnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnDrucken, &QPushButton::clicked, this, &TwVersionsinfo::print);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDrucken);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    auto* main = new QVBoxLayout(this);
    main->addWidget(reVersion, 1);
    main->addLayout(buttons);
    resize(620, 460);

    if (!text.isEmpty())
        reVersion->setPlainText(text);
    else
        loadFile();
    LoadWinPos(this);
}

void TwVersionsinfo::loadFile()
{
    // A missing or unreadable file leaves the box's "not found" line; nothing to tell the user.
    const QString programPath = Env ? Env->fProgramPath : QCoreApplication::applicationDirPath();
    // First choice is doc/Version.Txt under the program path; only when that is absent and Env
    // exists is the file looked for in Env->fDocPath.
    QString name = QDir(programPath).filePath(QStringLiteral("doc/Version.Txt"));
    if (!QFile::exists(name) && Env)
        name = QDir(Env->fDocPath).filePath(QStringLiteral("Version.Txt"));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    // Decodes as UTF-8 first; any invalid sequence switches to windows-1252, or to Latin-1 where
    // that codec is unavailable.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        // Written on Windows, in its ANSI code page.
        QStringDecoder ansi("windows-1252");
        text = ansi.isValid() ? QString(ansi.decode(data)) : QString::fromLatin1(data);
    }
    if (!text.isEmpty())
        reVersion->setPlainText(text);
}

void TwVersionsinfo::Print(QPrinter& printer)
{
    printer.setDocName(QStringLiteral("Vorna Versionsinformationen"));
    reVersion->print(&printer);
}

void TwVersionsinfo::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints and logs nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    Print(printer);
    Prot0(QStringLiteral("Versionsinformationen gedruckt"), esProg);
}

void ShowVersionsInfo(QWidget* owner, const QString& text)
{
    // Lives on the stack; exec blocks until the window closes, and the position is saved while the
    // object still exists.
    TwVersionsinfo window(owner, text);
    window.exec();
    SaveWinPos(&window);
}
