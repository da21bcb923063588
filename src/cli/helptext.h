#pragma once

#include <QString>

namespace qv::cli {

QString helptext();

} // namespace qv::cli
