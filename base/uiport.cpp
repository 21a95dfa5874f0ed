/*
 * Keeps one process-wide pointer to the port in use, which ui() dereferences and setUiPort swaps.
 * The pointer starts at a silent port that shows nothing and answers every question negatively:
 * false, -1 or an empty file name. The default node, template and search dialog bodies live here
 * too and cancel. StderrUiPort sends each message through one helper that writes it to stderr with
 * the program's prefix; for questions it appends the answer it gives.
 */
#include "base/uiport.h"

#include "nodeops/nodedialogmodel.h"
#include "settings/templatedialogmodel.h"

#include <cstdio>

namespace {

// Answers every question with "no" and shows nothing; used before the application
// installs its port and by tools that have no user interface.
class SilentPort final : public UiPort
{
public:
    void showMessage(const QString &) override {}
    void errorMessage(const QString &) override {}
    void reportError(const QString &) override {}
    bool askYesNo(const QString &, const QString &) override { return false; }
    int askChoice(const QString &, const QString &, const QStringList &) override { return -1; }
    void beep() override {}
    QString openFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
};

SilentPort silentPort;
// Starting at the silent port lets ui() be called before any port is installed.
UiPort *current = &silentPort;

} // namespace

namespace {

void toStderr(const QString &text)
{
    // A message's line breaks are lone CRs; a terminal or a log wants LF.
    QString t = text;
    // Pairs go first so that "a\r\nb" becomes "a\nb" and not "a\n\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    std::fprintf(stderr, "orvane: %s\n", t.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

void StderrUiPort::showMessage(const QString &text)
{
    toStderr(text);
}

void StderrUiPort::errorMessage(const QString &text)
{
    toStderr(text);
}

void StderrUiPort::reportError(const QString &text)
{
    toStderr(text);
}

bool StderrUiPort::askYesNo(const QString &, const QString &text)
{
    // The answer is appended so the log shows what was decided.
    toStderr(text + QStringLiteral(" -> no"));
    return false;
}

int StderrUiPort::askChoice(const QString &, const QString &text, const QStringList &)
{
    toStderr(text + QStringLiteral(" -> cancelled"));
    return -1;
}

NodeDialogResult UiPort::runNodeDialog(const NodeDialogRequest &)
{
    return {};
}

QString UiPort::runTemplateDialog(const TemplateDialogRequest &)
{
    return {};
}

bool UiPort::runSearchDialog(SearchState &)
{
    return false;
}

UiPort &ui()
{
    return *current;
}

void setUiPort(UiPort *port)
{
    // Falling back on null keeps ui() from ever dereferencing a null pointer.
    current = port ? port : &silentPort;
}
