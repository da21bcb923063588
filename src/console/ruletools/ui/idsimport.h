#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace qv {

class Tidsmanageform;

// "Quorvane rule import": rules pasted or loaded as text, added to the management window's table.
class Tidsimport : public QWidget
{
    Q_OBJECT

public:
    // The working file "idsimport.rules" lives in the program folder.
    Tidsimport(Tidsmanageform *manageform, QString programfolder, QWidget *parent = nullptr);

    QPlainTextEdit *importrich() const;

public slots:
    void LoadbuttonClick();
    void DonebuttonClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Tidsmanageform *m_manageform;
    QString m_programfolder;
    QPlainTextEdit *m_importrich = nullptr;
};

} // namespace qv
