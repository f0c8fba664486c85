#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

// Messages to the user. Core code asks and informs through these functions; they dispatch
// to the installed message handler. The ui layer installs the real dialog; tests and
// headless runs install a TScriptedMessageHandler. Without any handler, a scripted handler
// that answers with the default button is used.

enum TMeldungsTyp : quint8 {
    mtWarnung = 0,
    mtFehler = 1,
    mtInformation = 2,
    mtFrage = 3,
    mtProzess = 4,
    mtDrucken = 5,
    mtProgrammFehler = 6,
    mtInformationBig = 7
};

enum TMeldungsBtn : quint8 {
    mebYes = 0,
    mebNo = 1,
    mebOK = 2,
    mebCancel = 3,
    mebAbort = 4,
    mebRetry = 5,
    mebIgnore = 6,
    mebAll = 7,
    mebHelp = 8
};

// A set of buttons, one bit per TMeldungsBtn.
class TMeldButtons
{
public:
    constexpr TMeldButtons() = default;
    constexpr TMeldButtons(std::initializer_list<TMeldungsBtn> buttons)
    {
        for (TMeldungsBtn b : buttons)
            fBits |= bit(b);
    }
    constexpr bool contains(TMeldungsBtn b) const { return (fBits & bit(b)) != 0; }
    constexpr int count() const
    {
        int n = 0;
        for (int i = 0; i <= mebHelp; ++i)
            n += (fBits >> i) & 1;
        return n;
    }
    constexpr bool isEmpty() const { return fBits == 0; }
    constexpr quint16 bits() const { return fBits; }
    constexpr bool operator==(const TMeldButtons&) const = default;

private:
    static constexpr quint16 bit(TMeldungsBtn b) { return quint16(1u << b); }
    quint16 fBits = 0;
};

// The sets in use.
inline constexpr TMeldButtons mbYesNo{mebYes, mebNo};
inline constexpr TMeldButtons mbYesNoAll{mebYes, mebNo, mebAll};
inline constexpr TMeldButtons mbYesNoCancelAll{mebYes, mebNo, mebCancel, mebAll};
inline constexpr TMeldButtons mbYesNoCancel{mebYes, mebNo, mebCancel};
inline constexpr TMeldButtons mbOK{mebOK};

// Dialog results.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 12
};

// The look of the dialogs: general until the start-up sequence switches to the program's.
enum TMeldungsStil { msAllgemein, msDrenova };

// Result of a button, and the result Enter gives for a set (Yes, else OK, else the first).
int MeldungsBtnResult(TMeldungsBtn button);
int DefaultResult(TMeldButtons buttons);
// Caption of a message type in a style ("%s" filled with the program name).
QString MeldungsCaption(TMeldungsTyp typ, TMeldungsStil stil);

// A progress window: created by Prozess(), freed by its owner (destruction = "Free").
class TProgress
{
public:
    virtual ~TProgress();
    virtual void SetText(const QString& text) = 0;
    virtual void SetProgress(int value) = 0; // 0..100
    virtual int GetProgress() const = 0;     // -1 without a gauge
};

class TMessageHandler
{
public:
    virtual ~TMessageHandler();
    virtual int Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, int helpContext) = 0;
    virtual std::unique_ptr<TProgress> Prozess(const QString& text, TMeldungsTyp typ, TMeldButtons buttons,
                                               const QColor& back, const QColor& fore, int helpContext,
                                               bool withGauge) = 0;
};

// The handler in use (never null). Installing nullptr restores the built-in default.
TMessageHandler* MessageHandler();
void SetMessageHandler(TMessageHandler* handler);

int Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons = mbOK, int helpContext = 0);
int MeldungProt0(const QString& text, TMeldungsTyp typ, TMeldButtons buttons = mbOK, int helpContext = 0);
// Logs at esProg whatever level is passed, then shows the text as information with OK.
void MeldeProt0(const QString& format, const QVariantList& args = {}, int level = 2);
std::unique_ptr<TProgress> Prozess(const QString& text, TMeldungsTyp typ = mtProzess, TMeldButtons buttons = {},
                                   const QColor& back = Qt::white, const QColor& fore = QColor(0, 0, 128),
                                   int helpContext = 0, bool withGauge = true);

// Answers from a queue (then with the set's default result), records every message and logs
// it; error messages are logged at esErr as the dialog does. For tests and headless runs.
class TScriptedMessageHandler : public TMessageHandler
{
public:
    struct TMessage
    {
        QString sText;
        TMeldungsTyp typ;
        TMeldButtons buttons;
        int iResult;
    };

    void QueueAnswer(int result) { fAnswers.append(result); }
    // Answer every question (Yes/No sets) with this result instead of the default.
    void SetFixedQuestionAnswer(int result) { fFixedQuestionAnswer = result; }
    // Also print each message to stderr (the command-line tool).
    void SetEcho(bool echo) { bEcho = echo; }
    const QList<TMessage>& Messages() const { return fMessages; }
    void ClearMessages() { fMessages.clear(); }

    int Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, int helpContext) override;
    std::unique_ptr<TProgress> Prozess(const QString& text, TMeldungsTyp typ, TMeldButtons buttons,
                                       const QColor& back, const QColor& fore, int helpContext,
                                       bool withGauge) override;

private:
    QList<int> fAnswers;
    QList<TMessage> fMessages;
    int fFixedQuestionAnswer = mrNone;
    bool bEcho = false;
};
