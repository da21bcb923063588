#pragma once

#include "console/runner/consoledisplay.h"

#include <QWidget>

class QPlainTextEdit;

namespace qv {

// A text console inside the program: what a started console program writes appears here, as in
// the console window the program would have on a desktop that gives one to each.
class ConsoleWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxLines = 10000;

    explicit ConsoleWindow(QWidget *parent = nullptr);

    // Appends output as it came, line breaks included.
    void appendText(const QString &text);
    void clear();
    QString text() const;
    void display(ConsoleDisplay display);

signals:
    // Enter was pressed in the console.
    void enterPressed();
    // The close box was used; the window hides itself.
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPlainTextEdit *m_text;
};

} // namespace qv
