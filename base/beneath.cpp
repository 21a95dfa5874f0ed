/*
 * Finds the folder and name of a step that changes the disk. Below the tree's folder it walks one
 * name at a time with descriptors opened O_PATH and O_NOFOLLOW. A link met on the way is put back
 * into the queue of names as its target, and only while that target stays below the root. The root
 * set by setRoot is shared by the whole process, while the Unconfined depth and the count of told
 * refusals are per thread. resolve returns a Place holding the open folder; openFolder and
 * refusalFor are built on it, and a Watch compares the count that tell raises.
 */
#include "base/beneath.h"

#include "base/uiport.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <deque>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Beneath {

namespace {

struct Root {
    QString path;               // as the tree was opened, without a final "/"
    QStringList names;          // its names
    QStringList canonicalNames; // the names of the same folder with its links resolved
};

Root &theRoot()
{
    // Created on first use; every call returns the same Root.
    static Root root;
    return root;
}

// Counts the Unconfined scopes alive on this thread; paths are confined only while it is zero.
thread_local int unconfinedDepth = 0;
// Raised by tell; each Watch keeps its value at construction and compares against it.
thread_local quint64 refusalsTold = 0;

// As many links as the system follows in one lookup.
constexpr int MaxLinks = 40;

bool startsWith(const QStringList &names, const QStringList &prefix)
{
    // An empty prefix never matches, so a root of "/", whose names are empty, never confines
    // anything.
    if (prefix.isEmpty() || names.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (names.at(i) != prefix.at(i))
            return false;
    return true;
}

QByteArray fs(const QString &name)
{
    return QFile::encodeName(name);
}

// The folders opened on the way down from the tree's folder, each below the one before.
class Walk
{
public:
    // The Walk owns the root descriptor from here on and closes it unless takeTop hands it out;
    // m_names stays one shorter than m_fds, since the root has no name here.
    Walk(int rootFd, const QString &rootPath)
        : m_fds{rootFd}
        , m_rootPath(rootPath)
    {
    }
    ~Walk()
    {
        for (int fd : m_fds)
            if (fd >= 0)
                ::close(fd);
    }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    int top() const { return m_fds.back(); }
    int depth() const { return int(m_fds.size()) - 1; }
    // Only meaningful at depth above 0, where a name has been pushed.
    const QString &topName() const { return m_names.back(); }
    void push(int fd, const QString &name)
    {
        m_fds.push_back(fd);
        m_names.append(name);
    }
    void pop()
    {
        ::close(m_fds.back());
        m_fds.pop_back();
        m_names.removeLast();
    }
    void toRoot()
    {
        while (depth() > 0)
            pop();
    }
    // Hands the top folder over to the caller.
    int takeTop()
    {
        const int fd = m_fds.back();
        // The slot is set to -1 rather than removed, so the destructor skips it and does not close
        // what the caller now holds.
        m_fds.back() = -1;
        return fd;
    }
    // The path of an entry of the top folder.
    QString pathOf(const QString &name) const
    {
        // Built from the names pushed, so a followed link shows as its target: root "/t", pushed
        // "a" and "b", name "m" gives "/t/a/b/m".
        QString path = m_rootPath;
        for (const QString &n : m_names)
            path += u'/' + n;
        return path + u'/' + name;
    }

private:
    std::vector<int> m_fds;
    QStringList m_names;
    QString m_rootPath;
};

QString withoutFinalSlashes(QString path)
{
    // A lone "/" is kept: "/t//" becomes "/t", and "/" stays "/".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

void setRoot(const QString &folder)
{
    Root &root = theRoot();
    root.path = folder.isEmpty() ? QString() : withoutFinalSlashes(folder);
    root.names = namesOf(root.path);
    // The canonical names let an absolute link written through the root's resolved path be
    // recognised in resolve; the canonical path is empty when the folder does not exist.
    const QString canonical = root.path.isEmpty() ? QString() : QFileInfo(root.path).canonicalFilePath();
    root.canonicalNames = namesOf(canonical);
}

QString root()
{
    return theRoot().path;
}

Unconfined::Unconfined()
{
    ++unconfinedDepth;
}

Unconfined::~Unconfined()
{
    --unconfinedDepth;
}

QString Refusal::text() const
{
    switch (kind) {
    case Outside:
        return QStringLiteral("リンク %1 はツリーのフォルダーの外を指しています。\r"
                              "リンクを通してツリーの外を変更することはしません。")
            .arg(link);
    case Dangling:
        return QStringLiteral("リンク %1 の指す先がありません。\rリンクを通してファイルを作ることはしません。").arg(link);
    case TreeFolder:
        return QStringLiteral("ツリーのフォルダー %1 そのものはノードから変更しません。").arg(link);
    case None:
        break;
    }
    // None, and any other kind, gives an empty text.
    return {};
}

QString Refusal::reason() const
{
    switch (kind) {
    case Outside:
        return QStringLiteral("リンク %1 がツリーのフォルダーの外を指しています").arg(link);
    case Dangling:
        return QStringLiteral("リンク %1 の指す先がありません").arg(link);
    case TreeFolder:
        return QStringLiteral("ツリーのフォルダー %1 そのものです").arg(link);
    case None:
        break;
    }
    return {};
}

Place::~Place()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

Place::Place(Place &&other) noexcept
    : m_folder(other.m_folder)
    , m_name(std::move(other.m_name))
    , m_path(std::move(other.m_path))
    , m_refusal(std::move(other.m_refusal))
    , m_error(other.m_error)
{
    // Leaves the moved-from Place not ok, so its destructor closes nothing.
    other.m_folder = -1;
}

Place &Place::operator=(Place &&other) noexcept
{
    // What this one held goes with the other.
    std::swap(m_folder, other.m_folder);
    std::swap(m_name, other.m_name);
    std::swap(m_path, other.m_path);
    std::swap(m_refusal, other.m_refusal);
    std::swap(m_error, other.m_error);
    return *this;
}

QStringList namesOf(const QString &path)
{
    // Empty names from "//" and the leading "/" drop out, as do "." names, while ".." stays for
    // the walk: "/t/./a//b" gives ["t", "a", "b"].
    QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    names.removeAll(QStringLiteral("."));
    return names;
}

Place resolve(const QString &path, Last last)
{
    Place place;
    const Root &root = theRoot();
    const QString given = withoutFinalSlashes(path);
    const QStringList names = namesOf(given);
    // Confined only for an absolute path whose first names are all the root's names; a relative
    // path, or one outside the root, takes the plain way below.
    const bool confined = unconfinedDepth == 0 && !root.path.isEmpty() && given.startsWith(u'/')
                          && startsWith(names, root.names);

    if (!confined) {
        // As named: a link at the end is followed for a write, as the system would.
        QString target = given;
        if (last == Last::Followed) {
            const QFileInfo info(given);
            if (info.isSymLink())
                target = info.symLinkTarget();
        }
        const qsizetype slash = target.lastIndexOf(u'/');
        // The folder of the step is "." for a bare name, "/" for "/x", and otherwise everything
        // before the last slash.
        const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : target.left(slash);
        place.m_name = fs(target.mid(slash + 1));
        place.m_path = target;
        // A path such as "/" leaves no name to act on.
        if (place.m_name.isEmpty()) {
            place.m_error = EINVAL;
            return place;
        }
        place.m_folder = ::open(fs(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (place.m_folder < 0)
            place.m_error = errno;
        return place;
    }

    // Both move the Place out, so each return hands over whatever place holds at that moment.
    auto refuse = [&](Refusal::Kind kind, const QString &link) {
        place.m_refusal = Refusal{kind, link};
        return std::move(place);
    };
    auto fail = [&](int error) {
        place.m_error = error;
        return std::move(place);
    };

    // The names below the root, in order; the targets of links are pushed to the front as they are
    // met.
    std::deque<QString> queue(names.cbegin() + root.names.size(), names.cend());
    if (queue.empty())
        return refuse(Refusal::TreeFolder, root.path);
    const int rootFd = ::open(fs(root.path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        return fail(errno);
    Walk walk(rootFd, root.path);
    auto finish = [&](const QString &name) {
        place.m_path = walk.pathOf(name);
        place.m_name = fs(name);
        // The top folder goes to the Place; every other folder of the walk is closed when walk
        // goes out of scope.
        place.m_folder = walk.takeTop();
        return std::move(place);
    };
    // The entry is the folder reached so far: it is taken in the folder above it.
    auto finishAtFolder = [&]() {
        if (walk.depth() == 0)
            return refuse(Refusal::TreeFolder, root.path);
        const QString name = walk.topName();
        walk.pop();
        return finish(name);
    };

    int links = 0;
    QString lastLink;        // the latest link followed, named when it leads outside
    bool lastFromLink = false; // the last name came from a link that was the last name
    while (!queue.empty()) {
        const QString name = queue.front();
        queue.pop_front();
        const bool isLast = queue.empty();
        // A "." can only come from a link's expansion, since namesOf already dropped those of the
        // path.
        if (name == u".") {
            if (isLast)
                return finishAtFolder();
            continue;
        }
        if (name == u"..") {
            // Climbing above the root is refused, naming the latest link or else the whole path:
            // with root "/t", the path "/t/.." is refused as "/t/..".
            if (walk.depth() == 0)
                return refuse(Refusal::Outside, lastLink.isEmpty() ? given : lastLink);
            walk.pop();
            if (isLast)
                return finishAtFolder();
            continue;
        }
        // For Entry the last name is taken as it stands, link or not, without looking at the disk.
        if (isLast && last == Last::Entry)
            return finish(name);

        const QByteArray entry = fs(name);
        struct stat st;
        // AT_SYMLINK_NOFOLLOW looks at the entry itself, so a link is seen as a link.
        if (::fstatat(walk.top(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing last name is what a creating step expects, unless a link that was itself
            // the last name led here: then that link dangles.
            if (errno == ENOENT && isLast) {
                if (lastFromLink)
                    return refuse(Refusal::Dangling, lastLink);
                return finish(name);
            }
            return fail(errno);
        }
        if (S_ISLNK(st.st_mode)) {
            // Every link counts, and so does every retry further down; the 41st fails with ELOOP.
            if (++links > MaxLinks)
                return fail(ELOOP);
            QByteArray target(4096, '\0');
            const ssize_t n = ::readlinkat(walk.top(), entry.constData(), target.data(), size_t(target.size()));
            if (n < 0)
                return fail(errno);
            // A target that fills the whole buffer may have been cut short, so it fails as too
            // long.
            if (n == 0 || n >= target.size())
                return fail(n == 0 ? ENOENT : ENAMETOOLONG);
            target.truncate(n);
            lastLink = walk.pathOf(name);
            // Once set it stays set, so a chain of links that began at the last name is still
            // marked.
            lastFromLink = lastFromLink || isLast;
            const QString decoded = QFile::decodeName(target);
            QStringList expansion = decoded.split(u'/', Qt::SkipEmptyParts);
            if (decoded.startsWith(u'/')) {
                // An absolute link may name a place of the tree by either path of its folder.
                expansion.removeAll(QStringLiteral("."));
                if (startsWith(expansion, root.names))
                    expansion = expansion.mid(root.names.size());
                else if (startsWith(expansion, root.canonicalNames))
                    expansion = expansion.mid(root.canonicalNames.size());
                else
                    return refuse(Refusal::Outside, lastLink);
                // The expansion is now relative to the root, so the walk starts again from there.
                walk.toRoot();
            }
            // A link to the root itself expands to ".", which finishAtFolder takes in the folder
            // above or refuses at the root.
            if (expansion.isEmpty())
                expansion.append(QStringLiteral("."));
            // Pushed in reverse, so the target's names come out in order ahead of the names that
            // followed the link.
            for (auto it = expansion.crbegin(); it != expansion.crend(); ++it)
                queue.push_front(*it);
            continue;
        }
        // A last name that is not a link is the entry, whatever its type.
        if (isLast)
            return finish(name);
        if (!S_ISDIR(st.st_mode))
            return fail(ENOTDIR);
        // O_NOFOLLOW makes this fail if the entry became a link after fstatat looked at it.
        const int fd = ::openat(walk.top(), entry.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Swapped for something else since it was looked at: look again.
            if ((errno == ELOOP || errno == ENOTDIR || errno == ENOENT) && ++links <= MaxLinks) {
                queue.push_front(name);
                continue;
            }
            return fail(errno);
        }
        walk.push(fd, name);
    }
    return fail(ENOENT); // not reached: the last name always ends the walk
}

int openFolder(const QString &path, Refusal *refusal)
{
    *refusal = Refusal();
    const Root &root = theRoot();
    // The root itself, which resolve refuses as TreeFolder, is opened directly here.
    if (unconfinedDepth == 0 && !root.path.isEmpty() && path.startsWith(u'/')
        && namesOf(withoutFinalSlashes(path)) == root.names)
        return ::open(fs(root.path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const Place place = resolve(path, Last::Followed);
    if (place.refusal()) {
        *refusal = place.refusal();
        errno = EXDEV;
        return -1;
    }
    if (!place.ok()) {
        errno = place.error();
        return -1;
    }
    // O_NOFOLLOW makes this fail if the last name is a link at this moment.
    return ::openat(place.folder(), place.name().constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

Refusal refusalFor(const QString &path, Last last)
{
    // The Place is dropped at once, closing any folder it opened; with Entry the last name is
    // never looked at.
    return resolve(path, last).refusal();
}

void tell(const Refusal &refusal)
{
    ++refusalsTold;
    ui().showMessage(refusal.text());
    // Set after the message, so nothing showMessage does to errno survives.
    errno = EXDEV;
}

Watch::Watch()
    : m_start(refusalsTold)
{
}

bool Watch::refused() const
{
    // True after any tell on this thread since construction; refusals told on other threads never
    // count.
    return refusalsTold != m_start;
}

} // namespace Beneath
