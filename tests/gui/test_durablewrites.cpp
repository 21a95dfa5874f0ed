// Whole-file writes reach the disk before they take the file's name: for every path that
// writes a whole file (memo, comment, rich text, tree file, settings, registries, export
// output, PDF) the program runs once under strace, and the system calls show the new
// bytes written into a temporary file, that file forced to the disk, then renamed onto the
// file, then the folder forced. A power cut at any moment leaves the old file or the new.
//
// The test runs itself again under strace for each case, with ORVANE_DURABLE_CASE naming
// the case: that run builds the case, marks the moment the write begins, does it and
// ends; this one reads the trace.

#include "base/appsettings.h"
#include "base/globals.h"
#include "export/bulkexport.h"
#include "export/ui/btxtoutf.h"
#include "nodeops/nodedialogmodel.h"
#include "print/nodeprint.h"
#include "print/textreport.h"
#include "print/picturereport.h"
#include "print/ui/printtarget.h"
#include "settings/ui/memoextpage.h"
#include "settings/ui/oleiconpage.h"
#include "support/nodefiles.h"
#include "support/windowfixture.h"
#include "tree/nodekind.h"
#include "tree/treefile.h"
#include "tree/ui/nodetreewidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char kMark[] = "orvane-durable-write-begins";

// A folder with a memo, a picture and its comment, a rich text and an empty folder; a
// picture outside for the icon registry and earlier output for the export.
struct DurableTree : WindowFixture {
    // The list handed to WindowFixture names the same four entries that are created under docs
    // below, joined by CRLF, with the empty folder F last so that it is node 3.
    DurableTree()
        : WindowFixture(QStringLiteral("m.TXT\r\np.bmp\r\nr.RTF\r\nF\r\n"), false)
    {
        // Each case picks its starting data from these files: nodes 0, 1 and 2 are the memo, the
        // picture whose comment sits in p.bmp.TMEM, and the rich text. The files under outside
        // serve the import, the icon registry and the export.
        dir.createFile(QStringLiteral("docs/m.TXT"), "memo");
        dir.createFile(QStringLiteral("docs/p.bmp"), bmpBytes());
        dir.createFile(QStringLiteral("docs/p.bmp.TMEM"), "comment");
        dir.createFile(QStringLiteral("docs/r.RTF"),
                       "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 "
                       "\\'96\\'be\\'92\\'a9;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs24 rich\\par\r\n}\r\n");
        dir.createDir(QStringLiteral("docs/F"));
        dir.createFile(QStringLiteral("outside/photo.bmp"), bmpBytes());
        dir.createFile(QStringLiteral("outside/OUT.TXT"), "earlier\r\n");
        dir.createFile(QStringLiteral("outside/TOC.TXT"), "earlier\r\n");
        // Runs only after every file is on disk, so the window activates with the whole folder
        // already in place.
        window->FormActivate();
    }
    // Clicks the node and then appends the text at the end of the editor that the node's kind
    // selects: RichEdit1 for KindRich, MemoG for KindImage, and Memo1 for anything else. The
    // existing content stays, so the save has real changes to write.
    void type(int node, const QString &text)
    {
        click(node);
        if (NodeKind == KindRich) {
            w().RichEdit1->moveCursor(QTextCursor::End);
            w().RichEdit1->insertPlainText(text);
        } else {
            QPlainTextEdit *view = NodeKind == KindImage ? w().MemoG : w().Memo1;
            view->moveCursor(QTextCursor::End);
            view->insertPlainText(text);
        }
    }
};

// Writing to descriptor -1 fails with EBADF, so no file changes. strace still logs the call with
// its bytes, which lets checkDurable find the point where the traced part begins.
void mark()
{
    // A call the trace shows and nothing else makes: a write to no file.
    [[maybe_unused]] const ssize_t n = ::write(-1, kMark, sizeof kMark - 1);
}

// Fills the caller's text and picture lists from docs/m.TXT as a KindMemo node and returns the
// painter; the error text is dropped here, and the two PDF cases assert on the result instead.
NodePrint::Painter memoReport(DurableTree &f, TListF &text, TListG &picture)
{
    QString error;
    return NodePrint::fillFromFiles(text, picture, Cfg, KindMemo, f.dir.file(QStringLiteral("docs/m.TXT")),
                                    QStringLiteral("m.TXT"), &error);
}

