#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace qv {

// TForm2, "Quorvane AlertMail - SMTP log": the time-stamped lines of every AlertMail session.
// Created hidden at start; closing it only hides it.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 542;
    static constexpr int ClientHeight = 273;

    explicit TForm2(QWidget *parent = nullptr);

    // Appends the current date and time, ": " and the text.
    void addsmtplog(const QString &text);
    QString text() const;
    // Replaces the text with the file's, when it can be read.
    bool loadfile(const QString &path);
    // Writes the text whole and atomically; false with the reason when it cannot.
    bool savetofile(const QString &path, QString *error) const;
    // Shows the window with the caret on the last character.
    void showAtEnd();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPlainTextEdit *m_logsmtp = nullptr;
};

} // namespace qv
