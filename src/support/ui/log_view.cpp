/*
 * A log viewer window that lists log lines coloured by level, rebuilds the list from the log file
 * through the chosen filter, and adds new entries live while ProtMemoRun is set. A listener
 * registered with the log hands each entry to ProtL on this window's thread, which appends it
 * through addLine. Each item shows the text after the first ";" and keeps the whole file line in
 * Qt::UserRole, which Lines reads back for saving, printing and mailing. Closing shows the yellow
 * panel, which stops the jump to the newest line until Weiter.
 */
#include "support/ui/log_view.h"

#include "frame/environment.h"
#include "frame/messages.h"
#include "frame/ui/named_button.h"
#include "frame/ui/win_pos.h"
#include "frame/wait_cursor.h"
#include "print/mm_printer.h"
#include "print/ui/mm_print_dialog.h"
#include "support/log_lines.h"
#include "support/smtp_mail.h"
#include "support/ui/log_view_mail.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

// Entries reach the list only while this is true; ShowLog and Weiter set it.
std::atomic<bool> ProtMemoRun{false};

TfrmSpy::TfrmSpy(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSpy"));
    Prot0(QStringLiteral("Create %s ..."), {objectName()}, esDebug);
    setWindowTitle(QStringLiteral("VORNA Log"));
    resize(760, 560);

    cbFilter = new QComboBox(this);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    // The combo's index goes straight to FilterLogLines as the filter item, so the order of
    // LogFilterItems decides which level each index selects.
    cbFilter->addItems(LogFilterItems());
    btnNeuLaden = NamedButton(this, "btnNeuLaden", QStringLiteral("Neu laden"));
    btnLoeschen = NamedButton(this, "btnLoeschen", QStringLiteral("Löschen"));
    btnSpeichern = NamedButton(this, "btnSpeichern", QStringLiteral("Speichern"));
    btnDrucken = NamedButton(this, "btnDrucken", QStringLiteral("Drucken"));
    btnMailen = NamedButton(this, "btnMailen", QStringLiteral("Mailen"));
    btnSchliessen = NamedButton(this, "btnSchliessen", QStringLiteral("Schliessen"));
    auto* tools = new QHBoxLayout;
    tools->addWidget(cbFilter);
    tools->addWidget(btnNeuLaden);
    tools->addWidget(btnLoeschen);
    tools->addWidget(btnSpeichern);
    tools->addWidget(btnDrucken);
    tools->addWidget(btnMailen);
    tools->addStretch(1);
    tools->addWidget(btnSchliessen);

    pnlRun = new QWidget(this);
    pnlRun->setObjectName(QStringLiteral("pnlRun"));
    // Auto fill together with a style sheet bound to the object name gives the panel its own
    // background without restyling the label and button inside.
    pnlRun->setAutoFillBackground(true);
    pnlRun->setStyleSheet(QStringLiteral("#pnlRun { background: #FFE080; }"));
    auto* run = new QHBoxLayout(pnlRun);
    run->setContentsMargins(6, 2, 6, 2);
    run->addWidget(new QLabel(QStringLiteral("Die Anzeige folgt dem Log nicht mehr."), pnlRun), 1);
    btnWeiter = new QPushButton(QStringLiteral("Weiter ..."), pnlRun);
    btnWeiter->setObjectName(QStringLiteral("btnWeiter"));
    run->addWidget(btnWeiter);
    pnlRun->hide();

    ProtLog = new QListWidget(this);
    ProtLog->setObjectName(QStringLiteral("ProtLog"));
    // Uniform item sizes spare the list from measuring each of up to thousands of lines.
    ProtLog->setUniformItemSizes(true);
    ProtLog->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selected line keeps its level colour; its text turns black.
    ProtLog->setStyleSheet(QStringLiteral("QListWidget::item:selected { color: black; border: 1px solid black; }"));

    auto* legend = new QHBoxLayout;
    // captions[level - 1] belongs to level digit level and is coloured with the same LogLevelColor
    // as the lines of that level.
    const char* const captions[] = {"Client", "Program", "Error", "Debug", "Statistik"};
    for (int level = 1; level <= 5; ++level) {
        auto* l = new QLabel(QLatin1String(captions[level - 1]), this);
        l->setObjectName(QStringLiteral("lblLegend%1").arg(level));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("background: %1; color: black; border: 1px solid #A0A0A0; padding: 2px;")
                             .arg(LogLevelColor(level).name()));
        legend->addWidget(l, 1);
    }

    auto* main = new QVBoxLayout(this);
    main->addLayout(tools);
    main->addWidget(pnlRun);
    main->addWidget(ProtLog, 1);
    main->addLayout(legend);

    // Changing the filter reloads the list from the file at once.
    connect(cbFilter, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
    connect(btnNeuLaden, &QPushButton::clicked, this, &TfrmSpy::Reload);
    connect(btnLoeschen, &QPushButton::clicked, this, &TfrmSpy::Loeschen);
    connect(btnSpeichern, &QPushButton::clicked, this, &TfrmSpy::Speichern);
    connect(btnDrucken, &QPushButton::clicked, this, &TfrmSpy::Drucken);
    connect(btnMailen, &QPushButton::clicked, this, &TfrmSpy::Mailen);
    connect(btnSchliessen, &QPushButton::clicked, this, &QWidget::close);
    connect(btnWeiter, &QPushButton::clicked, this, &TfrmSpy::Weiter);

    // The save dialog sits in a function member, so Speichern can be given another way to get a
    // file name; it opens in dir.
    fSaveDialog = [this](const QString& dir) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Log speichern"), dir,
                                            QStringLiteral("Log-Files (*.LOG)"));
    };

    // The log calls this for every entry, from whichever thread logs, under its lock: entries
    // of other threads are handed to this window's thread.
    SetProt0Listener([this](const QString& dateTime, const QString& message, TErrState level) {
        // The flag is checked before anything is queued, so no work is done for entries while the
        // viewer is not collecting.
        if (!ProtMemoRun)
            return;
        if (QThread::currentThread() == thread())
            ProtL(dateTime, message, level);
        else
            QMetaObject::invokeMethod(
                this, [this, dateTime, message, level] { ProtL(dateTime, message, level); }, Qt::QueuedConnection);
    });
    LoadWinPos(this);
}