// Only calls after the mark are judged, so before may write files freely. target is compared with
// the base name of the rename's destination, never with a full path.
struct Case {
    const char *name;
    QString target; // the file written (its name)
    std::function<void(DurableTree &)> before;
    std::function<void(DurableTree &)> write;
};

// The parent passes a case's index in this list to the child, so both runs rely on the same order.
// In the first three cases, typing changes a node and the write is expected on clicking node 3,
// which leaves it.
const QList<Case> &cases()
{
    static const QList<Case> list = {
        {"memo", QStringLiteral("m.TXT"), [](DurableTree &f) { f.type(0, QStringLiteral(" typed")); },
         [](DurableTree &f) { f.click(3); }},
        {"comment", QStringLiteral("p.bmp.TMEM"), [](DurableTree &f) { f.type(1, QStringLiteral(" typed")); },
         [](DurableTree &f) { f.click(3); }},
        {"rich text", QStringLiteral("r.RTF"), [](DurableTree &f) { f.type(2, QStringLiteral(" typed")); },
         [](DurableTree &f) { f.click(3); }},
        {"tree file", QStringLiteral("T.Orvan"), [](DurableTree &f) { f.click(3); },
         [](DurableTree &f) {
             // The answer is queued before the button is pressed, so the node dialog it opens is
             // answered with a folder named New, and the tree file is rewritten.
             f.ui.nodeDialogAnswers.enqueue(newNode(QStringLiteral("New"), KindFolder));
             f.w().ToolButtonAClick();
         }},
        {"tree file, by an import", QStringLiteral("T.Orvan"), [](DurableTree &f) { f.click(3); },
         [](DurableTree &f) { f.w().FormDropFiles({f.dir.file(QStringLiteral("outside/photo.bmp"))}); }},
        {"settings", QStringLiteral("ORVANE.Ini"), [](DurableTree &) {}, [](DurableTree &f) { f.w().ButtonCENDClick(); }},
        {"text extension registry", QStringLiteral("MemoFEX.ini"), [](DurableTree &f) { f.w().MenuTooLExClick(); },
         [](DurableTree &f) {
             // Two entries are set and then saved with Button3Click; the save is the only step
             // that falls after the mark.
             f.w().SettingsMemoExt->setEntries({QStringLiteral("TXT=テキスト"), QStringLiteral("LOG=ログ")});
             f.w().SettingsMemoExt->Button3Click();
         }},
        {"OLE icon registry", QStringLiteral("OLEFEX.ini"),
         [](DurableTree &f) {
             f.w().MenuTooLExClick();
             OleIconPage *page = f.w().SettingsOleIcon;
             // The queued path answers the file request that ButtonFXOpenClick makes, so the entry
             // added in before points at outside/photo.bmp.
             f.ui.fileAnswers.enqueue(f.dir.file(QStringLiteral("outside/photo.bmp")));
             page->ButtonFXOpenClick();
             page->EditFX->setText(QStringLiteral("PDF"));
             page->EditFXFile->setText(QStringLiteral("PDF"));
             page->ButtonFXAddClick();
         },
         [](DurableTree &f) { f.w().SettingsOleIcon->ButtonFXSaveClick(); }},
        {"bulk output settings", QStringLiteral("BTxtOut.Ini"), [](DurableTree &) {},
         [](DurableTree &f) {
             // The dialog is checked and then rejected; the case expects BTxtOut.Ini to be written
             // even on reject.
             TBTxtOutF dialog(f.w().TreeView1, TreeFileName);
             dialog.CheckBox5->setChecked(true);
             dialog.reject();
         }},
        {"export output", QStringLiteral("OUT.TXT"), [](DurableTree &) {},
         [](DurableTree &f) {
             BulkExportRequest r;
             r.treeFileName = TreeFileName;
             // The nodes come from the tree file that the fixture keeps in docs, read back through
             // parseTreeFile.
             r.nodes = parseTreeFile(f.dir.read(QStringLiteral("docs/T.Orvan"))).nodes;
             r.outPath = f.dir.file(QStringLiteral("outside/OUT.TXT"));
             r.tocPath = f.dir.file(QStringLiteral("outside/TOC.TXT"));
             // With mokuji set, TOC.TXT is written too, but the case follows only OUT.TXT, which
             // already exists, so the rename replaces a file.
             r.settings.mokuji = true;
             ASSERT_TRUE(BulkExport::run(r).ok);
         }},
        {"PDF", QStringLiteral("out.pdf"), [](DurableTree &) {},
         [](DurableTree &f) {
             TListF text;
             TListG picture;
             QString error;
             ASSERT_TRUE(NodePrint::writePdf(memoReport(f, text, picture), f.dir.file(QStringLiteral("out.pdf")), &error));
         }},
        {"PDF from a printer printing to a file", QStringLiteral("printed.pdf"), [](DurableTree &) {},
         [](DurableTree &f) {
             TListF text;
             TListG picture;
             // The printer writes a PDF file itself, so this case follows a second path to a PDF
             // besides writePdf.
             QPrinter printer(QPrinter::HighResolution);
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(f.dir.file(QStringLiteral("printed.pdf")));
             QString error;
             ASSERT_TRUE(drawOnPrinter(&printer, memoReport(f, text, picture), &error));
         }},
    };
    return list;
}

