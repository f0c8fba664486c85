#pragma once

#include "frame/log.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;
class TMailFrm;
class TMMDevice;

// The live display of the log viewer: while it is on, every new log entry is added to the
// viewer's list at once. It stays on when the viewer is closed.
extern std::atomic<bool> ProtMemoRun;

// The log viewer "VORNA Log": today's log file as a coloured list, one entry per line, with a
// level filter; it reloads, clears, saves, prints and mails the log. While it exists it
// receives every new entry (from any thread) through the log's listener. Created on first
// use and kept.
class TfrmSpy : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmSpy(QWidget* parent = nullptr);
    ~TfrmSpy() override;

    // Reloads today's log when it exists, selects the last line and shows the window.
    void ShowLog();
    // "Neu laden": an empty line into the log (it separates runs), then today's file with the
    // filter.
    void Reload();
    // "Löschen": empties the list (the file stays).
    void Loeschen();
    // "Speichern": asks for a file and writes the list to it.
    void Speichern();
    bool SaveToFile(const QString& fileName);
    // "Drucken": the print dialog for the list; PrintTo prints onto a device directly.
    void Drucken();
    bool PrintTo(TMMDevice& device);
    // "Mailen": today's log file to the support address of the settings.
    void Mailen();
    // "Weiter ...": hides the pause bar and switches the live display on.
    void Weiter();
    // A new log entry (the live display).
    void ProtL(const QString& sDateTime, const QString& sProtocol, TErrState aErrState);

    // The list's lines as stored (with the level field).
    QStringList Lines() const;
    TMailFrm& MailWindow();

    // The save dialog: returns the chosen file or empty; tests answer it themselves.
    std::function<QString(const QString& dir)> fSaveDialog;

    QListWidget* ProtLog = nullptr;
    QComboBox* cbFilter = nullptr;
    QWidget* pnlRun = nullptr;
    QPushButton* btnWeiter = nullptr;
    QPushButton* btnNeuLaden = nullptr;
    QPushButton* btnLoeschen = nullptr;
    QPushButton* btnSpeichern = nullptr;
    QPushButton* btnDrucken = nullptr;
    QPushButton* btnMailen = nullptr;
    QPushButton* btnSchliessen = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addLine(const QString& line);
    void selectLast();

    std::unique_ptr<TMailFrm> fMail;
};
