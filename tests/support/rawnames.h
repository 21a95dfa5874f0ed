#pragma once
// Entries whose names are bytes that are not UTF-8 (a Shift-JIS name, as an archive
// unpacked without converting names leaves it): made and removed by their bytes, which
// no QString path can carry.

#include "support/testdir.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// A test folder whose contents are removed by their bytes when it goes.
class RawDir : public TestDir
{
public:
    ~RawDir()
    {
        ::nftw(QFile::encodeName(path()).constData(),
               [](const char *p, const struct stat *, int flag, FTW *f) {
                   return f->level == 0 ? 0 : (flag == FTW_DP ? ::rmdir(p) : ::unlink(p));
               },
               16, FTW_DEPTH | FTW_PHYS);
    }

    QByteArray rawPath(const QByteArray &relative) const { return QFile::encodeName(path()) + '/' + relative; }

    // A file named by bytes (relative to the folder); false when it could not be made.
    bool createRaw(const QByteArray &relative, const QByteArray &bytes = "x") const
    {
        const int fd = ::open(rawPath(relative).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::close(fd);
        return written;
    }
    bool createRawDir(const QByteArray &relative) const { return ::mkdir(rawPath(relative).constData(), 0755) == 0; }
};
