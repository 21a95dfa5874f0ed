/*
 * Builds a node's comment file. Its path is the node's path plus ".TMEM", spelled as the folder
 * holds it. Its header is CRLF-joined lines under a 20-dash rule, with both the creation and
 * import dates set to today.
 */
#include "tree/commentheader.h"

#include "base/sjiscodec.h"
#include "nodeops/functionu.h"
#include "tree/entrynames.h"

#include <QStringList>

QString commentFilePath(const QString &nodeFsPath)
{
    return EntryNames::resolvedPath(nodeFsPath + QStringLiteral(".TMEM"));
}

QString commentHeaderText(const QString &fileName, const QString &userName, const QDate &today)
{
    const QString rule(20, u'-');
    const QString date = DateYMDSlash(today.startOfDay());
    return Sjis::joinLinesCrLf({
        QStringLiteral("[コメント]"),
        QString(),
        QString(),
        rule,
        QStringLiteral("[DATE]"),
        QStringLiteral(" 作成日付=") + date,
        QStringLiteral(" 取込日付=") + date,
        QStringLiteral("[FILE]"),
        QStringLiteral(" ファイル名=") + fileName,
        QStringLiteral(" 作成者=") + userName,
        rule,
    });
}
