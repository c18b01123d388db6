#pragma once
// Autosave for recovery: every few seconds each modified page that changed since its last
// copy is copied to this run's recovery folder, with an index of the pages. The copy is
// taken on the GUI thread (the document's RTF) and written on the writer's thread; a
// protected page's copy is enciphered under its own key there, never written in clear.
// Pages too big to copy between two keys wait until the user has paused.

#include "workspace/RecoveryIndex.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>

namespace nib {

class RecoveryWriter;
class TDocumentPage;
class TPageControl;

class Autosaver : public QObject {
    Q_OBJECT
public:
    // Pages over this many characters are copied only once typing has paused.
    static constexpr int kBusyPageCharacters = 5'000'000;
    static constexpr int kPauseMs = 2000;
    void setBusyPageCharacters(int characters) { busyPageCharacters_ = characters; }

    Autosaver(TPageControl& pages, const QString& folder, QObject* parent = nullptr);
    ~Autosaver() override; // waits for the copies given to the writer

    // Seconds between two rounds; 0 stops autosave and drops the copies made.
    void setInterval(int seconds);
    int interval() const { return seconds_; }

    // One round now, big pages included: the copies are taken and handed to the writer.
    // This is all the editor waits for.
    void copyChangedPages();
    // The same, then waits until everything is on disk.
    void saveNow();
    // Waits until every copy given to the writer is on disk.
    void waitForWrites();
    // A page the user closed, or whose changes are saved: its copy goes.
    void forget(const TDocumentPage* page);

signals:
    // A copy could not be written (the French message names the file and why).
    void writeFailed(const QString& message);

private:
    struct PageCopy {
        int number = 0;
        quint64 copiedChange = 0;
        bool stored = false;
        QString fileName;
    };
    void round(bool evenBusy);
    PageCopy& copyOf(TDocumentPage* page);
    void dropCopy(PageCopy& copy);
    void writeIndex();
    void dropAll();

    TPageControl& pages_;
    std::unique_ptr<RecoveryWriter> writer_;
    QHash<const TDocumentPage*, PageCopy> copies_;
    int nextNumber_ = 1;
    int seconds_ = 0;
    int busyPageCharacters_ = kBusyPageCharacters;
    QByteArray lastIndex_;
    QTimer timer_;
    QTimer pauseTimer_; // a big page waits for this
};

} // namespace nib
