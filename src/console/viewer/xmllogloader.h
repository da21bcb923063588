#pragma once

#include "console/viewer/xmllogtable.h"

#include <QObject>
#include <atomic>
#include <memory>

class QThread;

namespace qv {

// Makes the XML log's table on a thread of its own, so that the window stays responsive while a
// large log is read, and hands it over on the thread that asked for it. One load at a time: a new
// load or a cancel tells the running one to stop, and its table is never handed over.
class XmlLogLoader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~XmlLogLoader() override;

    // The log is opened before this returns, so the caller may delete the file at once.
    void start(const QString &stylesheetPath, const QString &xmlPath);
    void cancel();
    bool running() const { return m_current != nullptr; }

signals:
    // The outcome of the latest load, whole: all rows or an error.
    void loaded(const qv::XmlLogLoad &load);

private:
    QThread *m_current = nullptr;
    std::shared_ptr<std::atomic_bool> m_stop;
};

} // namespace qv
