#pragma once

#include "console/base/consolesettings.h"
#include "console/maintenance/oinkmasterconf.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace qv {

// The "Online update" page (updatepanel): Perl, Oinkmaster and its configuration, the check
// interval, the rules and backup folders, and the Oinkmaster options kept in its configuration
// file (url, path, tmpdir, update_files, skipfile, modifysid, disablesid).
class OnlineUpdatePage : public QWidget
{
    Q_OBJECT

public:
    explicit OnlineUpdatePage(QWidget *parent = nullptr);

    void load(const TConsoleSettings &settings);
    void store(TConsoleSettings &settings) const;
    void loadoptions(const TOinkmasterOptions &options);
    TOinkmasterOptions options() const;
    // The Snort executable's folder, where the rules folder dialog starts.
    void setsnortfolder(const QString &folder);

signals:
    void changed();
    // "Test online update" with an existing Perl interpreter: run Oinkmaster visibly.
    void testrequested();

private:
    void OinkcheckClick();
    void oinkbackupcheckClick();
    void oinkconfbuttonClick();
    void oinktempselectClick();
    void oinktestbuttonClick();
    void oinkskipaddClick();
    void oinkskipremoveClick();
    void oinkmodaddClick();
    void oinkmodremoveClick();
    void oinknosidaddClick();
    void oinknosidremoveClick();

    QCheckBox *m_oinkcheck;
    QLineEdit *m_oinkperlexeedit;
    QLineEdit *m_oinkperledit;
    QLineEdit *m_oinkconfedit;
    QSpinBox *m_oinkinterval;
    QLineEdit *m_oinksnortedit;
    QCheckBox *m_oinkbackupcheck;
    QLineEdit *m_oinkbackupedit;
    QPushButton *m_oinkbackupselect;
    QCheckBox *m_oinkreenablecheck;
    QCheckBox *m_oinkselftestcheck;
    QLineEdit *m_oinkurledit;
    QLineEdit *m_oinkpathedit;
    QLineEdit *m_oinkupdateregexpedit;
    QLineEdit *m_oinktempedit;
    QListWidget *m_oinkskiplist;
    QLineEdit *m_oinkskipedit;
    QTreeWidget *m_oinkmodifylist;
    QLineEdit *m_oinksid;
    QLineEdit *m_oinkreplaceedit;
    QLineEdit *m_oinkreplacebyedit;
    QListWidget *m_oinknosidlist;
    QLineEdit *m_oinknosidedit;
    QList<QWidget *> m_controls;
    QString m_snortfolder;
};

} // namespace qv
