#pragma once

#include "common/test_env.h"
#include "editor/ata_frame.h"
#include "editor/kollektiv_frame.h"
#include "editor/main_window.h"
#include "editor/program.h"
#include "editor/object_tree.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

// The program's modules in a temporary folder and the main window on top, as main() builds
// them. File dialogs answer with `sDialogAnswer` and record what they were asked.
struct TMainFixture
{
    TTestEnvironment env;
    std::unique_ptr<TPara> para;
    std::unique_ptr<TdmProjekt> projekt;
    std::unique_ptr<TdmXML> xml;
    std::unique_ptr<TmodRef> ref;
    std::unique_ptr<TfrmMain> frm;
    std::unique_ptr<TIsyFlds> flds;
    QString sDialogAnswer;
    QList<TFileDialogRequest> requests;

    explicit TMainFixture(const QByteArray& ini = QByteArray())
    {
        env.CreateEnv();
        if (!ini.isEmpty())
            WriteAll(Env->fIniFileName, ini);
        para = std::make_unique<TPara>(Dir(QStringLiteral("docs")));
        para->LoadParams();
        projekt = std::make_unique<TdmProjekt>();
        xml = std::make_unique<TdmXML>();
        ref = std::make_unique<TmodRef>();
        frm = std::make_unique<TfrmMain>();
        frm->fFileDialog = [this](const TFileDialogRequest& request) {
            requests.append(request);
            return sDialogAnswer;
        };
    }
    ~TMainFixture()
    {
        if (frm)
            frm->IsyFlds = nullptr;
        flds.reset();
        frm.reset();
        ref.reset();
        xml.reset();
        projekt.reset();
        para.reset();
    }

    // The field catalogue on the editors, and the window shown and past its first showing,
    // as after the program's start.
    void WithCatalogue()
    {
        flds = std::make_unique<TIsyFlds>();
        LoadFieldCatalogue(*frm, *flds, nullptr);
        frm->show();
        frm->FirstShow();
    }

    QString Dir(const QString& sub) const { return env.Root() + QLatin1Char('/') + sub; }
    TScriptedMessageHandler& Messages() { return env.Messages(); }
    QStringList Texts() const { return env.MessageTexts(); }
    bool TabVisible(QWidget* tab) const { return frm->pcProjekt->isTabVisible(frm->pcProjekt->indexOf(tab)); }

    // A project file naming its ISYBAU file.
    static void WriteProjekt(const QString& path, const QString& name, const QString& xmlFile)
    {
        QDir().mkpath(QFileInfo(path).path());
        WriteAll(path, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DRENOVA><Projekt><Name>%1</Name>"
                                      "<Ort>Celle</Ort><XMLFile>%2</XMLFile></Projekt><Koords/></DRENOVA>\n")
                           .arg(name, xmlFile.toHtmlEscaped())
                           .toUtf8());
    }
    // Opens `projektFile` through the open dialog.
    void Open(const QString& projektFile)
    {
        sDialogAnswer = projektFile;
        frm->ProjektOeffnen();
    }
    // Opens a project "p/<name>" whose ISYBAU file holds `bytes`; returns the ISYBAU file. The
    // editing tab is the current one, as when the user works on the network.
    QString OpenBytes(const QByteArray& bytes, const QString& name)
    {
        const QString xmlFile = Dir(QStringLiteral("p/%1.xml").arg(name));
        QDir().mkpath(QFileInfo(xmlFile).path());
        WriteAll(xmlFile, bytes);
        const QString file = Dir(QStringLiteral("p/%1.xmlprj").arg(name));
        WriteProjekt(file, name, xmlFile);
        Open(file);
        frm->pcProjekt->setCurrentWidget(frm->tsProjektXML);
        return xmlFile;
    }
    // A new project "p/<name>" through "Projekt anlegen".
    void New(const QString& name)
    {
        QDir().mkpath(Dir(QStringLiteral("p")));
        sDialogAnswer = Dir(QStringLiteral("p/%1.xmlprj").arg(name));
        frm->ProjektNeu();
    }
};
