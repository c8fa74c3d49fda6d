#include "ui/alarm_sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>

// The sound is a resource of a static library: nothing refers to it, so the linker would leave it out
// unless it is registered by name. Q_INIT_RESOURCE must be called outside any namespace.
static void registerShippedSounds()
{
    Q_INIT_RESOURCE(sounds);
}

namespace vantrel {

namespace {

// The player's module could not be loaded: the alarm is not heard, as on a PC without audio.
class UnheardAlarmSound final : public AlarmSound {
public:
    void start() override { playing_ = true; }
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }

private:
    bool playing_ = false;
};

using MakePlayer = AlarmSound *(*)();

QStringList playerFolders(const QString &folder)
{
    if (!folder.isEmpty())
        return {folder};
    // Beside the program in its own folder (and in a build), or where the package installs it.
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder, QDir(programFolder).filePath(QStringLiteral(VANTREL_ALARM_PLAYER_FROM_PROGRAM))};
}

}  // namespace

std::unique_ptr<AlarmSound> makeShippedAlarmSound(const QString &playerFolder)
{
    registerShippedSounds();
    QString trouble;
    for (const QString &folder : playerFolders(playerFolder)) {
        QLibrary player(QDir(folder).filePath(QStringLiteral(VANTREL_ALARM_PLAYER_FILE)));
        if (const auto make = reinterpret_cast<MakePlayer>(player.resolve("vantrelMakeAlarmPlayer")))
            return std::unique_ptr<AlarmSound>(make());  // the module stays loaded: nothing unloads it
        trouble = player.errorString();
    }
    std::fprintf(stderr, "vantrel: the alarm cannot be heard: %s\n", trouble.toLocal8Bit().constData());
    return std::make_unique<UnheardAlarmSound>();
}

}  // namespace vantrel
