/*
 * Holds the program-wide state. GlobalInit derives the program's name, folders and settings file
 * name from the executable's path, and puts every flag and node field back to its starting value;
 * GlobalFree empties only the two lists.
 */
#include "base/globals.h"

#include "base/beneath.h"
#include "base/programfiles.h"

#include <QFileInfo>

QString ProgName;
QString ExeDir;
QString BaseDir;
QString IniFileName;
QString TreeFileName;
QStringList MemoExtList;
QStringList WorkList;
bool TreeReady = false;
bool TreeBusy = false;
bool TreeDirty = false;
bool SaveSuppressed = false;
bool BottomPanelOn = false;
bool SkipActivate = false;
QString NodePath;
QString NodeName;
QString NodeExt;
int NodeKind = 5;

void GlobalInit(const QString &executablePath)
{
    const QFileInfo exe(executablePath);
    // For an executable named orvan.exe this gives ORVAN, and the name passed to
    // ProgramFiles::readPath is then ORVAN.Ini.
    ProgName = exe.completeBaseName().toUpper();
    ExeDir = exe.absolutePath();
    BaseDir = ExeDir;
    Beneath::setRoot({}); // no tree is open yet
    IniFileName = ProgramFiles::readPath(ProgName + QStringLiteral(".Ini"));
    TreeFileName.clear();
    MemoExtList.clear();
    WorkList.clear();
    TreeReady = TreeBusy = TreeDirty = SaveSuppressed = BottomPanelOn = SkipActivate = false;
    NodePath.clear();
    NodeName.clear();
    NodeExt.clear();
    NodeKind = 5;
}

void GlobalFree()
{
    MemoExtList.clear();
    WorkList.clear();
}