// ---- reading the trace

// One system call as strace shows it: its name, its arguments as written, its result.
struct Call {
    QString name;
    QStringList args;
    // Stays -1 until a parsed line supplies the real result.
    long result = -1;
};

// The text of a quoted strace string, escapes undone, as the bytes of a path.
QByteArray unquote(const QString &arg)
{
    // The trace is read with fromLatin1, so toLatin1 gives back the raw bytes. The loop starts at
    // 1 and stops one short of the end to skip the surrounding quotes.
    QByteArray out;
    const QByteArray in = arg.toLatin1();
    for (qsizetype i = 1; i + 1 < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        const char c = in[++i];
        // Takes up to three octal digits; for example \303\251 gives the two bytes 0xC3 0xA9. The
        // --i undoes the last step, since the for loop steps past the digits again.
        if (c >= '0' && c <= '7') {
            int value = 0;
            for (int k = 0; k < 3 && i < in.size() && in[i] >= '0' && in[i] <= '7'; ++k, ++i)
                value = value * 8 + (in[i] - '0');
            --i;
            out += char(value);
        } else if (c == 'x') {
            // A \x escape is read as two hex digits, and i moves past them.
            out += char(QByteArray(in.mid(i + 1, 2)).toInt(nullptr, 16));
            i += 2;
        } else {
            // \n and \t become their control characters; any other escaped character, such as a
            // quote or a backslash, stands for itself.
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
    return out;
}

// Splits an argument list at its top-level commas.
QStringList splitArgs(const QString &text)
{
    // For example, the text 5, "a,b", [1, 2] splits into 5, "a,b" and [1, 2]. Commas inside quotes
    // or brackets do not split.
    QStringList out;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            current += c;
            // Copies the escaped character as well, so \" inside a string does not end the
            // quoting.
            if (c == u'\\' && i + 1 < text.size())
                current += text.at(++i);
            else if (c == u'"')
                quoted = false;
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'[' || c == u'{' || c == u'(')
            ++depth;
        else if (c == u']' || c == u'}' || c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            out.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    // A trailing empty piece is dropped, so an empty argument list gives no arguments.
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

// The calls of a strace -f log in the order they ended, a call split by another thread's
// joined again.
QList<Call> readTrace(const QByteArray &log)
{
    // There is no $ anchor, so a failed call such as = -1 EBADF (...) still matches with result
    // -1. Lines whose result is not a number do not match and are dropped.
    static const QRegularExpression done(QStringLiteral(R"(^(\w+)\((.*)\)\s+=\s+(-?\d+))"));
    QList<Call> calls;
    QHash<QString, QString> pending; // pid -> the start of an unfinished call
    for (const QByteArray &raw : log.split('\n')) {
        QString line = QString::fromLatin1(raw);
        // With -f and -o, each line begins with the pid and a space; a line without a space has
        // nothing to read.
        const qsizetype space = line.indexOf(u' ');
        if (space < 0)
            continue;
        const QString pid = line.left(space);
        line = line.mid(space + 1).trimmed();
        if (line.endsWith(QStringLiteral("<unfinished ...>"))) {
            // chopped(16) removes exactly "<unfinished ...>". The start is kept under its pid
            // until that thread resumes.
            pending.insert(pid, line.chopped(16).trimmed());
            continue;
        }
        if (line.startsWith(QStringLiteral("<... "))) {
            const qsizetype resumed = line.indexOf(QStringLiteral(" resumed>"));
            if (resumed < 0)
                continue;
            // " resumed>" is 9 characters. For example, "fsync(5" joined with ") = 0" gives
            // "fsync(5) = 0", which the regular expression then reads.
            line = pending.take(pid) + line.mid(resumed + 9);
        }
        const QRegularExpressionMatch m = done.match(line);
        if (!m.hasMatch())
            continue;
        calls.append({m.captured(1), splitArgs(m.captured(2)), m.captured(3).toLong()});
    }
    return calls;
}

QByteArray baseName(const QByteArray &path)
{
    // lastIndexOf gives -1 when there is no slash, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf('/') + 1);
}

// Checks the calls after the mark: every temporary file of the target (the program's
// hidden name ".<name>.<six letters or digits>") is forced to the disk after its last
// write and before the rename that gives it the target's name, and the folder is forced
// after that rename. Returns what is wrong, or "" when at least one such write was seen
// and all were right.
QString checkDurable(const QList<Call> &calls, const QString &target)
{
    const QByteArray name = QFile::encodeName(target);
    // For target m.TXT, this matches .m.TXT.k3x9qa but not .x.TXT.k3x9qa. The target is escaped so
    // that its dots match only dots.
    const QRegularExpression temporary(QStringLiteral("^\\.%1\\.[0-9a-z]{6}$").arg(QRegularExpression::escape(target)));
    struct Open {
        QByteArray path;
        bool folder = false;
    };
    // Maps each open descriptor to the path it was opened with, so relative openat calls and
    // folder fsyncs can be tied to a path.
    QHash<long, Open> fds;
    long tmpFd = -1;
    QByteArray tmpName;
    bool wrote = false, synced = false, closed = false;
    QByteArray renamedFolder; // set from a rename until the folder is forced
    // -2 means the rename gave no folder descriptor. fds holds only results of 0 or more, so a
    // lookup of -2 finds an empty path.
    long renamedDirFd = -2;
    int complete = 0;
    bool marked = false;
    for (const Call &c : calls) {
        if (!marked) {
            // The mark itself and everything before it are skipped.
            marked = c.name == u"write" && c.args.value(1).contains(QLatin1String(kMark));
            continue;
        }
        const auto fd = [&](int i) { return c.args.value(i).toLong(); };
        if ((c.name == u"openat" || c.name == u"open") && c.result >= 0) {
            const int pathArg = c.name == u"openat" ? 1 : 0;
            QByteArray path = unquote(c.args.value(pathArg));
            // A relative openat on a known folder descriptor is joined to that folder's path and
            // cleaned. An AT_FDCWD argument reads as 0 through toLong, so such a path is joined
            // only if fd 0 is listed.
            if (!path.startsWith('/') && c.name == u"openat" && fds.contains(fd(0)))
                path = QFile::encodeName(QDir::cleanPath(QFile::decodeName(fds.value(fd(0)).path + '/' + path)));
            const QString flags = c.args.value(pathArg + 1);
            fds.insert(c.result, {path, flags.contains(QStringLiteral("O_DIRECTORY"))});
            // Each new temporary of the target restarts the three flags, so only the latest
            // temporary before a rename is judged.
            if (flags.contains(QStringLiteral("O_CREAT")) && temporary.match(QFile::decodeName(baseName(path))).hasMatch()) {
                tmpFd = c.result;
                tmpName = baseName(path);
                wrote = synced = closed = false;
            }
        } else if ((c.name == u"write" || c.name == u"pwrite64") && fd(0) == tmpFd && !closed) {
            if (synced)
                return QStringLiteral("%1: written after it was forced to the disk").arg(target);
            wrote = true;
        } else if ((c.name == u"fsync" || c.name == u"fdatasync") && c.result == 0) {
            // An fsync on the folder counts only while a rename is waiting. It matches either
            // renameat's folder descriptor or any descriptor opened with O_DIRECTORY on the same
            // path; for example, openat "/d" = 6 then fsync(6) after renaming to /d/m.TXT.
            if (fd(0) == tmpFd && !closed)
                synced = true;
            else if (!renamedFolder.isEmpty() && (fd(0) == renamedDirFd
                                                  || (fds.value(fd(0)).folder && fds.value(fd(0)).path == renamedFolder))) {
                renamedFolder.clear();
                ++complete;
            }
        } else if (c.name == u"syncfs" && c.result == 0 && !renamedFolder.isEmpty()) {
            renamedFolder.clear();
            ++complete;
        } else if (c.name == u"close") {
            if (fd(0) == tmpFd)
                closed = true;
            // The entry is removed so that a later open reusing the number does not inherit the
            // old path.
            fds.remove(fd(0));
        } else if (c.name.startsWith(QStringLiteral("rename")) && c.result == 0) {
            // renameat and renameat2 take (old folder, old path, new folder, new path), so the
            // paths are arguments 1 and 3 and the new folder is argument 2.
            const bool at = c.name != u"rename";
            const QByteArray from = unquote(c.args.value(at ? 1 : 0));
            const QByteArray to = unquote(c.args.value(at ? 3 : 1));
            // Renames of any other file, or of a temporary not seen being created, are skipped.
            if (baseName(from) != tmpName || tmpName.isEmpty() || baseName(to) != name)
                continue;
            if (!renamedFolder.isEmpty())
                return QStringLiteral("%1: renamed again before the folder was forced").arg(target);
            if (!synced)
                return QStringLiteral("%1: renamed before its bytes were forced to the disk").arg(target);
            if (!wrote && !synced)
                return QStringLiteral("%1: renamed without its bytes").arg(target);
            renamedDirFd = at ? fd(2) : -2;
            // A destination without a slash takes its folder from the descriptor, if one is
            // listed.
            renamedFolder = to.contains('/') ? to.left(to.lastIndexOf('/')) : fds.value(renamedDirFd).path;
            if (renamedFolder.isEmpty())
                renamedFolder = "?";
            // Clearing the temporary means later calls on the same descriptor number no longer
            // count as its writes.
            tmpFd = -1;
            tmpName.clear();
        }
    }
    if (!marked)
        return QStringLiteral("the trace holds no mark");
    if (!renamedFolder.isEmpty())
        return QStringLiteral("%1: the folder was not forced after the rename").arg(target);
    // A trace with the mark but no completed sequence fails, so a case whose write never happened
    // cannot pass.
    if (complete == 0)
        return QStringLiteral("%1: no write through a temporary file, forced and renamed, was seen").arg(target);
    return {};
}

TEST(DurableWrites, EveryWholeFileWriteIsForcedToTheDiskBeforeItsRenameAndTheFolderAfter)
{
    const QByteArray child = qgetenv("ORVANE_DURABLE_CASE");
    // Set only in the child that the parent starts under strace.
    if (!child.isEmpty()) {
        // The run under strace: one case, then the end.
        const Case &c = cases().at(child.toInt());
        DurableTree fx;
        c.before(fx);
        mark();
        c.write(fx);
        return;
    }

    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace is needed (build.sh installs it)";
    TestDir logs;
    for (int i = 0; i < cases().size(); ++i) {
        const Case &c = cases().at(i);
        const QString log = logs.file(QStringLiteral("case%1.log").arg(i));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_DURABLE_CASE"), QString::number(i));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // -f follows every thread, and -s 512 shows strings long enough to hold the mark and the
        // paths. The trace list covers exactly the calls checkDurable reads. The filter reruns
        // only this test, taken from its own suite and name.
        run.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-s"), QStringLiteral("512"),
                           QStringLiteral("-e"), QStringLiteral("signal=none"), QStringLiteral("-e"),
                           QStringLiteral("trace=open,openat,write,pwrite64,fsync,fdatasync,syncfs,close,rename,"
                                          "renameat,renameat2"),
                           QStringLiteral("-o"), log, QCoreApplication::applicationFilePath(),
                           QStringLiteral("--gtest_filter=") + QString::fromLatin1(::testing::UnitTest::GetInstance()
                                                                                    ->current_test_info()
                                                                                    ->test_suite_name())
                               + u'.' + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())});
        // Each case gets at most 120 seconds.
        ASSERT_TRUE(run.waitForFinished(120000)) << c.name;
        const QByteArray output = run.readAll();
        ASSERT_EQ(run.exitCode(), 0) << c.name << "\n" << output.toStdString();
        // Also requires the passed line, so a child that ran no test, or whose case asserted,
        // cannot pass on a zero exit code.
        ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << c.name << "\n" << output.toStdString();
        EXPECT_EQ(checkDurable(readTrace(logs.read(QStringLiteral("case%1.log").arg(i))), c.target).toStdString(), "")
            << c.name;
    }
}

