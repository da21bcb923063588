/*
 * Two helpers for watching a console from outside: one prints each activity row as the log appends
 * it, the other saves PNG pictures of a window on a timer.
 */
#include "console/app/liveconsole.h"

#include "console/shell/activitylog.h"

#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace qv {

void echoActivity(ActivityLog *log)
{
    QObject::connect(log, &ActivityLog::rowAppended, log, [log](int row) {
        const auto text = [log, row](int column) {
            return log->index(row, column).data().toString();
        };
        // The event column is padded to 20 characters; the flush makes each row appear at once
        // even when stdout is a pipe.
        std::printf("%s  %-20s %s\n", qPrintable(text(ActivityLog::TimeColumn)),
                    qPrintable(text(ActivityLog::EventColumn)),
                    qPrintable(text(ActivityLog::DetailsColumn)));
        std::fflush(stdout);
    });
}

void saveWindowPictures(QWidget *window, const QString &path, int intervalMs)
{
    auto *timer = new QTimer(window);
    const auto save = [window, path] {
        // A static in the lambda is one for the whole program, so after the first reported failure
        // for any path, later failures stay silent.
        static bool reported = false;
        // QSaveFile writes to a temporary file and replaces path only on commit, so a reader never
        // sees half a picture.
        QSaveFile file(path);
        const bool saved =
            file.open(QIODevice::WriteOnly) && window->grab().save(&file, "PNG") && file.commit();
        if (!saved && !reported) {
            reported = true;
            std::fprintf(stderr, "Quorvane: %s: %s\n", qPrintable(path),
                         qPrintable(file.errorString()));
        }
    };
    QObject::connect(timer, &QTimer::timeout, window, save);
    timer->start(intervalMs);
    // The zero-delay shot takes the first picture once the event loop runs instead of after one
    // interval.
    QTimer::singleShot(0, window, save);
}

} // namespace qv
