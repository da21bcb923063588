#pragma once

#include <QString>

namespace qv {

// The product's name, version and the web addresses the console opens. The addresses are ours to
// choose; they are kept here, in one place.
inline QString productName()
{
    return QStringLiteral("Quorvane");
}

inline QString productVersion()
{
    return QStringLiteral("1.1 RC4");
}

inline QString homePageAddress()
{
    return QStringLiteral("https://quorvane.example/");
}

inline QString aboutPageAddress()
{
    return QStringLiteral("https://quorvane.example/about/");
}

// Opened by the Explorer page of the navigation bar.
inline QString snortHomePageAddress()
{
    return QStringLiteral("https://www.snort.org/");
}

} // namespace qv