// The reading of the trace itself: a right order passes, and each step out of place is named.
TEST(DurableWrites, TheTraceCheckSeesEachStepOutOfPlace)
{
    // The same shape strace gives for mark(): pid, call, and a failed result with its error text.
    const QString mark = QStringLiteral("1 write(-1, \"%1\", 27) = -1 EBADF (Bad file descriptor)\n").arg(QLatin1String(kMark));
    const QString open = QStringLiteral("1 openat(AT_FDCWD, \"/d/.m.TXT.k3x9qa\", O_WRONLY|O_CREAT|O_EXCL|O_CLOEXEC, 0666) = 5\n");
    const QString write = QStringLiteral("1 write(5, \"memo\", 4) = 4\n");
    const QString sync = QStringLiteral("1 fsync(5) = 0\n");
    const QString close = QStringLiteral("1 close(5) = 0\n");
    const QString rename = QStringLiteral("1 rename(\"/d/.m.TXT.k3x9qa\", \"/d/m.TXT\") = 0\n");
    // The folder is opened with O_DIRECTORY and forced after the rename, as the check expects.
    const QString folder = QStringLiteral("1 openat(AT_FDCWD, \"/d\", O_RDONLY|O_DIRECTORY|O_CLOEXEC) = 6\n1 fsync(6) = 0\n");
    struct Row {
        const char *what;
        QString trace;
        bool right;
    };
    // Each failing row moves or drops one step. Syncing after the rename trips the rename check.
    // Writing after the fsync is named at the write. Putting the mark last leaves nothing to
    // judge, and the .x.TXT. temporary never matches m.TXT.
    const Row rows[] = {
        {"in order", mark + open + write + sync + close + rename + folder, true},
        {"split by another thread",
         mark + open + write + QStringLiteral("1 fsync(5 <unfinished ...>\n2 close(9) = 0\n1 <... fsync resumed>) = 0\n")
             + close + rename + folder,
         true},
        {"relative to the folder",
         mark + QStringLiteral("1 openat(AT_FDCWD, \"/d\", O_RDONLY|O_DIRECTORY) = 7\n"
                               "1 openat(7, \".m.TXT.k3x9qa\", O_WRONLY|O_CREAT|O_EXCL, 0666) = 5\n")
             + write + sync + close
             + QStringLiteral("1 renameat2(7, \".m.TXT.k3x9qa\", 7, \"m.TXT\", 0) = 0\n1 fsync(7) = 0\n"),
         true},
        {"no fsync of the file", mark + open + write + close + rename + folder, false},
        {"fsync after the rename", mark + open + write + close + rename + sync + folder, false},
        {"written after the fsync", mark + open + sync + write + close + rename + folder, false},
        {"no fsync of the folder", mark + open + write + sync + close + rename, false},
        {"only before the mark", open + write + sync + close + rename + folder + mark, false},
        {"another file's name",
         mark + QString(open).replace(QStringLiteral(".m.TXT."), QStringLiteral(".x.TXT.")) + write + sync + close
             + QString(rename).replace(QStringLiteral(".m.TXT."), QStringLiteral(".x.TXT.")) + folder,
         false},
    };
    // Only whether a message comes back is compared, not its wording.
    for (const Row &r : rows)
        EXPECT_EQ(checkDurable(readTrace(r.trace.toLatin1()), QStringLiteral("m.TXT")).isEmpty(), r.right) << r.what;
}

} // namespace
