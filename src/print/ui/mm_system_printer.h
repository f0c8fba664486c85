#pragma once

#include "print/mm_device.h"

#include <QPainter>
#include <QPrinter>

// The system's printers as a device of the millimetre printer. The list is read from the
// print system each time it is asked for; index -1 is the system default printer.
class TMMSystemPrinter : public TMMDevice
{
public:
    TMMSystemPrinter();
    ~TMMSystemPrinter() override;

    QStringList PrinterNames() const override;
    int PrinterIndex() const override;
    bool SelectPrinter(int index) override;

    TMMDeviceInfo Info() const override;
    QPainter* BeginJob(const QString& title) override;
    bool NewPage() override;
    bool EndJob() override;

    QPrinter& Printer() { return fPrinter; }

private:
    QPrinter fPrinter;
    QPainter fPainter;
};
