/*
 * Runs autosave rounds from a repeating timer and a one-shot pause timer. Each round walks the
 * open pages, hands the RTF of every modified page that changed since its last copy to a
 * RecoveryWriter, drops the copies of unmodified pages, and rewrites the index of stored copies
 * when it changed. copies_ maps each page to its numbered copy. The writer's failures come back as
 * writeFailed on this object's thread.
 */
#include "workspace/Autosaver.h"

#include "richedit/TRichEdit98.h"
#include "workspace/RecoveryWriter.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QTextDocument>

namespace nib {

namespace {
const QString kIndexName = QStringLiteral("index.json");
} // namespace

Autosaver::Autosaver(TPageControl& pages, const QString& folder, QObject* parent)
    : QObject(parent), pages_(pages) {
    // The writer may call back from its own thread; the queued invoke emits writeFailed from this
    // object's thread instead.
    writer_ = std::make_unique<RecoveryWriter>(folder, [this](const QString& message) {
        QMetaObject::invokeMethod(
            this, [this, message] { emit writeFailed(message); }, Qt::QueuedConnection);
    });
    connect(&timer_, &QTimer::timeout, this, [this] { round(false); });
    pauseTimer_.setSingleShot(true);
    connect(&pauseTimer_, &QTimer::timeout, this, [this] { round(false); });
}

Autosaver::~Autosaver() {
    // Reset explicitly so the writer goes before the timers and copies_, which members would
    // otherwise outlive it.
    writer_.reset();
}

void Autosaver::setInterval(int seconds) {
    // Negative seconds count as 0, which stops both timers and drops every stored copy; otherwise
    // 30, for example, runs the timer every 30000 ms.
    seconds_ = std::max(0, seconds);
    if (seconds_ == 0) {
        timer_.stop();
        pauseTimer_.stop();
        dropAll();
        return;
    }
    timer_.start(seconds_ * 1000);
}

void Autosaver::copyChangedPages() {
    round(true);
}

void Autosaver::saveNow() {
    copyChangedPages();
    waitForWrites();
}

void Autosaver::waitForWrites() {
    writer_->wait();
}

Autosaver::PageCopy& Autosaver::copyOf(TDocumentPage* page) {
    auto it = copies_.find(page);
    if (it != copies_.end()) return *it;
    // A page going without a word (the window destroyed) keeps its copy: only forget()
    // takes it away.
    connect(page, &QObject::destroyed, this, [this, page] { copies_.remove(page); });
    // A page whose changes are saved, so that modified turns false, loses its copy at once.
    connect(page, &TDocumentPage::modifiedChanged, this, [this, page](bool modified) {
        if (!modified) forget(page);
    });
    PageCopy copy;
    // Each new page takes the next number; this object never hands out the same number twice.
    copy.number = nextNumber_++;
    return *copies_.insert(page, copy);
}

void Autosaver::dropCopy(PageCopy& copy) {
    if (!copy.stored) return;
    writer_->remove(copy.fileName);
    copy.stored = false;
    copy.copiedChange = 0;
}

void Autosaver::forget(const TDocumentPage* page) {
    auto it = copies_.find(page);
    if (it == copies_.end()) return;
    // Only a stored copy needs removing and a new index; the entry stays in copies_ and keeps its
    // number.
    if (it->stored) {
        dropCopy(*it);
        writeIndex();
    }
}

void Autosaver::dropAll() {
    for (PageCopy& copy : copies_)
        dropCopy(copy);
    writeIndex();
}

void Autosaver::round(bool evenBusy) {
    bool waiting = false;
    for (TDocumentPage* page : pages_.pages()) {
        PageCopy& copy = copyOf(page);
        if (!page->isModified()) {
            dropCopy(copy);
            continue;
        }
        const TRichEdit98* editor = page->editor();
        // Skipped: a page without an editor, or one whose stored copy already matches its current
        // change count.
        if (!editor || (copy.stored && copy.copiedChange == page->changeCount())) continue;
        const qint64 sinceChange = page->msSinceLastChange();
        // With the default limit of 5,000,000 characters, a 6,000,000-character page changed 500
        // ms ago waits for the pause timer; a negative sinceChange never counts as busy.
        if (!evenBusy && editor->document()->characterCount() > busyPageCharacters_ &&
            sinceChange >= 0 && sinceChange < kPauseMs) {
            waiting = true;
            continue;
        }
        const QString name = recoveryFileName(copy.number, page->form());
        // A change of form gives a new name, so the old file is removed before the new one is
        // written.
        if (copy.stored && name != copy.fileName) dropCopy(copy); // the page's form changed
        QByteArray rtf = editor->streamOut(StreamFormat::Rtf);
        // Nib pages go through writeProtected with the page's own key; every other form is written
        // as is.
        if (page->form() == DocumentForm::Nib)
            writer_->writeProtected(name, std::move(rtf), page->key());
        else
            writer_->write(name, std::move(rtf));
        copy.fileName = name;
        copy.copiedChange = page->changeCount();
        copy.stored = true;
    }
    writeIndex();
    // Restarting the single-shot timer on each round that met a busy page moves the next try to
    // 2000 ms after this round.
    if (waiting) pauseTimer_.start(kPauseMs);
}

void Autosaver::writeIndex() {
    RecoveryIndex index;
    const TDocumentPage* current = pages_.activePage();
    for (TDocumentPage* page : pages_.pages()) {
        auto it = copies_.find(page);
        if (it == copies_.end() || !it->stored) continue;
        // index.current is the page's position among stored copies, not among all pages.
        if (page == current) index.current = index.pages.size();
        index.pages.append({it->fileName, page->title(), page->path(), page->form()});
    }
    QByteArray bytes = indexBytes(index);
    // Bytes identical to the last index written are not handed to the writer again.
    if (bytes == lastIndex_) return;
    lastIndex_ = bytes;
    writer_->write(kIndexName, std::move(bytes));
}

} // namespace nib
