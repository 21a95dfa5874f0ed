// The rule that keeps every step of the file layer inside the open tree's folder: a path
// below it is resolved through links whose targets come from the input. Wherever they
// point, a step that is allowed acts in a folder that is the tree's folder or below it.

#include "base/beneath.h"
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace {

// "root" (the tree's folder, with a/ and a/b/) beside "outside" (with x/), made once.
struct Sandbox {
    QString root;
    QByteArray canonicalRoot;
    QList<QByteArray> links;
    Sandbox()
    {
        const QString top = Fuzz::scratchFile(QString());
        QDir().mkpath(top + QStringLiteral("root/a/b"));
        QDir().mkpath(top + QStringLiteral("outside/x"));
        root = top + QStringLiteral("root");
        canonicalRoot = QFile::encodeName(QDir(root).canonicalPath());
        for (const char *at : {"/L0", "/L1", "/a/L2", "/a/b/L3"})
            links.append(QFile::encodeName(root) + at);
        Beneath::setRoot(root);
    }
};

// The folder a descriptor names, as the system tells it.
QByteArray folderOf(int fd)
{
    char target[4096];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target,
                                 sizeof target);
    return n > 0 ? QByteArray(target, n) : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Sandbox box;
    // Line 0: the path below the tree's folder; lines 1 to 4: the targets of the links.
    QList<QByteArray> lines = Fuzz::bytes(data, size).split('\n');
    for (QByteArray &line : lines)
        line.replace('\0', "");
    for (qsizetype i = 0; i < box.links.size(); ++i) {
        ::unlink(box.links.at(i).constData());
        if (i + 1 < lines.size() && !lines.at(i + 1).isEmpty())
            (void)::symlink(lines.at(i + 1).left(4000).constData(), box.links.at(i).constData());
    }
    const QString path = box.root + u'/' + QFile::decodeName(lines.value(0).left(4000));
    for (const Beneath::Last last : {Beneath::Last::Entry, Beneath::Last::Followed}) {
        const Beneath::Place place = Beneath::resolve(path, last);
        FUZZ_CHECK(!(place.ok() && place.refusal()), "a place is either reached or refused");
        if (!place.ok())
            continue;
        const QByteArray folder = folderOf(place.folder());
        FUZZ_CHECK(folder == box.canonicalRoot || folder.startsWith(box.canonicalRoot + '/'),
                   "the folder of an allowed step is the tree's folder or below it");
        FUZZ_CHECK(!place.name().isEmpty() && !place.name().contains('/') && place.name() != ".."
                       && place.name() != ".",
                   "the step takes a single name in that folder");
        FUZZ_CHECK(place.path().startsWith(box.root + u'/'), "the place's path is below the tree's folder");
    }
    return 0;
}
