/*
 * Test fixture that builds a separate environment, can write its ini file first, loads a TPara
 * from it and then creates or shows the settings window when asked. The constructor does all the
 * setup before any window exists. Create installs a colour picker closure bound to this fixture: a
 * test sets cPicked before a click to choose the dialog's answer and reads cPickerInitial to see
 * what it was handed. Find, Click, SetText and Choose reach controls by object name and stop the
 * run through qFatal when a name is missing.
 */
#pragma once

#include "common/test_env.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

#include <memory>

// Environment, settings loaded from the ini file and the settings window, torn down in
// reverse order. The colour dialog answers with `cPicked` and records what it was shown.
struct TWindowFixture
{
    TTestEnvironment env;
    std::unique_ptr<TPara> para;
    std::unique_ptr<TfrmPara> frm;
    // An invalid QColor here makes the picker report a cancelled dialog, after which the field
    // keeps its colour.
    QColor cPicked;
    QColor cPickerInitial;

    explicit TWindowFixture(const QByteArray& ini = QByteArray())
    {
        env.CreateEnv();
        // An empty argument leaves the ini file as CreateEnv made it; if the file cannot be
        // opened, the constructor goes on with it unchanged.
        if (!ini.isEmpty()) {
            QFile f(Env->fIniFileName);
            if (f.open(QIODevice::WriteOnly))
                f.write(ini);
        }
        para = std::make_unique<TPara>(DocumentsDir());
        para->LoadParams();
    }
    QString DocumentsDir() const { return env.Root() + QStringLiteral("/docs"); }
    TVelaIniFile& Ini() const { return *Env->fIniFile; }

    TfrmPara& Create()
    {
        frm = std::make_unique<TfrmPara>();
        // The closure captures this, so the fixture must outlive the window; frm is declared after
        // para and the colours are plain values, so frm goes first at teardown.
        frm->SetColorPicker([this](const QColor& initial, QWidget*) {
            cPickerInitial = initial;
            return cPicked;
        });
        return *frm;
    }
    TfrmPara& Show()
    {
        // After frm.reset() the next Show builds a fresh window, which is how tests simulate a
        // reopen.
        if (!frm)
            Create();
        frm->show();
        return *frm;
    }
    template <class T> T* Find(const char* name) const
    {
        T* w = frm->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("control %s not found", name);
        return w;
    }
    void Click(const char* name) const { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    void SetText(const char* name, const QString& text) const
    {
        QLineEdit* ed = Find<QLineEdit>(name);
        // Select-all then Delete clears the edit through key events, so the new text arrives as
        // typing, as a user would enter it.
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        QTest::keyClicks(ed, text);
    }
    void Choose(const char* comboName, const QString& text) const
    {
        QComboBox* box = Find<QComboBox>(comboName);
        const int index = box->findText(text);
        // QVERIFY returns only from this void helper, so a missing entry is recorded as a failure
        // but the calling test keeps running.
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
    }
    QColor FieldColor(const char* name) const { return Find<TColorField>(name)->Color(); }
};
