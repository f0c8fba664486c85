#pragma once

#include "common/test_env.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "project/ui/koord_window.h"
#include "settings/para.h"

#include <memory>

// The program's settings and project in a temporary folder and the coordinate window on top
// (with its import windows), torn down in reverse order.
struct TKoordFixture
{
    TTestEnvironment env;
    std::unique_ptr<TPara> para;
    std::unique_ptr<TdmProjekt> projekt;
    std::unique_ptr<TfrmKoord> frm;

    TKoordFixture()
    {
        env.CreateEnv();
        para = std::make_unique<TPara>(env.Root() + QStringLiteral("/docs"));
        para->LoadParams();
        projekt = std::make_unique<TdmProjekt>();
        frm = std::make_unique<TfrmKoord>();
    }
    ~TKoordFixture()
    {
        frm.reset();
        projekt.reset();
        para.reset();
    }

    // A point with the number as ISYBAU and import number; not given values by default.
    static TKoord Point(const QString& nr, double x = crFloatEmpty, double y = crFloatEmpty,
                        double z = crFloatEmpty)
    {
        TKoord k;
        EmptyKoord(k);
        k.sNummer = nr;
        k.sNummerImp = nr;
        k.dX = x;
        k.dY = y;
        k.dZ = z;
        return k;
    }
    // The numbers of the project's list, in its order.
    QStringList Numbers() const
    {
        QStringList n;
        for (const TKoord& k : projekt->arrKoord)
            n << k.sNummer;
        return n;
    }
    // The texts of every message shown so far.
    QStringList Texts() const { return env.MessageTexts(); }
};
