#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qv {

// A copy of a rules folder taken before an update, to put back when the new rules fail.
class RuleSnapshot
{
public:
    // Copies the folder's tree; false (with the reason) when it could not be copied whole.
    bool take(const QString &rulesfolder, QString *error);
    bool taken() const;
    // Makes the rules folder hold exactly what the snapshot holds.
    bool restore(QString *error) const;
    void discard();

private:
    QString m_rulesfolder;
    std::unique_ptr<QTemporaryDir> m_copy;
};

} // namespace qv
