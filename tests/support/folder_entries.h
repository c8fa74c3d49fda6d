#pragma once
// The names in a folder as the system holds them, bytes and all, sorted: also for names that are not valid
// UTF-8, which the program's own text could neither list nor open.
#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstring>
#include <dirent.h>

namespace vantrel {

inline QList<QByteArray> entriesOf(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vantrel
