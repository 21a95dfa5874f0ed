#pragma once
// The bytes the tree file would hold for the tree as it is now, kept line by line and
// changed where the tree changes: a node command on a large tree rewrites a few lines
// of it instead of encoding every node again, and tells whether the tree file is still
// up to date without building anything.

#include <QByteArray>
#include <QString>

#include <vector>

class TreeImage
{
public:
    // Lines made one at a time, in the tree file's form (appendTreeLine).
    class Lines
    {
    public:
        void add(int level, const QString &text, const QByteArray &raw = {});
        qsizetype count() const { return qsizetype(m_starts.size()); }

    private:
        friend class TreeImage;
        QByteArray m_bytes;
        std::vector<qsizetype> m_starts; // where each line starts in m_bytes
        std::vector<uchar> m_bad;        // per line: Shift-JIS cannot hold its name
    };

    TreeImage() = default;
    explicit TreeImage(Lines &&lines);

    // The file's bytes (only to be written when unencodable() is 0).
    const QByteArray &bytes() const { return m_bytes; }
    qsizetype lineCount() const { return qsizetype(m_bad.size()); }
    // Lines whose names Shift-JIS cannot hold.
    qsizetype unencodable() const { return m_badCount; }
    // Where line i starts and ends (its CR LF included) in bytes().
    qsizetype lineStart(qsizetype i) const { return i < lineCount() ? m_starts[size_t(i)] : m_bytes.size(); }

    // Lines [first, first + count) give way to these.
    void replace(qsizetype first, qsizetype count, const Lines &lines);

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_starts; // per line
    std::vector<uchar> m_bad;
    qsizetype m_badCount = 0;
};
