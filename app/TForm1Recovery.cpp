// Unsaved work kept through a crash: this run's autosave, the pages of a run that did not
// end cleanly offered back at start, the clean end, and the files of the last session.
#include "app/TForm1.h"

#include "app/BusyWindowGuard.h"
#include "formats/DocumentReading.h"
#include "formats/EditorContent.h"
#include "platform/HandlerGuard.h"
#include "platform/SecretBytes.h"
#include "richedit/TRichEdit98.h"
#include "workspace/Autosaver.h"
#include "workspace/PasswordQuestions.h"
#include "workspace/RecoveryFolder.h"
#include "workspace/RecoveryIndex.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStatusBar>

namespace nib {

namespace {

// Title of every warning and of the restore question in this file.
const QString kRecovery = QStringLiteral("Récupération");
const QString kIndexName = QStringLiteral("index.json");

// What a left run holds: its pages, or why they cannot be read.
struct LeftRun {
    std::unique_ptr<RecoveryRun> run;
    std::optional<RecoveryIndex> index; // nullopt: damaged
    // False when the run has no index file at all, and such a run is deleted as holding nothing
    // unsaved; true with index nullopt means the file exists but could not be used.
    bool hasIndex = false;
};

// Takes ownership of the run and hands it back inside the result. The index counts as damaged when
// the file exists but cannot be opened, is over the size limit, or parseIndex rejects it.
LeftRun readLeftRun(std::unique_ptr<RecoveryRun> run) {
    LeftRun left;
    QFile file(run->filePath(kIndexName));
    left.hasIndex = file.exists();
    // 4 << 20 is 4,194,304 bytes; a larger index is left unread, so its run counts as damaged.
    constexpr qint64 kLargestIndex = 4 << 20; // far more pages than a window holds
    if (left.hasIndex && file.open(QIODevice::ReadOnly) && file.size() <= kLargestIndex)
        left.index = parseIndex(file.readAll());
    left.run = std::move(run);
    return left;
}

// pages is the total over every left run, so one question covers them all: 1 gives the singular
// sentences, 3 gives "3 documents non enregistrés ont été retrouvés".
QString restoreQuestion(qsizetype pages, const QString& root) {
    const QString found =
        pages == 1 ? QStringLiteral("Nib ne s'est pas terminé normalement : un document non "
                                    "enregistré a été retrouvé.")
                   : QStringLiteral("Nib ne s'est pas terminé normalement : %1 documents non "
                                    "enregistrés ont été retrouvés.")
                         .arg(pages);
    const QString ask = pages == 1 ? QStringLiteral("Voulez-vous le restaurer ?")
                                   : QStringLiteral("Voulez-vous les restaurer ?");
    return found + QStringLiteral("\n\n") + ask +
           QStringLiteral("\n\nSi vous répondez Non, les copies sont gardées 7 jours dans %1.")
               .arg(root + QStringLiteral("/kept"));
}

void warn(const QString& text) {
    prompter().message(MessageKind::Warning, kRecovery, text, ButtonOk);
}

// The number of an untitled page's name ("sans titre3" -> 3), 0 for other names.
int untitledNumber(const QString& caption) {
    // The 1 to 6 digit limit keeps toInt within int range; "sans titre" alone or "sans titre3a"
    // gives 0.
    static const QRegularExpression pattern(QStringLiteral("^sans titre([0-9]{1,6})$"));
    const QRegularExpressionMatch m = pattern.match(caption);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

// Old kept runs are pruned, then this run's folder is created, then left runs are offered. That
// order makes this run's folder exist before restored pages are copied into it. If creation fails,
// there is no autosaver and the status bar says so for 10 seconds, but left runs are still
// offered.
void TForm1::startRecovery() {
    const QString root = recoveryRoot();
    const QDateTime now = QDateTime::currentDateTime();
    pruneKeptRuns(root, now);
    recoveryRun_ = RecoveryRun::create(root);
    if (recoveryRun_) {
        autosaver_ = new Autosaver(*PageControl1, recoveryRun_->folder(), this);
        connect(autosaver_, &Autosaver::writeFailed, this, [this](const QString& message) {
            sbar->showMessage(QStringLiteral("Copie de secours impossible : %1").arg(message),
                              10000);
        });
    } else {
        sbar->showMessage(
            QStringLiteral("Copie de secours impossible : le dossier %1 ne peut pas être créé.")
                .arg(root),
            10000);
    }
    restoreLeftRuns(root, now);
    // Runs after restoring and does nothing when no autosaver could be created.
    applyAutosaveSettings();
}

void TForm1::restoreLeftRuns(const QString& root, const QDateTime& now) {
    std::vector<LeftRun> runs;
    qsizetype pages = 0;
    // This run's folder, or an empty string when none was created, is passed to claimLeftRuns with
    // the root.
    for (std::unique_ptr<RecoveryRun>& run :
         claimLeftRuns(root, recoveryRun_ ? recoveryRun_->folder() : QString())) {
        LeftRun left = readLeftRun(std::move(run));
        // A run with no index file, or with a readable index listing no pages, is deleted
        // outright.
        if (!left.hasIndex || (left.index && left.index->pages.isEmpty())) {
            left.run->remove(); // nothing was left unsaved
            continue;
        }
        // A damaged index: the run is set aside under root and the user told where, and its pages
        // are not counted.
        if (!left.index) {
            const QString kept = left.run->setAside(root, now);
            warn(QStringLiteral("Des données de récupération sont endommagées et ne peuvent pas "
                                "être restaurées. Elles sont gardées dans %1.")
                     .arg(kept));
            continue;
        }
        pages += left.index->pages.size();
        runs.push_back(std::move(left));
    }
    // With nothing restorable, no question is asked.
    if (runs.empty()) return;

    const Button answer = prompter().message(MessageKind::Confirmation, kRecovery,
                                             restoreQuestion(pages, root), ButtonYes | ButtonNo);
    // Any answer but Yes sets every offered run aside; none is deleted.
    if (answer != ButtonYes) {
        for (LeftRun& left : runs)
            left.run->setAside(root, now);
        return;
    }
    // Ends as the page at the index's current position in the last run that restored one; a run
    // whose current page failed keeps the earlier choice.
    TDocumentPage* current = nullptr;
    std::vector<LeftRun*> incomplete;
    for (LeftRun& left : runs) {
        bool whole = true;
        for (int i = 0; i < left.index->pages.size(); ++i) {
            TDocumentPage* page = restorePage(*left.run, left.index->pages[i]);
            if (!page) whole = false;
            if (page && i == left.index->current) current = page;
        }
        // These pointers into runs stay valid because runs is not resized after the question.
        if (!whole) incomplete.push_back(&left);
    }
    if (current) {
        PageControl1->setCurrentWidget(current);
        PageControl1Change();
    }
    // The pages are copied into this run's folder before the old copies go, so that a
    // crash now still finds them.
    if (autosaver_) autosaver_->saveNow();
    // A fully restored run is deleted. A run with any failed page is set aside whole, so the
    // failed copy stays in kept, as the warning in restorePage tells the user.
    for (LeftRun& left : runs) {
        if (std::find(incomplete.begin(), incomplete.end(), &left) == incomplete.end())
            left.run->remove();
        else
            left.run->setAside(root, now);
    }
}

// Returns null after a warning when readDocumentFile returns nothing or throws. The password is
// asked only if readDocumentFile calls the callback, and the answer is held in key so a Nib-form
// page receives it through setKey.
TDocumentPage* TForm1::restorePage(const RecoveryRun& run, const RecoveredPage& entry) {
    const QString copy = run.filePath(entry.file);
    SecretBytes key;
    std::optional<QByteArray> content;
    QString failure;
    try {
        content = readDocumentFile(copy, [&] {
            return key.bytes =
                       askKeyToOpen(QStringLiteral("Mot de passe de « %1 »").arg(entry.caption));
        });
        if (!content) failure = QStringLiteral("mot de passe incorrect ou copie endommagée");
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!content) {
        warn(QStringLiteral("Le document « %1 » n'a pas pu être restauré (%2). Sa copie est "
                            "gardée dans %3.")
                 .arg(entry.caption, failure, recoveryRoot() + QStringLiteral("/kept")));
        return nullptr;
    }

    BusyWindowGuard guard(this);
    // Restoring "sans titre3" raises UntitledCount to at least 3, so the counter never sits below
    // a restored untitled page's number.
    UntitledCount = std::max(UntitledCount, untitledNumber(entry.caption));
    // A page with a path gets no caption argument; an untitled one keeps its recovered caption.
    TDocumentPage* page =
        makePage(entry.path, entry.form, entry.path.isEmpty() ? entry.caption : QString());
    if (entry.form == DocumentForm::Nib) page->setKey(key.bytes);
    TRichEdit98* editor = page->editor();
    loadDocumentInto(*editor, *content);
    showLoadedPage(*editor);
    // Not saved yet: the document's own file is untouched until the user saves.
    page->setModified(true);
    return page;
}

void TForm1::applyAutosaveSettings() {
    if (autosaver_) autosaver_->setInterval(settings.autosaveSeconds);
}

void TForm1::forgetRecoveryCopy(const TDocumentPage& page) {
    if (autosaver_) autosaver_->forget(&page);
}

// The autosaver is deleted before the folder is removed, so no copy is written into a folder being
// removed. Both members end null, so a second call does nothing.
void TForm1::endRecoveryCleanly() {
    delete autosaver_; // waits for the copies in flight
    autosaver_ = nullptr;
    if (recoveryRun_) recoveryRun_->remove();
    recoveryRun_.reset();
}

// With no modified page, the run ends as on a clean close. Otherwise a last copy is written and
// the folder stays for the next start to offer.
void TForm1::keepRecoveryForSessionEnd() {
    const QList<TDocumentPage*> pages = PageControl1->pages();
    const bool unsaved = std::any_of(pages.begin(), pages.end(),
                                     [](const TDocumentPage* p) { return p->isModified(); });
    if (!unsaved) {
        endRecoveryCleanly();
        return;
    }
    if (autosaver_) autosaver_->saveNow();
}

// Untitled pages are skipped, so sessionCurrent indexes the saved paths. For example, pages
// untitled, B, C with C active give files [B, C] and current 1. With the setting off, the list is
// stored empty and current is -1.
void TForm1::rememberSession() {
    settings.sessionFiles.clear();
    settings.sessionCurrent = -1;
    if (!settings.restoreSession) return;
    for (const TDocumentPage* page : PageControl1->pages()) {
        if (page->isUntitled()) continue;
        if (page == activePage()) settings.sessionCurrent = settings.sessionFiles.size();
        settings.sessionFiles << page->path();
    }
}

// Each remembered file still present is opened through guarded, so one failing file does not stop
// the rest. The remembered current path is then passed to OpenOrActivate once more, last.
void TForm1::reopenSession() {
    if (!settings.restoreSession) return;
    const QStringList files = settings.sessionFiles;
    for (const QString& path : files)
        if (QFileInfo(path).isFile()) // a file gone since is not an error
            guarded([&] { OpenOrActivate(path); });
    if (settings.sessionCurrent >= 0 && settings.sessionCurrent < files.size())
        guarded([&] { OpenOrActivate(files[settings.sessionCurrent]); });
}

} // namespace nib
