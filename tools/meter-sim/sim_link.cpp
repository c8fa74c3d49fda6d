#include "sim_link.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vantrel {

bool SimLink::create(const QString &linkPath, const QString &target, QString *error)
{
    const QFileInfo existing(linkPath);
    if (!existing.isSymLink() && existing.exists()) {
        *error = QStringLiteral("%1 exists and is not a symbolic link; leaving it alone").arg(linkPath);
        return false;
    }
    // A link under a temporary name renamed over the old one: a reader never finds the name missing.
    const QByteArray finalName = QFile::encodeName(linkPath);
    const QByteArray tempName = finalName + ".meter-sim-" + QByteArray::number(qint64(getpid()));
    ::unlink(tempName.constData());
    if (::symlink(QFile::encodeName(target).constData(), tempName.constData()) != 0
        || ::rename(tempName.constData(), finalName.constData()) != 0) {
        *error =
            QStringLiteral("cannot make the link %1: %2").arg(linkPath, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(tempName.constData());
        return false;
    }
    linkPath_ = linkPath;
    target_ = target;
    return true;
}

void SimLink::remove()
{
    if (linkPath_.isEmpty())
        return;
    // Another simulator may have taken the name over since; its link is not ours to remove.
    const QByteArray name = QFile::encodeName(linkPath_);
    char target[4096];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target);
    if (n > 0 && QByteArray(target, n) == QFile::encodeName(target_))
        ::unlink(name.constData());
    linkPath_.clear();
}

}  // namespace vantrel
