#pragma once

#include <QList>
#include <QString>

namespace qv {

// One capture device as the capture library names it. Snort takes the name after -i.
struct CaptureAdapter
{
    QString name;        // the device name, e.g. "eth0"
    QString description; // the library's description; often empty
};

struct CaptureAdapterList
{
    QList<CaptureAdapter> adapters; // in the capture library's order
    QString error;                  // the library's error text; empty when it succeeded
};

// The capture devices, in the order in which the capture library lists them. A failing call
// gives an empty list and its error text.
CaptureAdapterList findcaptureadapters();

} // namespace qv