TfrmSpy::~TfrmSpy()
{
    // The listener is removed first, so log entries no longer reach this window while it is torn
    // down; then the mail window is destroyed and the position saved.
    SetProt0Listener(nullptr);
    fMail.reset();
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s ..."), {objectName()}, esProg);
}

void TfrmSpy::ShowLog()
{
    // Without a log file the list keeps what it has, and only live entries are added.
    if (QFileInfo::exists(GetProt0File()))
        Reload();
    selectLast();
    ProtMemoRun = true;
    show();
    raise();
    activateWindow();
}

void TfrmSpy::Reload()
{
    Prot0(QString(), esProg);
    const QString file = GetProt0File();
    // A missing file leaves the list unchanged rather than emptying it.
    if (!QFileInfo::exists(file))
        return;
    TWaitCursor wait;
    bool ok = false;
    const QStringList fileLines = ReadLogFile(file, &ok);
    // An unreadable file is logged and the list is left unchanged.
    if (!ok) {
        Prot0(QStringLiteral("Log %s nicht lesbar"), {file}, esErr);
        return;
    }
    // Updates are off while the list is rebuilt, so up to 10000 lines are drawn once at the end.
    ProtLog->setUpdatesEnabled(false);
    ProtLog->clear();
    for (const QString& line : FilterLogLines(fileLines, cbFilter->currentIndex()))
        addLine(line);
    ProtLog->setUpdatesEnabled(true);
    selectLast();
}

void TfrmSpy::Loeschen()
{
    // Only the list is cleared; the log file is untouched, and the next Reload brings its lines
    // back.
    ProtLog->clear();
}

