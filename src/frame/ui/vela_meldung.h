#pragma once

#include "frame/messages.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TVelaGauge;
class TVelaMemo;
class TVelaScrollBox;

// The key that confirms a message with Yes (or OK when the set has no Yes). Windows keyboards
// send it as the "Execute" key (virtual-key code 43); X11 and Qt know the same key as
// Qt::Key_Execute, so a keyboard or scanner programmed to send it works on every platform.
inline constexpr Qt::Key ciKeyExecute = Qt::Key_Execute;

// Number of message and progress windows that exist right now. Each new one is placed
// 10 pixels further right and down per window already open, so stacked messages stay visible.
int OpenWindowCounter();

// The program's message window: icon, message text and a row of buttons, sized from the text
// length and the number of buttons. With a gauge and shown without blocking it is the progress
// window of long operations (see ProzessDlg); then it implements TProgress, and destroying it
// is the progress window's "Free".
class TVelaMeldung : public QDialog, public TProgress
{
    Q_OBJECT

public:
    // Size the window is placed with before it gets its real size.
    static constexpr int ciDesignWidth = 415;
    static constexpr int ciDesignHeight = 171;
    static constexpr int ciButtonWidth = 130;

    ~TVelaMeldung() override;

    // TProgress
    // Replaces the message and brings the window to the front.
    void SetText(const QString& text) override;
    // Sets the gauge (0..100), lets pending events run so the screen follows, and brings the
    // window to the front. Does nothing without a gauge.
    void SetProgress(int value) override;
    // The gauge's value; -1 without a gauge.
    int GetProgress() const override;

    // Shows the dialog modally, with the timer that brings it to the front every 15 s, and
    // returns the result of the button (or key) that closed it.
    int ShowModal();

    QPushButton* Button(TMeldungsBtn button) const;
    // What Esc gives: Cancel if present, else No if present, else mrCancel.
    int CancelResult() const;
    int HelpContext() const { return iHelpContext; }
    bool IsProzess() const { return bProzess; }

    QWidget* pHinten = nullptr;
    QLabel* Image = nullptr;
    QFrame* MeldungsPanele = nullptr;
    TVelaScrollBox* sbMeldungsText = nullptr;
    TVelaMemo* memMeldungsText = nullptr;
    QString Mitteilung;
    TMeldButtons arrBtn;
    TVelaGauge* ProzessBalken = nullptr;
    QTimer* Timer1 = nullptr;

public Q_SLOTS:
    void reject() override;

Q_SIGNALS:
    // The help button was pressed.
    void HelpRequested(int helpContext);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TVelaMeldung();

    void build(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, TMeldungsStil stil,
               int helpContext);
    void buildProzess(const QColor& back, const QColor& fore, bool withGauge);
    void placeButtons(int top);
    void showText(const QString& text);
    void help();

    friend std::unique_ptr<TVelaMeldung> MeldungsDlg(const QString&, TMeldungsTyp, TMeldButtons,
                                                     TMeldungsStil, int);
    friend std::unique_ptr<TVelaMeldung> ProzessDlg(const QString&, TMeldungsTyp, TMeldButtons, TMeldungsStil,
                                                    const QColor&, const QColor&, int, bool);

    QList<QPushButton*> fButtons; // indexed by TMeldungsBtn, null where the set has no button
    int iStackIndex = 0;          // windows open when this one was built
    int iHelpContext = 0;
    bool bProzess = false;
};

// Builds a message window without showing it: placed, captioned for the type and style,
// sized, with the set's buttons. An error message is logged (esErr) here, before it is shown.
std::unique_ptr<TVelaMeldung> MeldungsDlg(const QString& text, TMeldungsTyp typ, TMeldButtons buttons,
                                          TMeldungsStil stil, int helpContext = 0);

// Builds and shows a progress window without blocking; the caller updates it and frees it,
// also when its operation fails. It blocks input to the other windows while it is open, so
// the events that SetProgress lets run cannot start a second operation in the middle of the
// first; Esc and closing the window do nothing, the operation decides when it ends.
std::unique_ptr<TVelaMeldung> ProzessDlg(const QString& text, TMeldungsTyp typ, TMeldButtons buttons,
                                         TMeldungsStil stil, const QColor& back, const QColor& fore,
                                         int helpContext, bool withGauge);

// The message style of the environment (the general style while there is no environment).
TMeldungsStil CurrentMeldungsStil();

// What the help button does: the main window installs the program's help. Without a handler
// the request is only logged.
using TMeldungsHelpHandler = std::function<void(int helpContext)>;
void SetMeldungsHelpHandler(TMeldungsHelpHandler handler);

// The message handler of the windowed program: every Meldung is a modal TVelaMeldung and
// every Prozess a progress window, both in the environment's style.
class TDialogMessageHandler : public TMessageHandler
{
public:
    int Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, int helpContext) override;
    std::unique_ptr<TProgress> Prozess(const QString& text, TMeldungsTyp typ, TMeldButtons buttons,
                                       const QColor& back, const QColor& fore, int helpContext,
                                       bool withGauge) override;
};

// Called by main() once the QApplication exists: from then on messages are dialogs.
void InstallDialogMessageHandler();
