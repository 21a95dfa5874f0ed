#pragma once
// The large tree the benchmarks share: a deterministic tree of folders (up to level 7,
// 2..12 children each) and empty files of several kinds, written as a tree file with a
// file or folder on disk for every node.

#include <QString>
#include <QStringList>

struct GeneratedTree {
    QStringList fsPaths; // one per node, in tree-file order
    QString treeFile;    // root + "/Bench.Orvan"
};

// The names of the nodes and of their entries on disk.
enum class BenchNames {
    Japanese,         // "フォルダN", "メモN.ext", on disk as in the tree
    Latin,            // "FolderN", "MemoN.ext", on disk as in the tree
    LatinCaseChanged, // the same names in the tree, every one in upper case on disk
};

// Makes the tree below root, or, when root already holds "Bench.Orvan" and reuse is
// set, reads the paths back from that file (Japanese names only). fsPaths are the
// entries as they are on disk.
GeneratedTree generateTree(const QString &root, int nodes, bool reuse = false, BenchNames names = BenchNames::Japanese);

// Sets up a program folder with the shipped Res files the window needs; returns the
// executable path inside it.
QString makeBenchExeDir(const QString &folder);

// Resident memory of this process in MB (VmRSS), and its peak (VmHWM).
double residentMb();
double peakResidentMb();

// Processor time of the whole process (all threads) in ms: on a shared machine the wall
// clock also counts other programs' work.
double processCpuMs();

// Median of the values (which it sorts).
double median(QList<double> values);
