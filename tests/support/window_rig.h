#pragma once
// A real main window on a fake port, scripted dialogs and a fake clock, in a folder of its own.
#include "fake_alarm_sound.h"
#include "fake_clock.h"
#include "fake_serial_link.h"
#include "meter/frame_encoder.h"
#include "panel.h"
#include "scripted_dialogs.h"
#include "ui/main_window.h"

#include <QAction>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace vantrel {

struct WindowRig {
    QTemporaryDir dir;
    FakeSerialLink link;
    ScriptedDialogs dialogs;
    FakeClock clock;
    FakeAlarmSound sound;  // no window test makes a noise
    std::unique_ptr<MainWindow> window;

    WindowRig()
    {
        window = std::make_unique<MainWindow>(dir.path(), &link, &dialogs, &clock);
        window->setAlarmSoundForTest(&sound);
    }
    // The window of a meter the test took (claimMeter), in that meter's folders; `dir` is not used.
    explicit WindowRig(const ProgramFolders &folders)
    {
        window = std::make_unique<MainWindow>(folders, &link, &dialogs, &clock);
        window->setAlarmSoundForTest(&sound);
    }

    QAction *item(const char *name) const { return window->menuItem(QString::fromLatin1(name)); }
    QToolButton *button(const char *name) const { return window->button(QString::fromLatin1(name)); }
    // The window's one widget of type W with this name, as panel() finds it.
    template <typename W> W *widget(const char *name) const { return panel<W>(*window, name); }

    // The frame the meter sends for this display, fed to the port in one chunk.
    void send(const MeterDisplay &display) { link.feed(encodeFrame(display)); }
    static MeterDisplay volts(const char *digits, bool negative = false)
    {
        MeterDisplay d;
        d.function = 0;
        d.digits = QString::fromLatin1(digits);
        d.negative = negative;
        return d;
    }
};

}  // namespace vantrel
