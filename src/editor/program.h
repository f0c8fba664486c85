#pragma once

#include <functional>
#include <memory>

class TdmProjekt;
class TdmXML;
class TfrmInfo;
class TfrmKoord;
class TfrmMain;
class TfrmKLKSTImport;
class TfrmQGisImport;
class TfrmPara;
class TfrmSpy;
class TfrmUpdateHTTP;
class TfrmXML;
class TfrmXMLRead;
class TIsyFlds;
class TmodRef;
class TPara;

// Builds the field catalogue on the editors of the main window (and its check boxes on the
// settings window, when given) and connects it to the object tree and the object editor.
void LoadFieldCatalogue(TfrmMain& main, TIsyFlds& flds, TfrmPara* settings);

// The program's modules and windows, created in the order of the editor's start-up and
// destroyed in reverse: settings, project, document, reference lists, main window, XML import
// window, settings window, information window, XML window, coordinate window and the field
// catalogue on the editors. The
// editor and drenova-cli build the same set, so the command line runs the editor's own code.
// The environment, the log and the message handler come first and are the caller's.
class TProgram
{
public:
    // `progress` gets the start-up's progress values (the splash window shows them).
    explicit TProgram(const std::function<void(int)>& progress = {});
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TfrmMain& Main() const { return *fMain; }
    // The window "Update verfügbar", created on first use.
    TfrmUpdateHTTP& UpdateWindow();
    // The log viewer, created on first use.
    TfrmSpy& LogViewer();
    // The window "Isybau QGIS Import".
    TfrmQGisImport& QGisImport() const { return *fQGisImport; }
    TfrmKLKSTImport& KLKSTImport() const { return *fKLKSTImport; }

private:
    std::unique_ptr<TPara> fPara;
    std::unique_ptr<TdmProjekt> fProjekt;
    std::unique_ptr<TdmXML> fXML;
    std::unique_ptr<TmodRef> fRef;
    std::unique_ptr<TfrmMain> fMain;
    std::unique_ptr<TfrmPara> fSettings;
    std::unique_ptr<TfrmXML> fXMLWindow;
    std::unique_ptr<TfrmXMLRead> fXMLReadWindow;
    std::unique_ptr<TfrmQGisImport> fQGisImport;
    std::unique_ptr<TfrmKLKSTImport> fKLKSTImport;
    std::unique_ptr<TfrmInfo> fInfo;
    std::unique_ptr<TfrmKoord> fKoord;
    std::unique_ptr<TIsyFlds> fFlds;
    std::unique_ptr<TfrmUpdateHTTP> fUpdate;
    std::unique_ptr<TfrmSpy> fSpy;
};
