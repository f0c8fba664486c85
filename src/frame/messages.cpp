/*
 * Routes every user message and progress window through one replaceable handler. The free
 * functions Meldung, MeldungProt0, MeldeProt0 and Prozess call MessageHandler(), which returns the
 * installed handler or, when none is set, a process-wide TScriptedMessageHandler built on first
 * use. The scripted handler answers without any dialog, from a queue, a fixed question answer or
 * the default button, and records each message. Its progress windows only keep text and a clamped
 * value. Helper functions map the button and message enums to dialog results and captions.
 */
#include "frame/messages.h"

#include "frame/format.h"
#include "frame/log.h"

#include <cstdio>

namespace {

TScriptedMessageHandler& defaultHandler()
{
    // Built on first use and kept for the whole process. Every caller without an installed handler
    // shares it, so its recorded messages accumulate.
    static TScriptedMessageHandler handler;
    return handler;
}

// Stored as given and never deleted here. The caller keeps the handler alive while it is
// installed, or installs nullptr first.
TMessageHandler* fHandler = nullptr;

class TScriptedProgress : public TProgress
{
public:
    // -1 marks a window without a gauge, for which SetProgress is ignored.
    explicit TScriptedProgress(bool withGauge) : iValue(withGauge ? 0 : -1) {}
    void SetText(const QString& text) override { sText = text; }
    void SetProgress(int value) override
    {
        // Example: 150 is stored as 100 and -5 as 0.
        if (iValue >= 0)
            iValue = qBound(0, value, 100);
    }
    int GetProgress() const override { return iValue; }

private:
    QString sText;
    int iValue;
};

} // namespace

TProgress::~TProgress() = default;
TMessageHandler::~TMessageHandler() = default;

int MeldungsBtnResult(TMeldungsBtn button)
{
    switch (button) {
    case mebYes:
        return mrYes;
    case mebNo:
        return mrNo;
    case mebOK:
        return mrOk;
    case mebCancel:
        return mrCancel;
    case mebAbort:
        return mrAbort;
    case mebRetry:
        return mrRetry;
    case mebIgnore:
        return mrIgnore;
    case mebAll:
        return mrAll;
    case mebHelp:
        // Help closes no dialog with a result of its own.
        return mrNone;
    }
    return mrNone;
}

int DefaultResult(TMeldButtons buttons)
{
    if (buttons.contains(mebYes))
        return mrYes;
    if (buttons.contains(mebOK))
        return mrOk;
    // Checks the buttons in enum order from Yes to All, with Help left out. Example: {mebCancel,
    // mebRetry} gives mrCancel. An empty set, or Help alone, gives mrOk.
    for (int b = mebYes; b <= mebAll; ++b)
        if (buttons.contains(TMeldungsBtn(b)))
            return MeldungsBtnResult(TMeldungsBtn(b));
    return mrOk;
}

QString MeldungsCaption(TMeldungsTyp typ, TMeldungsStil stil)
{
    struct TCaption
    {
        const char16_t* general;
        const char16_t* program;
    };
    static constexpr TCaption captions[] = {
        {u"Warnung", u"%1 ist beunruhigt ..."},
        {u"Fehler", u"%1 hat einen Fehler entdeckt ..."},
        {u"Information", u"%1 sagt ..."},
        {u"Frage", u"%1 hat eine Frage..."},
        {u"Prozess läuft ...", u"%1 arbeitet ..."},
        {u"Druckvorgang läuft ...", u"%1 druckt ..."},
        {u"Programm-Fehler", u"Programm-Fehler"},
        {u"Information", u"%1 sagt ..."},
    };
    // The table follows the enum order, and any type beyond mtInformationBig uses the captions of
    // mtInformation.
    const auto& c = captions[typ <= mtInformationBig ? typ : mtInformation];
    if (stil == msAllgemein)
        return QString::fromUtf16(c.general);
    const QString text = QString::fromUtf16(c.program);
    // The program error caption has no placeholder and is returned unchanged.
    return text.contains(QLatin1String("%1")) ? text.arg(QStringLiteral("Drenova")) : text;
}

TMessageHandler* MessageHandler()
{
    return fHandler ? fHandler : &defaultHandler();
}

void SetMessageHandler(TMessageHandler* handler)
{
    fHandler = handler;
}

int Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, int helpContext)
{
    return MessageHandler()->Meldung(text, typ, buttons, helpContext);
}

int MeldungProt0(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, int helpContext)
{
    // Logged at esProg before the message is shown. Under the scripted handler, an mtFehler text
    // is then logged a second time at esErr.
    Prot0(text, esProg);
    return Meldung(text, typ, buttons, helpContext);
}

void MeldeProt0(const QString& format, const QVariantList& args, int /*level*/)
{
    // Whatever level the caller names, a message the user sees is logged as program flow.
    const QString text = VelaFormatOrText(format, args);
    Prot0(text, esProg);
    Meldung(text, mtInformation, mbOK, 0);
}

std::unique_ptr<TProgress> Prozess(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, const QColor& back,
                                   const QColor& fore, int helpContext, bool withGauge)
{
    return MessageHandler()->Prozess(text, typ, buttons, back, fore, helpContext, withGauge);
}

int TScriptedMessageHandler::Meldung(const QString& text, TMeldungsTyp typ, TMeldButtons buttons, int)
{
    if (typ == mtFehler)
        Prot0(text, esErr);
    int result;
    // Order of precedence: a queued answer, then the fixed answer (only for sets with both Yes and
    // No), then the default. Example: with the fixed answer mrNo and an empty queue, mbYesNoCancel
    // gives mrNo but mbOK gives mrOk.
    if (!fAnswers.isEmpty())
        result = fAnswers.takeFirst();
    else if (fFixedQuestionAnswer != mrNone && buttons.contains(mebYes) && buttons.contains(mebNo))
        result = fFixedQuestionAnswer;
    else
        result = DefaultResult(buttons);
    // The message is recorded with the result it was actually given.
    fMessages.append({text, typ, buttons, result});
    if (bEcho)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return result;
}

std::unique_ptr<TProgress> TScriptedMessageHandler::Prozess(const QString& text, TMeldungsTyp, TMeldButtons,
                                                            const QColor&, const QColor&, int, bool withGauge)
{
    // The type, buttons, colours and help context are ignored. The text is stored but nothing is
    // displayed.
    auto progress = std::make_unique<TScriptedProgress>(withGauge);
    progress->SetText(text);
    return progress;
}
