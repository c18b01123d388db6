#pragma once
// nibtool convert --to EXT FILE... [--outdir DIR]: each file converted by a nibtool of its
// own, as many at once as there are cores, with one line per file in the given order.

#include <QString>
#include <QStringList>

namespace nibtool {

struct BatchRequest {
    QString extension; // without the dot
    QStringList inputs;
    QString outputFolder; // empty: beside each input
    QStringList passOn;   // options each conversion takes (password files)
    int jobs = 0;         // 0: one per core
};

// The output file of an input: its base name with the new extension, in the folder.
QString batchOutputPath(const QString& input, const QString& extension, const QString& folder);

// Prints "ok: IN -> OUT" or "error: IN: reason" per file; returns 0 when all succeeded.
int runBatch(const BatchRequest& request);

} // namespace nibtool
