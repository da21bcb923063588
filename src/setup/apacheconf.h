#pragma once

#include "setup/setuprecord.h"

#include <QStringList>
#include <functional>

namespace qv {

// The realm of the bundle's web pages, named by the AuthName line and by the digest password
// file.
inline constexpr const char *WebRealm = "Marshlight IDS authentication";

// Apache's httpd.conf made from the bundle's template for the bundle folder root (ending in "/")
// and the answers: each template line passes the substitution rules once, in their order, and
// the authentication block follows the document folder's Directory tag. pastHalf is called once,
// when more than half of the template lines are done.
QStringList apacheconf(const QStringList &templateLines, const SetupRecord &answers,
                       const QString &root, const std::function<void()> &pastHalf = {});

} // namespace qv