void TfrmSpy::Speichern()
{
    const QString dir = Env ? Env->fProgramPath : QString();
    QString file = fSaveDialog ? fSaveDialog(dir) : QString();
    if (file.isEmpty())
        return;
    // A name without an extension gets ".LOG"; a name with any other extension is kept as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".LOG");
    SaveToFile(file);
}

bool TfrmSpy::SaveToFile(const QString& fileName)
{
    QString error;
    // The full file lines are saved, not the shown text; on failure the message goes through
    // MeldungProt0 and false is returned.
    if (SaveLogLines(fileName, Lines(), &error))
        return true;
    MeldungProt0(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:\n%2").arg(fileName, error), mtFehler);
    return false;
}

void TfrmSpy::Drucken()
{
    TMMPrinter printer;
    printer.PrintTitle = QStringLiteral("VORNA Print");
    TfrmMMDruck::Execute(printer, LogPrintJob(Lines()), this);
}

// The same job as Drucken, printed straight to device without the dialog; returns what PrintJob
// returns.
bool TfrmSpy::PrintTo(TMMDevice& device)
{
    TMMPrinter printer;
    printer.PrintTitle = QStringLiteral("VORNA Print");
    return printer.PrintJob(device, LogPrintJob(Lines()));
}

void TfrmSpy::Mailen()
{
    const TMailServer server = ReadMailServer();
    const TMailMessage m = LogMailMessage(server.sRecipient, server.SenderAddress());
    // The log mail is only prefilled here: recipients and attachments are joined one per line into
    // the mail window, which takes over from there.
    MailWindow().ExecuteMail(m.slRecipients.join(QLatin1Char('\n')), m.sSubject,
                             m.slAttachments.join(QLatin1Char('\n')), m.sText);
}

void TfrmSpy::Weiter()
{
    // With the panel hidden and ProtMemoRun set again, ProtL jumps to each new entry once more.
    pnlRun->hide();
    ProtMemoRun = true;
    selectLast();
}

void TfrmSpy::ProtL(const QString& sDateTime, const QString& sProtocol, TErrState aErrState)
{
    // A list above ciLogLiveMaxLines is cleared entirely before the new entry, so 5001 items
    // become a list of 1.
    if (ProtLog->count() > ciLogLiveMaxLines)
        ProtLog->clear();
    // The line as the file holds it.
    addLine(LogLine(aErrState, sDateTime, sProtocol));
    // isVisibleTo asks whether the panel would show with this window, so the check still holds
    // while the window itself is hidden after closing.
    if (!pnlRun->isVisibleTo(this))
        selectLast();
}

// Each item's Qt::UserRole value, the full file line, in list order.
QStringList TfrmSpy::Lines() const
{
    QStringList lines;
    lines.reserve(ProtLog->count());
    for (int i = 0; i < ProtLog->count(); ++i)
        lines.append(ProtLog->item(i)->data(Qt::UserRole).toString());
    return lines;
}

TMailFrm& TfrmSpy::MailWindow()
{
    // Created on first use with this window as parent and kept in fMail, which the destructor
    // resets.
    if (!fMail)
        fMail = std::make_unique<TMailFrm>(this);
    return *fMail;
}

void TfrmSpy::closeEvent(QCloseEvent* event)
{
    // The list stops following the log until "Weiter ..."; it goes on collecting.
    pnlRun->show();
    QWidget::closeEvent(event);
}

void TfrmSpy::addLine(const QString& line)
{
    auto* item = new QListWidgetItem(LogLineText(line));
    item->setData(Qt::UserRole, line);
    // An unknown level gives an invalid colour, and the item keeps the list's normal colours; a
    // known level also gets black text on its coloured background.
    const QColor back = LogLevelColor(LogLineLevel(line));
    if (back.isValid()) {
        item->setBackground(back);
        item->setForeground(Qt::black);
    }
    ProtLog->addItem(item);
}

void TfrmSpy::selectLast()
{
    // An empty list has no row to select.
    if (ProtLog->count() == 0)
        return;
    ProtLog->setCurrentRow(ProtLog->count() - 1);
    ProtLog->scrollToBottom();
}
