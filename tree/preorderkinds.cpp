#include "tree/preorderkinds.h"

#include "tree/nodepath.h"

#include <QFile>

#include <future>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNoFolder = -1; // the level's folder cannot be named or is not a folder
constexpr int kByPath = -2;   // not kept open (too deep, or out of descriptors): full paths
// Descriptors held at once at most; a tree deeper than this is looked up by full paths
// below that depth.
constexpr int kMaxOpenLevels = 128;

int openFolder(int at, const QByteArray &name)
{
    // Readable, so that a name not found exactly is looked for in it without opening it
    // again; O_PATH when it may be searched but not listed, as stat would pass it.
    const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::openat(at, name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

PreorderKinds::PreorderKinds(const QString &baseDir, const QStringList &memoExts)
    : m_baseDir(baseDir), m_memoExts(memoExts)
{
    const int fd = openFolder(AT_FDCWD, QFile::encodeName(NodePaths::folderFsPath(baseDir, QStringLiteral("\\"))));
    m_folders.push_back(fd >= 0 ? fd : (errno == EMFILE || errno == ENFILE ? kByPath : kNoFolder));
}

PreorderKinds::~PreorderKinds()
{
    closeBelow(-1);
}

void PreorderKinds::closeBelow(int level)
{
    while (int(m_folders.size()) > level + 1) {
        m_lookups.resize(m_folders.size() - 1); // before the descriptor it borrows goes
        if (m_folders.back() >= 0)
            ::close(m_folders.back());
        m_folders.pop_back();
    }
}

int PreorderKinds::openChildFolder(int parentLevel)
{
    const int parent = m_folders.at(parentLevel);
    const QString &name = m_names.at(parentLevel);
    // An empty name names a folder only at the top (BaseDir itself, see NodePaths::fullPath).
    if (parent == kNoFolder || !NodePaths::isSafeName(name) || (name.isEmpty() && parentLevel > 0))
        return kNoFolder;
    if (parent == kByPath || parentLevel + 1 >= kMaxOpenLevels)
        return kByPath;
    // The children of a node with an empty name live in the same folder as it names.
    const int fd = openFolder(parent, name.isEmpty() ? QByteArrayLiteral(".") : m_disk.at(parentLevel));
    if (fd >= 0)
        return fd;
    return errno == EMFILE || errno == ENFILE ? kByPath : kNoFolder;
}

int PreorderKinds::kindByPath(int level, const QString &name, const QString &upperExt) const
{
    const QString folder = NodePaths::folderPath(m_names.mid(0, level));
    return NodeKindOf(NodePaths::fullPath(m_baseDir, folder, name), upperExt, m_memoExts);
}

int PreorderKinds::next(int level, const QString &name, const QString &upperExt)
{
    if (level < 0 || level > m_names.size())
        return KindUnknown; // a jump of levels: no folder leads there
    closeBelow(level);
    if (int(m_folders.size()) == level) // the first child of the node before
        m_folders.push_back(openChildFolder(level - 1));
    m_names.resize(level);
    m_names.append(name);
    m_disk.resize(level);
    m_disk.append(QFile::encodeName(name));

    const int folder = m_folders.at(level);
    if (folder == kNoFolder || !NodePaths::isSafeName(name) || (name.isEmpty() && level > 0))
        return KindUnknown;
    if (folder == kByPath)
        return kindByPath(level, name, upperExt);
    struct stat st;
    if (name.isEmpty()) {
        const bool found = ::fstatat(folder, "", &st, AT_EMPTY_PATH) == 0;
        return NodeKindOfEntry(found, found && S_ISDIR(st.st_mode), upperExt, m_memoExts);
    }
    m_lookups.resize(m_folders.size());
    EntryNames::Folder *listed = m_lookups[level] ? m_lookups[level].get() : nullptr;
    // A folder listed already is asked first, sparing a lookup that would miss.
    bool found = !listed && ::fstatat(folder, m_disk.at(level).constData(), &st, 0) == 0;
    if (!found && (listed || errno == ENOENT)) {
        // Only now the folder is listed, once for all the names of this level.
        if (!listed)
            listed = (m_lookups[level] = std::make_unique<EntryNames::Folder>(folder)).get();
        const EntryNames::Found entry = listed->fromListing(name, true);
        if (entry.how == EntryNames::How::Exact || entry.how == EntryNames::How::Case) {
            m_disk[level] = entry.disk;
            found = ::fstatat(folder, entry.disk.constData(), &st, 0) == 0;
        }
        if (entry.how == EntryNames::How::Case || entry.how == EntryNames::How::Encoding)
            ++m_misnamed;
    }
    return NodeKindOfEntry(found, found && S_ISDIR(st.st_mode), upperExt, m_memoExts);
}

namespace {

// The kinds of nodes [from, to) of a read tree. The walk starts with the ancestors of
// the first, root first, so that their folders are open as a walk from the start would
// have them.
QList<int> kindsOfRange(const QList<TreeLine> &nodes, qsizetype from, qsizetype to, const QString &baseDir,
                        const QStringList &memoExts, int *misnamed)
{
    PreorderKinds kinds(baseDir, memoExts);
    if (from < to) {
        QList<qsizetype> ancestors;
        for (qsizetype i = from - 1, need = nodes.at(from).level; i >= 0 && need > 0; --i) {
            if (nodes.at(i).level == need - 1) {
                ancestors.prepend(i);
                --need;
            }
        }
        for (qsizetype i : ancestors)
            kinds.next(nodes.at(i).level, nodes.at(i).text, QString());
    }
    const int ancestorsMisnamed = kinds.misnamed(); // counted by the walk that holds them
    QList<int> out;
    out.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        const TreeLine &line = nodes.at(i);
        out.append(kinds.next(line.level, line.text, NodePaths::extOf(line.text)));
    }
    *misnamed = kinds.misnamed() - ancestorsMisnamed;
    return out;
}

} // namespace

QList<int> preorderKindsOf(const QList<TreeLine> &nodes, const QString &baseDir, const QStringList &memoExts,
                           qsizetype splitAt, int *misnamed)
{
    // A large tree is looked up on two threads, each walking half of it: the look-ups
    // wait for the file system, not for each other.
    std::future<QList<int>> second;
    int misnamedFirst = 0;
    int misnamedSecond = 0;
    const qsizetype half = nodes.size() >= splitAt ? nodes.size() / 2 : nodes.size();
    if (half < nodes.size()) {
        try {
            second = std::async(std::launch::async, kindsOfRange, std::cref(nodes), half, nodes.size(),
                                std::cref(baseDir), std::cref(memoExts), &misnamedSecond);
        } catch (const std::system_error &) {
            // No thread to spare: one walk does it all.
        }
    }
    QList<int> out = kindsOfRange(nodes, 0, second.valid() ? half : nodes.size(), baseDir, memoExts, &misnamedFirst);
    if (second.valid())
        out += second.get();
    if (misnamed)
        *misnamed = misnamedFirst + misnamedSecond;
    return out;
}
