/*
 * Each start runs loadxmllog on a new QThread child with its own stop flag, and the end of that
 * thread emits loaded on this object's thread. m_current and m_stop name only the latest load, so
 * a thread that ends after a newer start or a cancel is deleted without emitting anything.
 */
#include "console/viewer/xmllogloader.h"

#include <QFile>
#include <QThread>

namespace qv {

XmlLogLoader::~XmlLogLoader()
{
    cancel();
    // A stopped load ends at its next element; none may outlive what it reports to.
    for (QThread *thread : findChildren<QThread *>(Qt::FindDirectChildrenOnly))
        thread->wait();
}

void XmlLogLoader::start(const QString &stylesheetPath, const QString &xmlPath)
{
    cancel();
    auto file = std::make_shared<QFile>(xmlPath);
    auto load = std::make_shared<XmlLogLoad>();
    // An open failure still starts the thread, which skips the load, so the error arrives through
    // loaded.
    if (!file->open(QIODevice::ReadOnly))
        load->error = QStringLiteral("The XML log: ") + file->errorString();
    auto stop = std::make_shared<std::atomic_bool>(false);
    QThread *thread = QThread::create([file, load, stop, stylesheetPath] {
        if (file->isOpen())
            *load = loadxmllog(stylesheetPath, *file, stop.get());
        file->close();
    });
    thread->setParent(this);
    connect(thread, &QThread::finished, this, [this, thread, load] {
        thread->deleteLater();
        if (thread != m_current)
            return;
        m_current = nullptr;
        m_stop.reset();
        emit loaded(*load);
    });
    m_current = thread;
    m_stop = stop;
    thread->start();
}

void XmlLogLoader::cancel()
{
    // Only raises the flag; the thread runs on until loadxmllog checks it.
    if (m_stop)
        m_stop->store(true);
    m_stop.reset();
    m_current = nullptr;
}

} // namespace qv
